// Reading interface descriptions without any window: ids, commands,
// skipped elements and messages, on the fixture descriptions.
#include "control_ids.h"
#include "frame_fixture.h"
#include "interface_text.h"
#include "ribbon_commands.h"
#include "ribbon_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

using namespace mgx;
using mgx::test::fixtureText;
using mgx::test::SavedGlobals;

namespace {

// Read before any test can take an id.
const int counterAtStart = mgx::nextControlId;

// Reads descriptions into a model without a frame. The document is a member because the nodes
// belong to it and have to outlive the reading.
class RibbonModelTest : public testing::Test {
protected:
    // Reads the ui of text; base is the last id taken before.
    RibbonModel read(const wxString& text)
    {
        EXPECT_TRUE(parseInterfaceText(text, doc)) << text;
        const wxXmlNode* ui = findInterfaceUi(doc.GetRoot());
        EXPECT_NE(ui, nullptr);
        // Noted just before the reading, so the first control of the model is at base + 1.
        base = nextControlId;
        // The expectation above does not end the function, so a missing ui gives an empty model
        // here instead of a null node passed on.
        return ui ? readRibbon(ui) : RibbonModel();
    }

    std::map<int, wxString> commands(const RibbonModel& model)
    {
        std::map<int, wxString> out;
        for (const auto& [id, command] : model.commands) {
            // The model lists commands as pairs, where an id could appear twice; in the map the
            // second would silently replace the first, so it is checked before the entry is made.
            EXPECT_EQ(out.count(id - base), 0u) << "id entered twice: " << id;
            out[id - base] = command;
        }
        return out;
    }

    SavedGlobals saved;
    wxXmlDocument doc;
    int base = 0;
};

TEST_F(RibbonModelTest, CounterStartsAt20000AndFirstControlGets20001)
{
    EXPECT_EQ(counterAtStart, 20000);
    // Compared with the current value rather than with 20000, as tests that ran earlier in the
    // same program may have moved the counter.
    const int before = nextControlId;
    EXPECT_EQ(takeControlId(), before + 1);
    EXPECT_EQ(nextControlId, before + 1);
}

// On a client the server panel of the second page is skipped with its button, so three ids are
// taken; on a server they follow as 4 and 5. The page itself stays in the model either way,
// without a visible panel on a client.
TEST_F(RibbonModelTest, ExampleOnClientAndServer)
{
    struct Case {
        bool server;
        std::map<int, wxString> commands;
        std::vector<size_t> visiblePanelsPerPage;
    };
    const Case cases[] = {
        {false, {{1, "#nouveau-document"}, {2, "/factures"}, {3, "PRINT"}}, {1, 0}},
        {true, {{1, "#nouveau-document"}, {2, "/factures"}, {3, "PRINT"}, {4, ""}, {5, "SETUP"}}, {1, 1}},
    };
    for (const Case& c : cases) {
        // The reading takes its mode from this global, so it has to be set before read().
        serverMode = c.server;
        const RibbonModel model = read(fixtureText("example.xml"));
        SCOPED_TRACE(c.server ? "server" : "client");
        ASSERT_TRUE(model.app.has_value());
        EXPECT_EQ(*model.app, "Logic Gestion");
        EXPECT_EQ(commands(model), c.commands);
        EXPECT_TRUE(model.messages.empty());
        ASSERT_EQ(model.pages.size(), 2u);
        for (size_t i = 0; i < model.pages.size(); ++i)
            EXPECT_EQ(model.pages[i].panels.size(), c.visiblePanelsPerPage[i]);
        EXPECT_EQ(model.pages[1].hasVisiblePanel(), c.server);
        EXPECT_EQ(nextControlId - base, c.server ? 5 : 3);
    }
}

TEST_F(RibbonModelTest, SkippedElementsTakeNoIdAndReportNothing)
{
    const RibbonModel model = read(fixtureText("skips.xml"));
    EXPECT_TRUE(model.messages.empty());
    EXPECT_EQ(model.app.value_or("none"), L"Logic D\u00e9mo");
    const std::map<int, wxString> expected = {{1, "#outils"},    {2, "PRINT"}, {3, ""},  {4, "/lien"},
                                              {5, "ADD_TAB"},    {6, "CALC"},  {7, "/un"}, {8, "/truthy"},
                                              {9, "/panel-url"}, {10, ""},     {11, "#rien"}};
    EXPECT_EQ(commands(model), expected);
    // The last offset in the map is also the number of ids taken, so no skipped element used one
    // up.
    EXPECT_EQ(nextControlId - base, 11);

    // Pages stay in the model even when nothing in them can be shown; hiding them is left to
    // whoever builds the ribbon.
    ASSERT_EQ(model.pages.size(), 3u);
    EXPECT_EQ(model.pages[0].label, "Accueil");
    EXPECT_EQ(model.pages[1].label, L"Masqu\u00e9e");
    EXPECT_EQ(model.pages[2].label, "Seulement serveur");

    const RibbonPageModel& home = model.pages[0];
    ASSERT_EQ(home.panels.size(), 3u);
    const RibbonPanelModel& tools = home.panels[0];
    EXPECT_EQ(tools.id, base + 1);
    EXPECT_EQ(tools.img, "o");
    EXPECT_TRUE(tools.hasExtButton());
    std::vector<int> shown;
    for (const RibbonButtonModel& b : tools.buttons)
        shown.push_back(b.id - base);
    // Offset 7 is absent because it is the child of the drop-down button, found in that button's
    // own children below.
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 6, 8}));
    const RibbonButtonModel& drop = tools.buttons[4];
    EXPECT_EQ(drop.kind, RibbonButtonModel::Kind::DropDown);
    ASSERT_EQ(drop.children.size(), 1u);
    EXPECT_EQ(drop.children[0].id, base + 7);

    // Panels whose buttons were all skipped stay in the model, empty; the
    // panel "url" stands in for a missing "s_id" only.
    EXPECT_TRUE(home.panels[1].empty());
    EXPECT_EQ(home.panels[1].img, "a");
    EXPECT_TRUE(home.panels[2].empty());
    // This is the panel at offset 10, whose command is empty; the extension button depends on a
    // command being there.
    EXPECT_FALSE(home.panels[2].hasExtButton());
    // The page does hold a panel, the one at offset 11, but it has no buttons, and an empty panel
    // does not count as visible.
    EXPECT_FALSE(model.pages[1].hasVisiblePanel());
    EXPECT_TRUE(model.pages[2].panels.empty());
}

