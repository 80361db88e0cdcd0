// The ribbon built in a real frame from the fixture descriptions: ids,
// commandMap, skipped and destroyed controls, hidden pages, messages and
// rebuilds.
#include "command_table.h"
#include "control_ids.h"
#include "frame_fixture.h"
#include "interface_text.h"
#include "ribbon_model.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace mgx;
using mgx::test::FrameTest;
using mgx::test::faultsMessages;
using mgx::test::fixtureText;

namespace {

// The entries the keyboard shortcuts put in commandMap: one per id.
size_t shortcutCommands()
{
    // A set, since commandMap holds one entry per id: an id that the shortcut table lists twice
    // counts once here too.
    std::set<int> ids;
    for (const Shortcut& shortcut : keyboardShortcuts())
        ids.insert(shortcut.id);
    return ids.size();
}

class RibbonBuilderTest : public FrameTest {
protected:
    // The frame is made for each test, after the base fixture is ready. Tests compare the log's
    // whole contents, so it has to be empty when they begin.
    void SetUp() override
    {
        FrameTest::SetUp();
        makeFrame();
        log.clear(); // the frame's own start-up message
    }

    // Applies a fixture; base is the last id taken before it.
    bool apply(const wxString& name)
    {
        // Taken before the reading, so the first control of the description is at base + 1 and
        // offsets follow document order. A test that applies a second fixture has base moved with
        // it; offsets into the earlier one need a copy of the old value.
        base = nextControlId;
        return frame->ribbon().setupUI(fixtureText(name));
    }

    // The ribbon's entries of commandMap, by offset from base.
    std::map<int, wxString> commandsFrom(int from)
    {
        // An ordered map, so a test can compare it with a literal in one go. Ids at or below from
        // are left out, which drops the shortcuts' entries; it also means the helper does not suit
        // a description whose ids went past the counter's wrap, as those are lower than base.
        std::map<int, wxString> out;
        for (const auto& [id, command] : frame->commands().commandMap())
            if (id > from)
                out[id - from] = command;
        return out;
    }

    // Null when no window has the id or when the window is not a panel. A panel of a page that was
    // not shown yet has no window either, so tests activate the page before they ask for its
    // panels.
    wxRibbonPanel* panel(int offset) { return dynamic_cast<wxRibbonPanel*>(frame->FindWindow(base + offset)); }

    // Looks at direct children only and returns the first bar, or null when there is none. The
    // panel itself must not be null, hence the assertions on panel() before some of the calls.
    wxRibbonButtonBar* barOf(wxRibbonPanel* p)
    {
        for (wxWindow* child : p->GetChildren())
            if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child))
                return bar;
        return nullptr;
    }

    // Reads the ids in the order of the bar's buttons, so a comparison checks order and number as
    // well as presence. Children of a drop-down button are not items of the bar and do not appear.
    std::vector<int> buttonOffsets(wxRibbonButtonBar* bar)
    {
        std::vector<int> out;
        for (size_t i = 0; i < bar->GetButtonCount(); ++i)
            out.push_back(bar->GetItemId(bar->GetItem(i)) - base);
        return out;
    }

    // One flag per page by index. Hidden pages keep their place, so the length of the result is
    // also the number of pages the bar still holds.
    std::vector<bool> shownPages()
    {
        std::vector<bool> out;
        for (size_t i = 0; i < frame->ribbon().bar()->GetPageCount(); ++i)
            out.push_back(frame->ribbon().bar()->IsPageShown(i));
        return out;
    }

    // The id taken count ids after from, across the counter's wrap.
    static int takenAfter(int from, int count)
    {
        // Steps as the counter does: 32766 is the last id, then comes 20001. From 32765, two steps
        // give 32766 and then 20001, where plain addition would give 32767.
        int id = from;
        for (int i = 0; i < count; ++i)
            id = id + 1 >= 32767 ? 20001 : id + 1;
        return id;
    }

    // Counts the windows below this one at every depth, without the window itself. A leaf gives 0;
    // a window with one child that has two children gives 3.
    static size_t descendants(wxWindow* window)
    {
        size_t count = 0;
        for (wxWindow* child : window->GetChildren())
            count += 1 + descendants(child);
        return count;
    }

    // Added to an offset to get a real control id; set by apply(), or by the test itself when it
    // passes its own text to setupUI.
    int base = 0;
};

