// The main window itself: construction, colours, layout, title, closing.
#include "description_reader.h"
#include "download_events.h"
#include "frame_fixture.h"
#include "tab_art.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/ribbon/bar.h>
#include <wx/sizer.h>

#include <algorithm>
#include <thread>

using namespace mgx;
using mgx::test::destroyNow;
using mgx::test::FrameTest;
using mgx::test::fixtureText;

namespace {

// Builds a LogicFrame in each test and inspects the live window: its panel, notebook, ribbon,
// command map and title. Most tests go through makeFrame(), which fills the shared interfaceText
// and interfaceDocument before the constructor reads them, so globals such as currentLanguage must
// be set before that call. The fixture holds the frame by weak reference, which turns null once
// the window is gone; tests that build several frames destroy each one before making the next.
// Destruction and the reading of downloaded descriptions finish later, so those tests run idle
// passes or wait before they check the outcome.
TEST_F(FrameTest, BuiltInTheDocumentedShape)
{
    makeFrame();
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetTitle(), "");
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, long(wxDEFAULT_FRAME_STYLE));

    wxWindow* panel = frame->getContentPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), frame.get());
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_EQ(panel->GetBorder(), wxBORDER_NONE);

    const wxAuiPaneInfo& pane = frame->getAuiManager().GetPane(panel);
    // GetPane() answers with an invalid pane, not an error, for a window the manager does not
    // know, so this must hold before the other pane checks mean anything.
    ASSERT_TRUE(pane.IsOk());
    EXPECT_FALSE(pane.HasCaption());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_CENTER);
    EXPECT_TRUE(pane.HasMaximizeButton());
    EXPECT_FALSE(pane.HasCloseButton());
    EXPECT_TRUE(pane.IsMaximized());
    EXPECT_EQ(frame->getAuiManager().GetFlags(), unsigned(wxAUI_MGR_DEFAULT));

    wxAuiNotebook* notebook = frame->tabs().notebook();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetParent(), panel);
    const long style = wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                       wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_BUTTON |
                       wxAUI_NB_CLOSE_ON_ALL_TABS | wxAUI_NB_MIDDLE_CLICK_CLOSE;
    // Masked, because the notebook may carry other style bits; only the listed ones are required.
    EXPECT_EQ(notebook->GetWindowStyleFlag() & style, style);
    EXPECT_FALSE(notebook->GetWindowStyleFlag() & (wxAUI_NB_TOP | wxAUI_NB_TAB_FIXED_WIDTH));
    EXPECT_EQ(notebook->GetBorder(), wxBORDER_NONE);
    EXPECT_NE(dynamic_cast<vtcAuiTabArt*>(notebook->GetArtProvider()), nullptr);

    // The strip that draws the tabs has its own copy of the art, told to put
    // the tabs at the bottom.
    notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Page", true);
    // The notebook makes its tab strip only when it has a page, which is why a page is added
    // first. If no strip is found this stays null and the assertion below stops the test.
    vtcAuiTabArt* stripArt = nullptr;
    for (wxWindow* child : notebook->GetChildren())
        if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
            stripArt = dynamic_cast<vtcAuiTabArt*>(strip->GetArtProvider());
    ASSERT_NE(stripArt, nullptr);
    EXPECT_TRUE(stripArt->GetFlags() & wxAUI_NB_BOTTOM);
    // Takes the helper page away again, so the checks that follow see an empty notebook.
    notebook->DeleteAllPages();

    // Without a description the notebook is the sizer's first item, the
    // downloads bar below it hidden until a download comes.
    wxSizer* sizer = panel->GetSizer();
    ASSERT_NE(sizer, nullptr);
    // The count is asserted first because the lines below use items 0 and 1.
    ASSERT_EQ(sizer->GetItemCount(), 2u);
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetWindow(), notebook);
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_TRUE(sizer->GetItem(size_t(0))->GetFlag() & wxEXPAND);
    ASSERT_NE(sizer->GetItem(size_t(1))->GetWindow(), nullptr);
    EXPECT_EQ(sizer->GetItem(size_t(1))->GetWindow()->GetName(), "downloadsBar");
    EXPECT_FALSE(sizer->GetItem(size_t(1))->GetWindow()->IsShown());
    EXPECT_EQ(frame->ribbon().bar(), nullptr);
    // Only the keyboard shortcuts' commands.
    const std::map<int, wxString> shortcuts = {
        {2103, "PRINT"}, {2101, "COPY"}, {2100, "CUT"}, {2102, "PASTE"}, {wxID_HELP, "HELP"},
        {2105, "CLOSE_CURRENT_TAB"}, {2106, "CLOSE_ALL_TABS"}, {2104, "ADD_TAB"}, {2107, "SETUP"},
        {2108, "CLEAN_CACHE"}, {2109, "RELOAD"}, {2110, "RELOAD_NOCACHE"}, {2111, "BACK"}, {2112, "FORWARD"},
        {2113, "FIND"}, {2114, "ZOOM_IN"}, {2115, "ZOOM_OUT"}, {2116, "ZOOM_RESET"}, {2117, "NEXT_TAB"},
        {2118, "PREVIOUS_TAB"}, {2121, "FOCUS_NEXT_AREA"}, {2122, "FOCUS_PREVIOUS_AREA"}, {2123, "KEY_TIPS"},
        {2127, "REOPEN_TAB"}, {2130, "COMMAND_SEARCH"}};
    // Copied into a std::map so both sides compare as a whole: a missing, extra or renamed command
    // fails, whatever order the frame keeps them in.
    const std::map<int, wxString> commands(frame->commands().commandMap().begin(), frame->commands().commandMap().end());
    EXPECT_EQ(commands, shortcuts);
}