TEST_F(RibbonModelTest, EveryMissingAttributeReportedOnceInOrder)
{
    const RibbonModel model = read(fixtureText("faults.xml"));
    const std::vector<wxString> expected = mgx::test::faultsMessages();
    // Compares the whole list, so an extra, repeated or misplaced message fails as a missing one
    // does.
    EXPECT_EQ(model.messages, expected);
    EXPECT_EQ(commands(model), (std::map<int, wxString>{
                                   {1, ""}, {2, "X"}, {3, ""}, {4, ""}, {5, "/docs"}, {6, ""}, {7, ""}, {8, ""}}));

    // Still built, with the missing values empty.
    ASSERT_EQ(model.pages.size(), 2u);
    EXPECT_EQ(model.pages[0].label, "");
    ASSERT_EQ(model.pages[0].panels.size(), 1u);
    EXPECT_EQ(model.pages[0].panels[0].buttons.size(), 2u);
    // Offsets 5, 6 and 8; the control at 7 is a child of the drop-down at 6.
    EXPECT_EQ(model.pages[1].panels[0].buttons.size(), 3u);
}

TEST_F(RibbonModelTest, OnlyTheExactTextTrueHidesWithoutDebugMode)
{
    struct Case {
        const char* value;
        bool hidden;
    };
    // The comparison is exact: other case, a leading blank, "1" and an empty value leave the
    // element in place.
    const Case cases[] = {{"true", true}, {"TRUE", false}, {"True", false}, {"1", false},
                          {" true", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        for (const bool debug : {false, true}) {
            debugMode = debug;
            SCOPED_TRACE(wxString::Format("debug=\"%s\" debugMode=%d", c.value, debug).utf8_string());
            const wxString flag = wxString::Format(" debug=\"%s\"", c.value);
            // The same flag is on the page, the panel and both kinds of button, so one reading
            // covers the four places where it is checked.
            const RibbonModel model = read("<r><main><ui><page ui='1' label='P' img='p'" + flag +
                                           "><panel label='Q'" + flag + "><button label='B' img='b' sid='S'" +
                                           flag + "/><dropButton label='D' img='d' sid='T'" + flag +
                                           "/></panel></page></ui></main></r>");
            // Only "true" outside debug mode hides. The page then goes with everything in it and
            // the model has no commands; otherwise there are three, for the panel, the button and
            // the drop-down.
            const bool gone = c.hidden && !debug;
            EXPECT_EQ(model.pages.empty(), gone);
            EXPECT_EQ(model.commands.size(), gone ? 0u : 3u); // the panel's empty entry too
        }
    }
}

// A button directly under a page gets neither id nor command, so "NO" appears in neither expected
// map.
TEST_F(RibbonModelTest, ButtonsOutsideAPanelAreIgnoredAndServerPanelsNeedServerMode)
{
    for (const bool server : {false, true}) {
        serverMode = server;
        const RibbonModel model =
            read("<r><main><ui><page ui='1' label='P' img='p'><button label='B' img='b' sid='NO'/>"
                 "<panel label='S' server='true'><button label='B' img='b' sid='START_SERVER'/></panel>"
                 "<panel label='T' server='TRUE'><button label='B' img='b' sid='STOP_SERVER'/></panel>"
                 "</page></ui></main></r>");
        // On a client the first panel is skipped and takes no id, so the second panel gets offset
        // 1 and its button 2. The value "TRUE" does not make a panel a server one, so this panel
        // is read in both modes.
        std::map<int, wxString> expected = {{1, ""}, {2, "STOP_SERVER"}};
        if (server)
            expected = {{1, ""}, {2, "START_SERVER"}, {3, ""}, {4, "STOP_SERVER"}};
        EXPECT_EQ(commands(model), expected);
    }
}

TEST_F(RibbonModelTest, FindsTheFirstMainHoldingAUi)
{
    struct Case {
        const char* text;
        const char* app; // "" when no ui is found
    };
    // In turn: a main without a ui is passed over for the next one; the first of two uis wins; a
    // ui outside main does not count; a root called main is not searched as one; names are
    // case-sensitive.
    const Case cases[] = {
        {"<r><main/><main><ui app='second'/></main><main><ui app='third'/></main></r>", "second"},
        {"<r><main><x/><ui app='one'/><ui app='two'/></main></r>", "one"},
        {"<r><ui app='stray'/><main><page/></main></r>", ""},
        {"<main><ui app='root is main'/></main>", ""},
        {"<r><Main><ui app='case'/></Main></r>", ""},
    };
    for (const Case& c : cases) {
        wxXmlDocument document;
        ASSERT_TRUE(parseInterfaceText(c.text, document));
        const wxXmlNode* ui = findInterfaceUi(document.GetRoot());
        // Without a ui the left side is an empty string, which matches the "" of the cases that
        // find none.
        EXPECT_EQ(ui ? ui->GetAttribute("app") : wxString(), c.app) << c.text;
    }
    EXPECT_EQ(findInterfaceUi(nullptr), nullptr);
}

TEST_F(RibbonModelTest, SingleButtonReadsTakeIdsAndFillTheSink)
{
    wxXmlDocument document;
    ASSERT_TRUE(parseInterfaceText("<dropButton label='D' img='d' sid='/d'><button label='C' url='/c'/>"
                                   "<button img='x'/></dropButton>",
                                   document));
    // Stands in for the model of a whole description: the single reads append their commands and
    // messages to it, while the button itself is the return value.
    RibbonModel sink;
    const int before = nextControlId;
    const auto drop = readDropButton(document.GetRoot(), "Panneau", "Page", sink);
    ASSERT_TRUE(drop.has_value());
    EXPECT_EQ(drop->id, before + 1);
    ASSERT_EQ(drop->children.size(), 2u);
    EXPECT_EQ(drop->children[1].id, before + 3);
    // The drop-down enters its command before its children enter theirs, and the last child has an
    // empty entry because it has neither sid nor url.
    EXPECT_EQ(sink.commands,
              (std::vector<std::pair<int, wxString>>{{before + 1, "/d"}, {before + 2, "/c"}, {before + 3, ""}}));
    // The drop-down has all its attributes, so the messages come from the children: one for the
    // missing image of C, then three for the child that has only an image. The last message ends
    // after "id=" as that child has no id to name.
    EXPECT_EQ(sink.messages, (std::vector<wxString>{
                                 "E362f Attribut img manquant sur le bouton C",
                                 "E362e Attribut label manquant sur un bouton",
                                 "E362h Attributs sid et url manquant sur le bouton label= du panel Panneau de la page Page",
                                 "E362f Attribut label manquant sur bouton id=",
                             }));
}

// Random descriptions: whatever the input, ids are handed out one after the
// other in document order, each control has its own, and each control
// enters its command (empty when it has none) as it takes its id.
TEST_F(RibbonModelTest, RandomDescriptionsKeepTheIdInvariants)
{
    // A fixed seed gives the same descriptions in each run, so a round number in a failure message
    // can be reproduced.
    std::mt19937 random(20001);
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    const wxString values[] = {"true", "TRUE", "", "/p", "#d", "PRINT", wxString::FromUTF8("\xc3\xa9")};
    const char* attributes[] = {"label", "img", "sid", "url", "s_id", "debug", "server", "ui"};
    const char* names[] = {"page", "panel", "button", "dropButton", "main", "ui", "other"};

    // Adds up to four children to a node and goes on into each of them. Nodes deeper than 5 get
    // none, which ends the recursion. Names are drawn freely, so elements also turn up in places
    // where they mean nothing.
    std::function<void(wxXmlNode*, int)> grow = [&](wxXmlNode* parent, int depth) {
        const int children = depth > 5 ? 0 : pick(5);
        for (int i = 0; i < children; ++i) {
            // The constructor links the node into its parent, which then owns it; the whole tree
            // is freed with the document.
            auto* node = new wxXmlNode(parent, wxXML_ELEMENT_NODE, names[pick(7)]);
            // Each attribute is left out about one time in three, so missing, empty and odd values
            // all occur.
            for (const char* attribute : attributes)
                if (pick(3) != 0)
                    node->AddAttribute(attribute, values[pick(7)]);
            grow(node, depth + 1);
        }
    };

    for (int round = 0; round < 300; ++round) {
        debugMode = pick(2) == 0;
        serverMode = pick(2) == 0;
        wxXmlDocument document;
        auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "root");
        document.SetRoot(root);
        // The one main under the root and its ui are built by hand, so findInterfaceUi always has
        // something to return, whatever is grown below.
        auto* ui = new wxXmlNode(new wxXmlNode(root, wxXML_ELEMENT_NODE, "main"), wxXML_ELEMENT_NODE, "ui");
        // Mostly well-placed elements, so that deep readings happen.
        for (int p = pick(4); p > 0; --p) {
            auto* page = new wxXmlNode(ui, wxXML_ELEMENT_NODE, "page");
            page->AddAttribute("ui", "1");
            for (int q = pick(4); q > 0; --q)
                grow(new wxXmlNode(page, wxXML_ELEMENT_NODE, "panel"), 2);
        }
        grow(ui, 1);

        const int before = nextControlId;
        const RibbonModel model = readRibbon(findInterfaceUi(root));
        std::vector<int> ids;
        // Walks the model in the order in which ids are taken: a button first, then its children,
        // one level after another.
        std::function<void(const RibbonButtonModel&)> addButton = [&](const RibbonButtonModel& b) {
            ids.push_back(b.id);
            for (const RibbonButtonModel& child : b.children)
                addButton(child);
        };
        for (const RibbonPageModel& page : model.pages)
            for (const RibbonPanelModel& panel : page.panels) {
                ids.push_back(panel.id);
                for (const RibbonButtonModel& b : panel.buttons)
                    addButton(b);
            }
        // Buttons of a panel that were read but hidden under another parent
        // do not exist; every id taken belongs to a control of the model.
        ASSERT_EQ(static_cast<int>(ids.size()), nextControlId - before) << "round " << round;
        for (size_t i = 0; i < ids.size(); ++i)
            ASSERT_EQ(ids[i], before + 1 + static_cast<int>(i)) << "round " << round;
        // With equal sizes and the same id at each index, the command list is proved to follow the
        // controls one for one.
        ASSERT_EQ(model.commands.size(), ids.size()) << "round " << round;
        for (size_t i = 0; i < ids.size(); ++i)
            ASSERT_EQ(model.commands[i].first, ids[i]) << "round " << round;
        for (const wxString& message : model.messages)
            EXPECT_TRUE(message.StartsWith("E362")) << message;
    }
}

} // namespace