// Compares what the reading keeps in commandMap with what ends up as windows: controls may have an
// id and a command without being shown.
TEST_F(RibbonBuilderTest, SkippedDestroyedAndHidden)
{
    ASSERT_TRUE(apply("skips.xml"));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(appName, L"Logic D\u00e9mo");
    // A freeze without its matching thaw would leave the frame unpainted, so the count has to be
    // back at zero once setupUI returns.
    EXPECT_FALSE(frame->IsFrozen());

    wxRibbonBar* ribbon = frame->ribbon().bar();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->GetPageCount(), 3u);
    EXPECT_EQ(ribbon->GetPage(0)->GetLabel(), "Accueil");
    // The first page has buttons to show. The second has no panel with buttons and the third only
    // has panels for a server installation, so both are hidden here.
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false, false}));

    // A panel takes its id before its buttons do, so the first panel of the description is at
    // offset 1.
    wxRibbonPanel* tools = panel(1);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetParent(), ribbon->GetPage(0));
    EXPECT_EQ(tools->GetLabel(), "Outils");
    // The extension button is there because the panel has a command, "#outils"; a panel with an
    // empty one goes without.
    EXPECT_TRUE(tools->GetFlags() & wxRIBBON_PANEL_EXT_BUTTON);
    EXPECT_TRUE(tools->GetFlags() & wxRIBBON_PANEL_MINIMISE_BUTTON);
    wxRibbonButtonBar* bar = barOf(tools);
    ASSERT_NE(bar, nullptr);
    // Offset 7 is the child of the drop-down button at 6. It takes an id and enters its command,
    // but it is no button of the bar.
    EXPECT_EQ(buttonOffsets(bar), (std::vector<int>{2, 3, 4, 5, 6, 8}));

    // Panels left without buttons are gone; the page left without panels is
    // hidden, not removed.
    for (int offset : {9, 10, 11})
        EXPECT_EQ(frame->FindWindow(base + offset), nullptr) << offset;
    EXPECT_EQ(ribbon->GetPage(1)->GetChildren().GetCount(), 0u);

    // Offsets 9 to 11 are the panels without buttons: their windows are gone, yet their entries
    // stay. A control without a command has an empty entry, not a missing one.
    const std::map<int, wxString> expected = {{1, "#outils"},    {2, "PRINT"}, {3, ""},  {4, "/lien"},
                                              {5, "ADD_TAB"},    {6, "CALC"},  {7, "/un"}, {8, "/truthy"},
                                              {9, "/panel-url"}, {10, ""},     {11, "#rien"}};
    EXPECT_EQ(commandsFrom(base), expected);
    // Eleven ids for the eleven entries above: elements that are skipped take none.
    EXPECT_EQ(nextControlId, base + 11);
}

TEST_F(RibbonBuilderTest, ServerPanelsOnAServerInstallation)
{
    // Set before the description is applied, because the choice of panels is made while it is
    // read.
    serverMode = true;
    ASSERT_TRUE(apply("skips.xml"));
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false, true}));
    // The page's windows are built when it is first shown, so without this line panel(12) would be
    // null. The offsets continue after the eleven controls of a client installation.
    frame->ribbon().bar()->SetActivePage(2);
    wxRibbonPanel* server = panel(12);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetParent(), frame->ribbon().bar()->GetPage(2));
    EXPECT_EQ(buttonOffsets(barOf(server)), std::vector<int>{13});
    EXPECT_EQ(frame->commands().commandMap()[base + 13], "START_SERVER");
}

// Covers both cases with one fixture: panel 1 has a command, while panel 4, read on a server only,
// has none.
TEST_F(RibbonBuilderTest, PanelWithoutCommandHasNoExtensionButton)
{
    ASSERT_TRUE(apply("example.xml"));
    ASSERT_NE(panel(1), nullptr);
    EXPECT_TRUE(panel(1)->GetFlags() & wxRIBBON_PANEL_EXT_BUTTON);
    serverMode = true;
    ASSERT_TRUE(apply("example.xml"));
    runIdle(); // the first reading's pages gone
    // Index 1 is the new second page only because the old pages were removed at idle time. Before
    // that they still come first in the bar and the index would reach a hidden one.
    frame->ribbon().bar()->SetActivePage(1);
    ASSERT_NE(panel(4), nullptr);
    EXPECT_FALSE(panel(4)->GetFlags() & wxRIBBON_PANEL_EXT_BUTTON);
}

