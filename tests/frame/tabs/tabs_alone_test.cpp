// The tabs and the ribbon on their own, in a plain window with hosts that
// record what they are told: no frame, no ribbon for the tabs, no tabs for
// the ribbon.
#include "frame_fixture.h"
#include "ribbon.h"
#include "tabs.h"
#include "tabs_host.h"

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/ribbon/bar.h>
#include <wx/sizer.h>

#include <optional>
#include <vector>

using namespace mgx;
using mgx::test::FrameTest;
using mgx::test::fixtureText;

namespace {

struct RecordingTabsHost : TabsHost {
    std::vector<const char*> told;
    std::optional<bool> panelsShown;
    void tabAdded() override { told.push_back("added"); }
    void tabsClosed() override { told.push_back("closed"); }
    std::optional<bool> ribbonPanelsShown() const override { return panelsShown; }
};

struct RecordingRibbonHost : RibbonHost {
    explicit RecordingRibbonHost(wxWindow& window) : window(window) {}
    wxWindow& window;
    std::vector<wxString> told;
    wxWindow& ribbonWindow() override { return window; }
    void applicationRenamed(const wxString& name) override { told.push_back("renamed " + name); }
    void layOutRibbon() override { told.push_back(window.IsFrozen() ? "laid out, frozen" : "laid out"); }
    void ribbonRebuilt() override { told.push_back(window.IsFrozen() ? "rebuilt, frozen" : "rebuilt"); }
};

class PartsAlone : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        window = new wxFrame(nullptr, wxID_ANY, "parts");
        sizer = new wxBoxSizer(wxVERTICAL);
        window->SetSizer(sizer);
    }
    void TearDown() override
    {
        mgx::test::destroyNow(window);
        FrameTest::TearDown();
    }

    wxWindow* addPage(Tabs& tabs, const wxString& caption)
    {
        auto* page = new wxPanel(tabs.notebook());
        tabs.notebook()->AddPage(page, caption, true);
        return page;
    }

    wxFrame* window = nullptr;
    wxBoxSizer* sizer = nullptr;
};

TEST_F(PartsAlone, TabsSelectCloseAndTellTheirHostWithoutARibbon)
{
    RecordingTabsHost host;
    Tabs tabs(window, host);
    sizer->Add(tabs.notebook(), 1, wxEXPAND);
    wxWindow* first = addPage(tabs, "A");
    addPage(tabs, "B");
    wxWindow* third = addPage(tabs, "C");

    // No web view in these tabs: nothing to run a page or a dialog in.
    EXPECT_EQ(tabs.currentWebView(), nullptr);
    tabs.openPage("/factures");
    tabs.openDialog("#nouveau");
    EXPECT_EQ(tabs.notebook()->GetPageCount(), 3u);

    // Round at either end, in the order shown.
    tabs.selectTab(1);
    EXPECT_EQ(tabs.notebook()->GetCurrentPage(), first);
    tabs.selectTab(-1);
    EXPECT_EQ(tabs.notebook()->GetCurrentPage(), third);

    tabs.closeCurrentTab();
    EXPECT_EQ(tabs.notebook()->GetPageCount(), 2u);
    EXPECT_EQ(host.told, (std::vector<const char*>{"closed"}));

    // Without a ribbon a loaded page is left as it is.
    tabs.onPageLoaded(tabs.notebook()->GetCurrentPage());

    tabs.closeAllTabs();
    EXPECT_EQ(tabs.notebook()->GetPageCount(), 0u);
    EXPECT_EQ(host.told, (std::vector<const char*>{"closed", "closed"}));
    // With no tab left, closing again does nothing and tells nothing.
    tabs.closeCurrentTab();
    tabs.selectTab(1);
    EXPECT_EQ(host.told.size(), 2u);
}

TEST_F(PartsAlone, TheRibbonBuildsInAPlainWindowAndTellsItsHostInOrder)
{
    RecordingRibbonHost host(*window);
    Ribbon::CommandMap commands;
    Ribbon ribbon(host, window, sizer, commands);
    EXPECT_EQ(ribbon.bar(), nullptr);

    ASSERT_TRUE(ribbon.setupUI(fixtureText("example.xml")));
    ASSERT_NE(ribbon.bar(), nullptr);
    EXPECT_EQ(sizer->GetItem(static_cast<size_t>(0))->GetWindow(), ribbon.bar());
    EXPECT_EQ(ribbon.bar()->GetParent(), window);
    EXPECT_EQ(host.told, (std::vector<wxString>{"renamed Logic Gestion", "laid out, frozen", "rebuilt"}));
    EXPECT_FALSE(window->IsFrozen());

    // The description's commands are the map's, and the search's.
    std::vector<wxString> entered;
    for (const auto& [id, command] : commands)
        entered.push_back(command);
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<wxString>{"#nouveau-document", "/factures", "PRINT"}));
    EXPECT_FALSE(ribbon.searchEntries().empty());

    // The same text again rebuilds it; its replaced pages go at idle time.
    host.told.clear();
    ASSERT_TRUE(ribbon.setupUI(fixtureText("example.xml")));
    EXPECT_EQ(host.told, (std::vector<wxString>{"renamed Logic Gestion", "laid out, frozen", "rebuilt"}));
    runIdle();
    EXPECT_EQ(commands.size(), 3u);
}

} // namespace