TEST_F(FrameTest, DockArtColours)
{
    makeFrame();
    wxAuiDockArt* art = frame->getAuiManager().GetArtProvider();
    const std::pair<int, wxColour> expected[] = {
        {wxAUI_DOCKART_BACKGROUND_COLOUR, wxColour(200, 220, 255)},
        {wxAUI_DOCKART_SASH_COLOUR, wxColour(221, 236, 239)},
        {wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxColour(150, 200, 250)},
        {wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(200, 220, 255)},
        {wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxColour(150, 200, 250)},
        {wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(200, 220, 255)},
        {wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, wxColour(20, 50, 130)},
        {wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxColour(20, 50, 130)},
        {wxAUI_DOCKART_BORDER_COLOUR, wxColour(50, 150, 250)},
        {wxAUI_DOCKART_GRIPPER_COLOUR, wxColour(150, 200, 250)},
    };
    for (const auto& [id, colour] : expected)
        EXPECT_EQ(art->GetColour(id), colour) << "dock-art setting " << id;
}

TEST_F(FrameTest, StartUpDescriptionWithoutRootLeavesNoRibbon)
{
    // No text and text that does not parse both leave the document without a root. makeFrame()
    // silences the parser's own log while loading, so "<broken" adds no further message.
    for (const wxString& text : {wxString(), wxString("<broken")}) {
        log.clear();
        makeFrame(text);
        EXPECT_EQ(frame->ribbon().bar(), nullptr);
        // The exact list shows that the notice comes once, and as a message; the next line checks
        // that it is not logged as an error.
        EXPECT_EQ(log.messages(), std::vector<wxString>{"Fichier de configuration invalide."});
        EXPECT_TRUE(log.errors().empty());
        // Even for "<broken" the current interface stays empty: text that built no ribbon is not
        // kept.
        EXPECT_EQ(frame->ribbon().currentInterface(), "");
        // The fixture's TearDown() destroys only the frame it holds last, so the one from this
        // pass must go before the next replaces it.
        destroyNow(frame);
    }
}

TEST_F(FrameTest, StartUpDescriptionBuildsTheRibbonAboveTheNotebook)
{
    const wxString text = fixtureText("example.xml");
    makeFrame(text);
    ASSERT_NE(frame->ribbon().bar(), nullptr);
    EXPECT_EQ(frame->ribbon().currentInterface(), text);
    EXPECT_TRUE(log.entries().empty());
    // Any freezing done while the ribbon is built must be matched by a thaw, or the window would
    // stop repainting.
    EXPECT_FALSE(frame->IsFrozen());

    wxSizer* sizer = frame->getContentPanel()->GetSizer();
    ASSERT_EQ(sizer->GetItemCount(), 3u); // with the downloads bar, hidden
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetWindow(), frame->ribbon().bar());
    // Proportion 0 keeps the ribbon at its own height, and the notebook takes the height left
    // over.
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetProportion(), 0);
    EXPECT_TRUE(sizer->GetItem(size_t(0))->GetFlag() & wxEXPAND);
    EXPECT_EQ(sizer->GetItem(size_t(1))->GetWindow(), frame->tabs().notebook());

    // Laid out: the ribbon on top, the notebook below it, both full width.
    frame->Show();
    // Positions mean nothing until the sizers have run, so the size event and Layout() must come
    // before the rectangles are read.
    frame->SendSizeEvent();
    frame->getContentPanel()->Layout();
    const wxRect ribbon = frame->ribbon().bar()->GetRect();
    const wxRect notebook = frame->tabs().notebook()->GetRect();
    EXPECT_EQ(ribbon.y, 0);
    EXPECT_GT(ribbon.height, 0);
    // GetBottom() is the last row inside the rectangle. A ribbon at y 0 and 100 high ends at row
    // 99, so the notebook must start at 100, with neither gap nor overlap.
    EXPECT_EQ(notebook.y, ribbon.GetBottom() + 1);
    EXPECT_EQ(ribbon.width, frame->getContentPanel()->GetClientSize().x);
    EXPECT_EQ(notebook.width, ribbon.width);
    EXPECT_EQ(notebook.GetBottom(), frame->getContentPanel()->GetClientSize().y - 1);
}