// A missing attribute is an error in the log but not a reason to drop the control: pages, panels
// and buttons are counted as if the description were complete.
TEST_F(RibbonBuilderTest, FaultsAreReportedOnceEachInOrderAndStillBuilt)
{
    ASSERT_TRUE(apply("faults.xml"));
    EXPECT_EQ(log.errors(), faultsMessages());
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, true}));
    EXPECT_EQ(buttonOffsets(barOf(panel(1))), (std::vector<int>{2, 3}));
    frame->ribbon().bar()->SetActivePage(1);
    // Offset 7 belongs to a child of the drop-down at 6, so the bar goes from 6 to 8.
    EXPECT_EQ(buttonOffsets(barOf(panel(4))), (std::vector<int>{5, 6, 8}));
    EXPECT_EQ(commandsFrom(base), (std::map<int, wxString>{
                                      {1, ""}, {2, "X"}, {3, ""}, {4, ""}, {5, "/docs"}, {6, ""}, {7, ""}, {8, ""}}));
}

TEST_F(RibbonBuilderTest, LabelsAreTranslatedButMessagesAreNot)
{
    // Entries are put in place before the reading. The error texts that name the same label must
    // still come out in the original wording.
    translations[L"Tr\u00e9sorerie"] = "Treasury";
    translations["Docs"] = "Papers";
    ASSERT_TRUE(apply("faults.xml"));
    // Shown while the translations are still in place, so that a label looked up as late as the
    // building of the page finds its entry.
    frame->ribbon().bar()->SetActivePage(1);
    translations.clear();
    EXPECT_EQ(frame->ribbon().bar()->GetPage(1)->GetLabel(), "Treasury");
    EXPECT_EQ(panel(4)->GetLabel(), "Papers");
    EXPECT_EQ(log.errors(), faultsMessages());
}

// Applies three descriptions in turn and looks at the bar twice after the second: right after
// setupUI, and after idle time, when the replaced windows are really destroyed.
TEST_F(RibbonBuilderTest, RebuildsReplaceThePagesAndTheirCommands)
{
    ASSERT_TRUE(apply("example.xml"));
    const int first = base;
    const int afterFirst = nextControlId;
    ASSERT_TRUE(apply("skips.xml"));
    const int second = base;
    EXPECT_EQ(second, afterFirst); // ids keep counting up

    // At once: the replaced pages hidden, their commands gone.
    wxRibbonBar* ribbon = frame->ribbon().bar();
    // Five pages for a moment: the two of example.xml, hidden but not yet destroyed, then the
    // three of skips.xml, of which only the first has something to show.
    EXPECT_EQ(shownPages(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(commandsFrom(first).count(1), 0u);
    EXPECT_EQ(commandsFrom(second).at(1), "#outils");
    // At idle time: the replaced pages gone with their windows.
    runIdle();
    // With the two old pages removed, the indices start at the new description again.
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(frame->FindWindow(first + 1), nullptr);
    EXPECT_NE(frame->FindWindow(second + 1), nullptr);

    ASSERT_TRUE(apply("example.xml"));
    runIdle();
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false}));
    EXPECT_EQ(ribbon->GetActivePage(), 0);
    // Measured from the first reading, so an entry left over from either earlier description would
    // show up. The first took 3 ids and the second 11, so base - first is 14 and the entries are
    // at 15, 16 and 17.
    EXPECT_EQ(commandsFrom(first), (std::map<int, wxString>{{base - first + 1, "#nouveau-document"},
                                                            {base - first + 2, "/factures"},
                                                            {base - first + 3, "PRINT"}}));
    EXPECT_EQ(frame->commands().commandMap().size(), shortcutCommands() + 3u); // shortcuts, then the last reading
    EXPECT_EQ(appName, "Logic Gestion");

    // Still one ribbon, still at the top of the content sizer.
    EXPECT_EQ(frame->ribbon().bar(), ribbon);
    EXPECT_EQ(frame->getContentPanel()->GetSizer()->GetItemCount(), 3u); // and the notebook, the downloads bar
    EXPECT_EQ(frame->getContentPanel()->GetSizer()->GetItem(size_t(0))->GetWindow(), ribbon);
    EXPECT_FALSE(frame->IsFrozen());
}

