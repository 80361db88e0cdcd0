// The frame's command search: what it offers from the ribbon, the command
// table and the tabs, in the chosen language, and what running an entry does.
#include "command_search.h"
#include "frame_fixture.h"
#include "translations.h"

#include <wx/aui/auibook.h>

#include <algorithm>

using namespace mgx;
using mgx::test::FrameTest;
using mgx::test::fixtureText;

namespace {

class SearchCommandsTest : public FrameTest {
protected:
    void TearDown() override
    {
        FrameTest::TearDown();
        translations.clear();
    }

    // The entries of a kind, as "label | page | panel".
    static std::vector<std::string> describe(const std::vector<SearchEntry>& entries, SearchEntry::Kind kind)
    {
        std::vector<std::string> out;
        for (const SearchEntry& e : entries)
            if (e.kind == kind)
                out.push_back((e.label + " | " + e.page + " | " + e.panel).utf8_string());
        return out;
    }

    static const SearchEntry* entryLabelled(const std::vector<SearchEntry>& entries, const wxString& label)
    {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const SearchEntry& e) { return e.label == label; });
        return it == entries.end() ? nullptr : &*it;
    }
};

TEST_F(SearchCommandsTest, OffersTheRibbonTheNamedCommandsAndTheTabsAndRunsThem)
{
    mgx::currentLanguage = "en_US";
    mgx::test::writeFile(install / "langs/en_US/program.lang",
                         "Accueil = Home\nFactures = Invoices\nNouvel onglet = New tab\n"
                         "Fermer tous les onglets = Close all tabs\nRechercher une commande = Search for a command\n");
    loadTranslations();
    makeFrame(fixtureText("example.xml")); // its server page is not shown here
    wxAuiNotebook* notebook = frame->tabs().notebook();
    for (const char* title : {"Un", "Deux"})
        notebook->AddPage(new wxWindow(notebook, wxID_ANY), title, true);

    std::vector<SearchEntry> entries = frame->commandSearch().entries();
    EXPECT_EQ(describe(entries, SearchEntry::Kind::Ribbon),
              (std::vector<std::string>{"Invoices | Home | Documents", "Imprimer | Home | Documents",
                                        "Plus d'options : Documents | Home | Documents"}));
    EXPECT_EQ(describe(entries, SearchEntry::Kind::Tab), (std::vector<std::string>{"Un |  | ", "Deux |  | "}));
    // Every named command but the search itself, in the chosen language.
    const SearchEntry* newTab = entryLabelled(entries, "New tab");
    ASSERT_NE(newTab, nullptr);
    EXPECT_EQ(newTab->kind, SearchEntry::Kind::Command);
    EXPECT_EQ(newTab->name, "ADD_TAB");
    EXPECT_NE(entryLabelled(entries, "Maintenance"), nullptr);
    EXPECT_EQ(entryLabelled(entries, "Search for a command"), nullptr);

    // A tab entry selects its tab; a command runs and is remembered, as a
    // ribbon command is; a tab is not.
    frame->commandSearch().run(*entryLabelled(entries, "Un"));
    EXPECT_EQ(notebook->GetSelection(), 0);
    const SearchEntry invoices = *entryLabelled(entries, "Invoices");
    const SearchEntry closeAll = *entryLabelled(entries, "Close all tabs");
    frame->commandSearch().run(invoices);
    frame->commandSearch().run(closeAll);
    EXPECT_EQ(notebook->GetPageCount(), 0u);
    EXPECT_EQ(frame->commandSearch().recent().keys(),
              (std::vector<wxString>{closeAll.recentKey(), invoices.recentKey()}));

    // Opened again with nothing typed, they come first.
    entries = frame->commandSearch().entries();
    const std::vector<size_t> order = searchEntries(entries, wxString(), frame->commandSearch().recent().keys());
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(entries[order[0]].label, "Close all tabs");
    EXPECT_EQ(entries[order[1]].label, "Invoices");

    // The same ribbon command after the description is applied again (new
    // ids) is still the one run lately.
    ASSERT_TRUE(frame->ribbon().setupUI(fixtureText("example.xml")));
    entries = frame->commandSearch().entries();
    const SearchEntry* again = entryLabelled(entries, "Invoices");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->id, invoices.id);
    EXPECT_EQ(entries[searchEntries(entries, wxString(), frame->commandSearch().recent().keys())[1]].label, "Invoices");
}

} // namespace