// Start-up reads the description it downloads into a ribbon on the
// download's thread; the frame built from that reading is the one built
// from the text, faults reported alike.
TEST_F(FrameTest, TheStartUpReadingBuildsTheRibbonTheTextWould)
{
    // Holds copies, not pointers into the frame, because both frames are destroyed before their
    // results are compared.
    struct Built {
        std::vector<wxString> pages, commands;
        std::vector<wxString> errors;
        wxString interface;
    };
    const auto built = [this] {
        Built b;
        for (size_t i = 0; i < frame->ribbon().bar()->GetPageCount(); ++i)
            b.pages.push_back(frame->ribbon().bar()->GetPage(i)->GetLabel());
        for (const auto& [id, command] : frame->commands().commandMap())
            b.commands.push_back(command);
        // The map is keyed by id, and ids can differ from one build to the next. Only the command
        // texts are compared, sorted, so neither the ids nor their order matter; repeated commands
        // still count.
        std::sort(b.commands.begin(), b.commands.end());
        b.errors = log.errors();
        b.interface = frame->ribbon().currentInterface();
        return b;
    };
    for (const char* fixture : {"example.xml", "faults.xml"}) {
        const wxString text = fixtureText(fixture);
        // Emptied before each build, since built() takes all the errors in the log as belonging to
        // the current frame.
        log.clear();
        // Besides making the first frame, this leaves the parsed fixture in interfaceDocument,
        // which the reading below uses.
        makeFrame(text);
        ASSERT_NE(frame->ribbon().bar(), nullptr) << fixture;
        const Built fromText = built();
        destroyNow(frame);

        log.clear();
        std::unique_ptr<DescriptionReading> reading;
        // Joined at once, so the reading is complete before the main thread goes on and the two
        // threads never use the document or the result at the same time.
        std::thread([&] { reading = DescriptionReader::readDocument(interfaceDocument, false, false); }).join();
        // The frame takes ownership of the reading; the pointer here is empty afterwards.
        frame = new LogicFrame(nullptr, wxString(), std::move(reading));
        ASSERT_NE(frame->ribbon().bar(), nullptr) << fixture;
        const Built fromReading = built();
        destroyNow(frame);

        EXPECT_EQ(fromReading.pages, fromText.pages) << fixture;
        EXPECT_EQ(fromReading.commands, fromText.commands) << fixture;
        // Errors are compared unsorted, so their order must match too.
        EXPECT_EQ(fromReading.errors, fromText.errors) << fixture;
        EXPECT_EQ(fromReading.interface, text) << fixture;
        if (std::string(fixture) == "faults.xml")
            EXPECT_FALSE(fromText.errors.empty()); // the comparison covers faults
    }
}

TEST_F(FrameTest, TitleNeverChanges)
{
    makeFrame();
    frame->SetTitle("Factures");
    EXPECT_EQ(frame->GetTitle(), "");

    // Notebook events ask for a title too; nothing shows.
    wxAuiNotebook* notebook = frame->tabs().notebook();
    notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Premier", true);
    notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Second", true);
    // Page 0 is selected before page 1 is deleted, so "Premier" remains and selection 0 in the
    // event below is a real page.
    notebook->SetSelection(0);
    notebook->DeletePage(1);
    // The two events are also sent by hand. ProcessEvent() runs their handlers before it returns,
    // so the title can be checked straight after without an event loop.
    wxAuiNotebookEvent changed(wxEVT_AUINOTEBOOK_PAGE_CHANGED, notebook->GetId());
    changed.SetSelection(0);
    changed.SetEventObject(notebook);
    notebook->GetEventHandler()->ProcessEvent(changed);
    wxAuiNotebookEvent closed(wxEVT_AUINOTEBOOK_PAGE_CLOSED, notebook->GetId());
    closed.SetEventObject(notebook);
    notebook->GetEventHandler()->ProcessEvent(closed);
    EXPECT_EQ(frame->GetTitle(), "");
}