// Hundreds of descriptions, each replacing the last (the id counter wraps on
// the way): the ribbon holds the windows of one description, a new button
// runs its command, the id of a replaced one runs nothing.
TEST_F(RibbonBuilderTest, HundredsOfRebuildsStayBounded)
{
    // The frame is shown so that the bar gets real layouts, which may add windows of its own to
    // the count.
    frame->Show();
    wxAuiNotebook* notebook = frame->tabs().notebook();
    // Each round takes five ids, two panels and three buttons. Starting at 32266, the first
    // hundred rounds use the ids up to 32766 and the next round begins at 20001.
    nextControlId = 32766 - 500;
    std::optional<size_t> windows;
    int stale = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const wxString text = wxString::Format(
            "<r><main><ui><page ui='1' label='P%d' img='b'><panel label='Q' s_id='#q'>"
            "<button label='Fermer' img='b' sid='CLOSE_CURRENT_TAB'/><button label='L' img='a' sid='/l'/>"
            "</panel></page><page ui='1' label='R' img='b'><panel label='S'><button label='T' img='b' sid='/t'/>"
            "</panel></page></ui></main></r>",
            round);
        // Set by hand because the text is no fixture. The panel takes the first id after it and
        // the closing button the second, here counted with takenAfter because of the wrap.
        base = nextControlId;
        ASSERT_TRUE(frame->ribbon().setupUI(text));
        const int close = takenAfter(base, 2);
        // Replaced pages are destroyed at idle time; counting before that would include the
        // windows of two descriptions.
        runIdle();

        // The first layouts may add a scroll button or so: the bound is
        // taken from the first two rounds.
        const size_t count = descendants(frame->ribbon().bar());
        // Later rounds are held to the larger of the first two counts. A window left behind in
        // each round would pass this bound soon after.
        if (round < 2)
            windows = std::max(windows.value_or(0), count);
        ASSERT_LE(count, *windows);
        ASSERT_EQ(frame->ribbon().bar()->GetPageCount(), 2u);
        // Five entries per description, as each panel and button has one. A larger map would mean
        // that commands of earlier rounds stay behind.
        ASSERT_EQ(frame->commands().commandMap().size(), shortcutCommands() + 5u);

        // Gives both commands below something to close: the stale id must leave this tab open and
        // the new button must close it, so the notebook does not grow from round to round.
        notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Onglet", true);
        const size_t tabs = notebook->GetPageCount();
        // Zero in the first round, when no description was replaced yet.
        if (stale) {
            frame->commands().dispatchCommand(stale);
            ASSERT_EQ(notebook->GetPageCount(), tabs);
        }
        auto* first = dynamic_cast<wxRibbonPanel*>(frame->FindWindow(takenAfter(base, 1)));
        ASSERT_NE(first, nullptr);
        wxRibbonButtonBar* bar = barOf(first);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->GetItemById(close), nullptr);
        // The event is built by hand with the button's id and item, then sent through the bar, so
        // it takes the way of a real click without needing the pointer.
        wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, close, bar, bar->GetItemById(close));
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
        ASSERT_EQ(notebook->GetPageCount(), tabs - 1);
        // The next round replaces this description, after which the id must run nothing.
        stale = close;
    }
}

// Past the counter's wrap, a button without a command takes the id of a
// single button that closed tabs: clicking it runs nothing.
TEST_F(RibbonBuilderTest, ReusedIdWithoutCommandRunsNothing)
{
    wxXmlDocument doc;
    ASSERT_TRUE(parseInterfaceText("<button label='Fermer' img='b' sid='CLOSE_CURRENT_TAB'/>", doc));
    nextControlId = 20000;
    // Without a bar nothing is shown and the result is false, but the id is taken and the command
    // entered. No later description owns this entry, so a rebuild alone does not remove it.
    EXPECT_FALSE(frame->ribbon().loadButton(doc.GetRoot(), "Panneau", "Page", nullptr));
    ASSERT_EQ(frame->commands().commandMap()[20001], "CLOSE_CURRENT_TAB");

    nextControlId = 32765; // the panel takes 32766, its button 20001
    ASSERT_TRUE(frame->ribbon().setupUI(wxString("<r><main><ui><page ui='1' label='P' img='b'><panel label='Q'>"
                                        "<button label='Vide' img='b' sid=''/></panel></page></ui></main></r>")));
    auto* bar = barOf(dynamic_cast<wxRibbonPanel*>(frame->FindWindow(32766)));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetItemById(20001), nullptr);
    // The empty command of the new button overwrites the old one. Were controls without a command
    // left out of the map, the click below would still close the tab.
    EXPECT_EQ(frame->commands().commandMap()[20001], "");

    wxAuiNotebook* notebook = frame->tabs().notebook();
    notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Onglet", true);
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, 20001, bar, bar->GetItemById(20001));
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    EXPECT_EQ(notebook->GetPageCount(), 1u);
}