namespace {

// Window ids end at 32766 for the toolkit: the counter wraps to 20001 there.
TEST(ControlIds, WrapBeforeTheToolkitsLimit)
{
    const int saved = mgx::nextControlId;
    // Two steps below the last id: the calls give 32765 and 32766, then 20001 in place of 32767,
    // and counting goes on from there.
    mgx::nextControlId = 32764;
    EXPECT_EQ(mgx::takeControlId(), 32765);
    EXPECT_EQ(mgx::takeControlId(), 32766);
    EXPECT_EQ(mgx::takeControlId(), 20001);
    EXPECT_EQ(mgx::takeControlId(), 20002);
    // Put back so that later tests do not start near the wrap.
    mgx::nextControlId = saved;
}

// Past the wrap, a control without a command takes the id of one that had
// "STOP_SERVER" (a single button, which no description replaces): the id
// runs nothing any more.
TEST(ControlIds, AnIdTakenAgainWithoutACommandLosesTheOldOne)
{
    SavedGlobals globals;
    const int saved = mgx::nextControlId;
    // The entry at 20001 is one that no description entered, so replace() would not remove it as
    // part of an old description; only a new entry for the same id can change it.
    RibbonCommands::Map map = {{20001, "STOP_SERVER"}, {20002, "/kept"}};
    RibbonCommands commands;
    wxXmlDocument document;
    ASSERT_TRUE(parseInterfaceText("<r><main><ui><page ui='1' label='P' img='p'><panel label='Q'>"
                                   "<button label='Vide' img='b' sid=''/></panel></page></ui></main></r>",
                                   document));
    // The panel takes 32766, the last id before the wrap, and its button 20001, the id already in
    // the map.
    mgx::nextControlId = 32765;
    const RibbonModel model = readRibbon(findInterfaceUi(document.GetRoot()));
    // Restored before the assertions, since a failing ASSERT leaves the test at once.
    mgx::nextControlId = saved;
    ASSERT_EQ(model.pages.size(), 1u);
    ASSERT_EQ(model.pages[0].panels.size(), 1u);
    EXPECT_EQ(model.pages[0].panels[0].id, 32766);
    ASSERT_EQ(model.pages[0].panels[0].buttons.size(), 1u);
    EXPECT_EQ(model.pages[0].panels[0].buttons[0].id, 20001);

    // An empty command is written like any other: it overwrites the entry at 20001 and adds one at
    // 32766 for the panel, while 20002, which the model does not hold, is left alone.
    commands.replace(map, model.commands);
    EXPECT_EQ(map, (RibbonCommands::Map{{20001, ""}, {20002, "/kept"}, {32766, ""}}));
}

// A reading away from the GUI thread numbers its controls; given their ids
// afterwards, it is the reading the GUI thread makes, whatever the flags.
TEST_F(RibbonModelTest, NumberedReadingsGetTheSameIdsAndCommands)
{
    for (const char* name : {"example.xml", "faults.xml", "skips.xml"})
        for (const bool debug : {false, true})
            for (const bool server : {false, true}) {
                SCOPED_TRACE(std::string(name) + (debug ? " debug" : "") + (server ? " server" : ""));
                debugMode = debug;
                serverMode = server;
                const RibbonModel direct = read(fixtureText(name));
                const int after = nextControlId;

                // Set back to the value before the direct reading, so the second reading must end
                // with the same ids if it numbers its controls in the same order.
                nextControlId = base;
                debugMode = !debug; // the reading goes by its settings alone
                serverMode = !server;
                RibbonReadSettings settings;
                settings.debug = debug;
                settings.server = server;
                int count = 0;
                // With a counter of its own the reading does not touch nextControlId; it leaves in
                // count how many controls it numbered.
                settings.numbered = &count;
                RibbonModel numbered = readRibbon(findInterfaceUi(doc.GetRoot()), settings);
                EXPECT_EQ(nextControlId, base); // no id taken yet
                // Turns the reading's own numbers into real ids and moves the shared counter on by
                // count, which has to reach the value the direct reading left.
                numberControls(numbered, count);
                EXPECT_EQ(nextControlId, after);

                EXPECT_EQ(numbered.commands, direct.commands);
                EXPECT_EQ(numbered.messages, direct.messages);
                // Sizes are asserted at each level before the indices are used, so models of
                // different shape end the test instead of reading past the end of a vector.
                ASSERT_EQ(numbered.pages.size(), direct.pages.size());
                for (size_t p = 0; p < direct.pages.size(); ++p) {
                    ASSERT_EQ(numbered.pages[p].panels.size(), direct.pages[p].panels.size());
                    for (size_t q = 0; q < direct.pages[p].panels.size(); ++q) {
                        const RibbonPanelModel& a = numbered.pages[p].panels[q];
                        const RibbonPanelModel& b = direct.pages[p].panels[q];
                        EXPECT_EQ(a.id, b.id);
                        ASSERT_EQ(a.buttons.size(), b.buttons.size());
                        for (size_t i = 0; i < b.buttons.size(); ++i) {
                            EXPECT_EQ(a.buttons[i].id, b.buttons[i].id);
                            ASSERT_EQ(a.buttons[i].children.size(), b.buttons[i].children.size());
                            for (size_t c = 0; c < b.buttons[i].children.size(); ++c)
                                EXPECT_EQ(a.buttons[i].children[c].id, b.buttons[i].children[c].id);
                        }
                    }
                }
            }
}

} // namespace