// Start-up gives the window the application's name, which taskbars, Alt+Tab
// and screen readers show; tabs never change it, a description's "app" does.
TEST_F(FrameTest, CaptionIsTheApplicationsName)
{
    mgx::appName = "Logic";
    // makeFrame() always passes an empty caption, so this test builds the frame itself and has to
    // clear the start-up document on its own.
    mgx::interfaceDocument = wxXmlDocument();
    frame = new LogicFrame(nullptr, mgx::appName);
    EXPECT_EQ(frame->GetTitle(), "Logic");
    frame->SetTitle("Factures");
    EXPECT_EQ(frame->GetTitle(), "Logic");
    // Applying the description changes the global appName as well as the title; the fixture's
    // saved globals put the old name back.
    EXPECT_TRUE(frame->ribbon().setupUI(fixtureText("example.xml")));
    EXPECT_EQ(mgx::appName, "Logic Gestion");
    EXPECT_EQ(frame->GetTitle(), "Logic Gestion");
}

TEST_F(FrameTest, CloseIsNeverVetoed)
{
    makeFrame();
    wxAuiNotebook* notebook = frame->tabs().notebook();
    for (const char* name : {"Un", "Deux", "Trois"})
        notebook->AddPage(new wxWindow(notebook, wxID_ANY), name, true);
    frame->Show();

    // Close() returns false when a handler vetoes, so true here means the three open tabs did not
    // hold the window back.
    EXPECT_TRUE(frame->Close(false)); // a close that could be vetoed
    // Close() only puts the window on the list to destroy. The frame is still there at this point
    // and goes in the idle passes below.
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    // Stops as soon as the weak reference is null; ten passes are the limit, so a frame that stays
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 10 && frame; ++i)
        wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
}

TEST_F(FrameTest, MenuIdThousandDestroysTheFrame)
{
    makeFrame();
    // The neighbouring id 999 shows that the frame reacts to 1000 itself, not to menu events in
    // general.
    wxCommandEvent other(wxEVT_MENU, 999);
    frame->GetEventHandler()->ProcessEvent(other);
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));

    wxCommandEvent quit(wxEVT_MENU, 1000);
    frame->GetEventHandler()->ProcessEvent(quit);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    for (int i = 0; i < 10 && frame; ++i)
        wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
}

TEST_F(FrameTest, DownloadEventRisesFromAChildToTheFrame)
{
    makeFrame();
    const wxString path = install / "instances/menu.xml";
    mgx::test::writeFile(path, fixtureText("example.xml").utf8_string());

    wxCommandEvent done(EVT_DOWNLOAD_COMPLETED, wxID_ANY);
    done.SetString(path);
    // The event starts at the notebook, a grandchild of the frame. Command events climb from
    // parent to parent until one is handled, so it reaches the frame through the panel.
    done.SetEventObject(frame->tabs().notebook());
    frame->tabs().notebook()->GetEventHandler()->ProcessEvent(done);
    // The downloaded file is already gone when ProcessEvent() returns, before the wait below, so
    // the path cannot be read again later.
    EXPECT_FALSE(mgx::test::exists(path));
    // The description is applied after the event has been handled, so the ribbon can be checked
    // only once the readings are done.
    waitForReadings();
    EXPECT_NE(frame->ribbon().bar(), nullptr);
}

TEST_F(FrameTest, ArabicLaysTheWindowOutRightToLeft)
{
    struct Case {
        const char* language;
        wxLayoutDirection direction;
    };
    const Case cases[] = {{"ar_AR", wxLayout_RightToLeft},
                          {"fr_FR", wxLayout_LeftToRight},
                          {"en_US", wxLayout_LeftToRight}};
    for (const Case& c : cases) {
        // Set before the frame is made, because the direction is checked on the newly built
        // window. The fixture restores the language afterwards.
        currentLanguage = c.language;
        makeFrame(fixtureText("example.xml"));
        SCOPED_TRACE(c.language);
        // The direction is checked on each level down to the ribbon, since a child left in the
        // other direction would be mirrored against its parent.
        EXPECT_EQ(frame->GetLayoutDirection(), c.direction);
        EXPECT_EQ(frame->getContentPanel()->GetLayoutDirection(), c.direction);
        EXPECT_EQ(frame->tabs().notebook()->GetLayoutDirection(), c.direction);
        ASSERT_NE(frame->ribbon().bar(), nullptr);
        EXPECT_EQ(frame->ribbon().bar()->GetLayoutDirection(), c.direction);
        destroyNow(frame);
    }
}

} // namespace