// A description of one page, the first and after others: its tab row is
// drawn whole, and the minimise and help buttons at the row's end answer the
// pointer.
TEST_F(RibbonBuilderTest, OnePageKeepsTheTabRowAndItsButtons)
{
    // With one page the bar could do without its tabs, and then the row would have no place for
    // its buttons.
    const wxString onePage = "<r><main><ui><page ui='1' label='Consultation' img='b'><panel label='Q'>"
                             "<button label='Factures' img='b' sid='/f'/></panel></page></ui></main></r>";
    frame->SetSize(800, 400);
    frame->Show();
    int helpClicks = 0;
    // The first pass applies the single page to a frame without a ribbon; the second puts
    // example.xml before it, so the page comes after two others on the same bar.
    for (const char* before : {"", "example.xml"}) {
        SCOPED_TRACE(before);
        if (*before) {
            ASSERT_TRUE(apply(before));
        }
        runIdle();
        ASSERT_TRUE(frame->ribbon().setupUI(onePage));
        runIdle();
        wxRibbonBar* ribbon = frame->ribbon().bar();
        // The buttons take their place as the row is drawn.
        ribbon->Refresh();
        // Painting and layout may queue further events, so the bar is repainted and the queue
        // emptied several times until the row has settled.
        for (int i = 0; i < 20; ++i) {
            ribbon->Update();
            wxTheApp->Yield();
        }
        ASSERT_EQ(ribbon->GetPageCount(), 1u);
        ASSERT_TRUE(ribbon->ArePanelsShown());

        // The page starts below a row tall enough for the tab's label.
        wxRibbonPage* page = ribbon->GetPage(0);
        // The page begins where the tab row ends, so its top edge gives the height of the row,
        // which is also the area searched below.
        const int row = page->GetPosition().y;
        EXPECT_GE(row, ribbon->GetCharHeight() + 4);

        // Where the pointer finds the two buttons, searched from the right.
        const auto move = [&](wxEventType type, wxPoint at) {
            // Sent straight to the ribbon, so the result does not depend on where the real pointer
            // is.
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetEventObject(ribbon);
            ribbon->ProcessWindowEvent(event);
        };
        std::optional<wxPoint> help, toggle;
        const int width = ribbon->GetClientSize().x;
        // Each point is tried with a motion event, after which the ribbon tells which button is
        // hovered. The search ends with the column in which the second button is found; a button
        // that is not found leaves its optional empty.
        for (int x = width - 1; x > 0 && !(help && toggle); --x)
            for (int y = 0; y < row; ++y) {
                move(wxEVT_MOTION, wxPoint(x, y));
                if (!help && ribbon->IsHelpButtonHovered())
                    help = wxPoint(x, y);
                if (!toggle && ribbon->IsToggleButtonHovered())
                    toggle = wxPoint(x, y);
            }
        // Clears the hover state left by the last point tried, so the clicks start from a pointer
        // outside the bar.
        move(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
        ASSERT_TRUE(help) << "no help button in a row of " << row << " pixels";
        ASSERT_TRUE(toggle) << "no minimise button in a row of " << row << " pixels";

        // The handler bound in the first pass stays and counts in the second pass too, so the
        // count starts again at zero.
        helpClicks = 0;
        if (!*before) // one ribbon for the whole test
            ribbon->Bind(wxEVT_RIBBONBAR_HELP_CLICK, [&helpClicks](wxRibbonBarEvent& event) {
                ++helpClicks;
                event.Skip();
            });
        // The motion comes first so that the button is hovered when it is pressed; the release
        // completes the click.
        move(wxEVT_MOTION, *help);
        move(wxEVT_LEFT_DOWN, *help);
        move(wxEVT_LEFT_UP, *help);
        EXPECT_EQ(helpClicks, 1);

        move(wxEVT_MOTION, *toggle);
        move(wxEVT_LEFT_DOWN, *toggle);
        move(wxEVT_LEFT_UP, *toggle);
        EXPECT_FALSE(ribbon->ArePanelsShown());
        // The second click has to bring the panels back, both as a check of the button and because
        // the next pass expects them shown at its start.
        move(wxEVT_MOTION, *toggle);
        move(wxEVT_LEFT_DOWN, *toggle);
        move(wxEVT_LEFT_UP, *toggle);
        EXPECT_TRUE(ribbon->ArePanelsShown());
        move(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
    }
}

// Closes each dialog shown, from inside its modal loop.
class DialogCloser : public wxEventFilter {
public:
    // The filter list keeps a pointer to this object, so the destructor has to take it out again.
    // While registered, it sees events before their handlers do.
    DialogCloser() { wxEvtHandler::AddFilter(this); }
    ~DialogCloser() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
        // Hiding a window sends the same event type, hence the test of IsShown. The type is
        // checked first, as the cast to wxShowEvent is valid only for this event.
        if (event.GetEventType() == wxEVT_SHOW && dialog && static_cast<wxShowEvent&>(event).IsShown()) {
            ++shown;
            // The show event comes while the dialog is still opening. EndModal is queued so that
            // it runs once events are handled again, inside the modal loop it has to end.
            dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        }
        // Lets the event go on to its usual handlers; the filter only watches.
        return Event_Skip;
    }

    int shown = 0;
};

// A button whose command showed a modal dialog, closed with the pointer away
// from the ribbon: the button is no longer hovered (drawn highlighted).
TEST_F(RibbonBuilderTest, ButtonIsNotLeftHoveredByAModalDialog)
{
    frame->SetSize(800, 400);
    frame->Show();
    ASSERT_TRUE(apply("example.xml"));
    runIdle();
    // Changes the command of the existing button in the map, which is read at the moment of the
    // click; the bar needs no rebuild for it.
    frame->commands().commandMap()[base + 2] = "LANG"; // shows the language dialog
    wxRibbonButtonBar* bar = barOf(panel(1));
    ASSERT_NE(bar, nullptr);
    // The real pointer, which the frame asks afterwards, is kept off the bar.
    if (bar->GetScreenRect().Contains(wxGetMousePosition()))
        frame->Move(frame->GetPosition() + wxPoint(0, 300));
    // With the real pointer over the bar, a hovered button at the end would be correct and the
    // test would prove nothing.
    ASSERT_FALSE(bar->GetScreenRect().Contains(wxGetMousePosition()));

    const auto mouse = [&](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    };
    wxRibbonButtonBarButtonBase* button = bar->GetItemById(base + 2);
    std::optional<wxPoint> over;
    // Tries a point every two pixels until the bar reports the wanted button as hovered, so the
    // test does not depend on the button's size or place.
    for (int x = 0; x < bar->GetClientSize().x && !over; x += 2)
        for (int y = 0; y < bar->GetClientSize().y && !over; y += 2) {
            mouse(wxEVT_MOTION, wxPoint(x, y));
            if (bar->GetHoveredItem() == button)
                over = wxPoint(x, y);
        }
    ASSERT_TRUE(over);

    // Registered before the click, because the release below returns only when the modal dialog
    // has ended. Without the filter the test would wait there.
    DialogCloser closer;
    mouse(wxEVT_LEFT_DOWN, *over);
    mouse(wxEVT_LEFT_UP, *over);
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(bar->GetHoveredItem(), nullptr);
}

// A description replaced from a handler of one of its own buttons: the
// button's bar outlives the handler and goes at idle time.
TEST_F(RibbonBuilderTest, PagesReplacedFromTheirOwnButtonGoAtIdleTime)
{
    ASSERT_TRUE(apply("example.xml"));
    runIdle();
    // A weak reference turns null when the window is destroyed, so the tests below can ask whether
    // the bar still exists without touching freed memory.
    wxWeakRef<wxRibbonButtonBar> bar(barOf(panel(1)));
    ASSERT_TRUE(bar);
    const int id = base + 2;
    bool replaced = false;
    bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [&](wxRibbonButtonBarEvent& event) {
        // Calls setupUI directly, in the middle of the bar's own event. Destroying the bar here
        // would leave the running event handling with a dead object.
        replaced = frame->ribbon().setupUI(fixtureText("skips.xml"));
        EXPECT_TRUE(bar);
        // Passes the click on, so the handlers that come after this one also run on the bar whose
        // page was just replaced.
        event.Skip();
    });
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, id, bar, bar->GetItemById(id));
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(bar);
    runIdle();
    EXPECT_FALSE(bar);
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false, false}));
}

// Every tab at once, a page's panels and buttons when it is first shown; its
// ids and commands are there from the start.
TEST_F(RibbonBuilderTest, PagesAreBuiltWhenFirstShown)
{
    frame->Show();
    // Seven controls in document order: panel 1 with button 2, panel 3 with buttons 4 and 5, panel
    // 6 with button 7.
    const wxString text = "<r><main><ui>"
                          "<page ui='1' label='Un' img='b'><panel label='P1'><button label='A' img='b' sid='/a'/>"
                          "</panel></page>"
                          "<page ui='1' label='Deux' img='a'><panel label='P2' s_id='#p2'>"
                          "<button label='B' img='b' sid='CLOSE_CURRENT_TAB'/><button label='C' img='a' url='/c'/>"
                          "</panel></page>"
                          "<page ui='1' label='Trois' img='b'><panel label='P3'><button label='D' img='b' sid='/d'/>"
                          "</panel></page></ui></main></r>";
    base = nextControlId;
    ASSERT_TRUE(frame->ribbon().setupUI(text));
    wxRibbonBar* ribbon = frame->ribbon().bar();
    ASSERT_EQ(ribbon->GetPageCount(), 3u);
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ribbon->GetPage(1)->GetLabel(), "Deux");
    EXPECT_TRUE(ribbon->GetPage(1)->GetIcon().IsOk());
    EXPECT_EQ(ribbon->GetActivePage(), 0);
    ASSERT_NE(panel(1), nullptr);
    // The controls of the second and third pages have ids already but no windows, while panel 1,
    // on the active page, exists.
    for (int offset : {3, 4, 5, 6, 7})
        EXPECT_EQ(frame->FindWindow(base + offset), nullptr) << offset;
    EXPECT_EQ(ribbon->GetPage(1)->GetChildren().GetCount(), 0u);
    EXPECT_EQ(commandsFrom(base), (std::map<int, wxString>{{1, ""}, {2, "/a"}, {3, "#p2"}, {4, "CLOSE_CURRENT_TAB"},
                                                           {5, "/c"}, {6, ""}, {7, "/d"}}));

    // A page's command runs before the page was ever shown.
    wxAuiNotebook* notebook = frame->tabs().notebook();
    notebook->AddPage(new wxWindow(notebook, wxID_ANY), "Onglet", true);
    // Goes through commandMap alone, so the button of the second page needs no window for its
    // command to close the tab.
    frame->commands().dispatchCommand(base + 4);
    EXPECT_EQ(notebook->GetPageCount(), 0u);

    ASSERT_TRUE(ribbon->SetActivePage(1));
    ASSERT_NE(panel(3), nullptr);
    EXPECT_EQ(panel(3)->GetParent(), ribbon->GetPage(1));
    EXPECT_TRUE(panel(3)->GetFlags() & wxRIBBON_PANEL_EXT_BUTTON);
    EXPECT_EQ(buttonOffsets(barOf(panel(3))), (std::vector<int>{4, 5}));
    EXPECT_GT(panel(3)->GetSize().x, 0); // laid out
    // Showing the second page builds that page only; the third still waits.
    EXPECT_EQ(frame->FindWindow(base + 6), nullptr);

    // Built once: shown again, it keeps the same windows.
    const size_t children = ribbon->GetPage(1)->GetChildren().GetCount();
    ribbon->SetActivePage(2);
    ribbon->SetActivePage(1);
    EXPECT_EQ(ribbon->GetPage(1)->GetChildren().GetCount(), children);
    // The third page was active for a moment above, and that was enough to build it.
    EXPECT_NE(frame->FindWindow(base + 6), nullptr);
    EXPECT_TRUE(log.entries().empty());

    // Replaced: its pages go, built or not.
    ASSERT_TRUE(apply("example.xml"));
    runIdle();
    EXPECT_EQ(ribbon->GetPageCount(), 2u);
    EXPECT_NE(panel(1), nullptr);
}

TEST_F(RibbonBuilderTest, DescriptionsThatCannotBeApplied)
{
    ASSERT_TRUE(apply("example.xml"));
    const wxString shown = frame->ribbon().currentInterface();
    const size_t pages = frame->ribbon().bar()->GetPageCount();

    struct Case {
        const char* text;
        const char* error;
    };
    // The first two texts fail to parse. The other two are well-formed but have no ui inside a
    // main that is a child of the root: in one the ui stands beside main, in the other main is the
    // root itself.
    const Case cases[] = {
        {"", "E4558 Noeud invailde"},
        {"<r><main>", "E4558 Noeud invailde"},
        {"<r><main/><ui/></r>", "Erreur 5223:  Impossible de charger l'interface de l'application."},
        {"<main><ui/></main>", "Erreur 5223:  Impossible de charger l'interface de l'application."},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison proves that one failure logs exactly one error.
        log.clear();
        EXPECT_FALSE(frame->ribbon().setupUI(wxString(c.text))) << c.text;
        EXPECT_EQ(log.errors(), std::vector<wxString>{c.error}) << c.text;
        EXPECT_EQ(frame->ribbon().currentInterface(), shown);
        EXPECT_EQ(frame->ribbon().bar()->GetPageCount(), pages);
        EXPECT_EQ(shownPages().front(), true); // the old ribbon stays as it was
    }
}

// A failed first description leaves the frame without a bar rather than with an empty one, and a
// null node is refused in the same way.
TEST_F(RibbonBuilderTest, NoUiCreatesNoRibbon)
{
    EXPECT_FALSE(frame->ribbon().setupUI(wxString("<r><main><page ui='1'/></main></r>")));
    EXPECT_EQ(frame->ribbon().bar(), nullptr);
    EXPECT_FALSE(frame->ribbon().loadUI(nullptr));
    EXPECT_EQ(frame->ribbon().bar(), nullptr);
}

TEST_F(RibbonBuilderTest, SingleButtonsWithAndWithoutABar)
{
    ASSERT_TRUE(apply("example.xml"));
    wxRibbonButtonBar* bar = barOf(panel(1));
    const size_t before = bar->GetButtonCount();

    wxXmlDocument doc;
    ASSERT_TRUE(parseInterfaceText("<p><button label='A' img='b' sid='/a'/>"
                                   "<button label='H' img='b' sid='/h' debug='true'/>"
                                   "<dropButton img='d' sid='#d'><button label='C' img='b' url='/c'/></dropButton></p>",
                                   doc));
    // The elements stand side by side in the text, with no blanks between them, so GetNext goes
    // from one element to the next without text nodes to step over.
    const wxXmlNode* button = doc.GetRoot()->GetChildren();
    const wxXmlNode* hidden = button->GetNext();
    const wxXmlNode* drop = hidden->GetNext();

    int id = nextControlId;
    EXPECT_FALSE(frame->ribbon().loadButton(button, "Panneau", "Page", nullptr)); // registered, not shown
    EXPECT_EQ(frame->commands().commandMap()[id + 1], "/a");
    // Reading the same node again makes a new control: the first call took id + 1, this one takes
    // id + 2.
    EXPECT_TRUE(frame->ribbon().loadButton(button, "Panneau", "Page", bar));
    EXPECT_NE(bar->GetItemById(id + 2), nullptr);
    EXPECT_FALSE(frame->ribbon().loadButton(hidden, "Panneau", "Page", bar));
    // The button marked debug is skipped outside debug mode and takes no id, so the counter stays
    // where the second call left it.
    EXPECT_EQ(nextControlId, id + 2);

    id = nextControlId;
    // Returns true even without a bar, unlike loadButton. This call takes id + 1 for the drop-down
    // and id + 2 for its child, so the next call gets id + 3 and id + 4.
    EXPECT_TRUE(frame->ribbon().loadDropButton(drop, "Panneau", "Page", nullptr));
    EXPECT_TRUE(frame->ribbon().loadDropButton(drop, "Panneau", "Page", bar));
    // Two more than before: the plain button and the drop-down. The calls without a bar and the
    // skipped button add nothing.
    EXPECT_EQ(bar->GetButtonCount(), before + 2);
    EXPECT_NE(bar->GetItemById(id + 3), nullptr);
    EXPECT_EQ(bar->GetItemById(id + 4), nullptr); // the child is never shown
    EXPECT_EQ(frame->commands().commandMap()[id + 3], "#d");
    EXPECT_EQ(frame->commands().commandMap()[id + 4], "/c");
    // The drop-down without a label is read twice, and each reading reports the same pair of
    // messages.
    EXPECT_EQ(log.errors(), (std::vector<wxString>{
                                "E362e Attribut label manquant sur un bouton",
                                "E362f Attribut label manquant sur bouton id=#d",
                                "E362e Attribut label manquant sur un bouton",
                                "E362f Attribut label manquant sur bouton id=#d",
                            }));
}

} // namespace
