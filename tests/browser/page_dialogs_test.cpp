// What a page asks the user goes through the shell's own dialogs, titled for
// the application, and the answer reaches the page; closing asks the page,
// whose leave-page question says whether it may close.
// The dialogs are replaced by a function that records and answers them.

#include "browser_environment.h"
#include "globals.h"
#include "origins.h"
#include "page_close_events.h"
#include "page_dialogs.h"

#include <wx/frame.h>

namespace mgx::test {
namespace {

struct Asked {
    wxString title;
    engine::ScriptDialogKind kind;
    wxString message;
    wxString defaultText;
    wxWindow* parent;
};

class PageDialogs : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        savedName = appName;
        appName = wxString::FromUTF8("MGX Démo");
        setPageDialogFunction([this](wxWindow* parent, const wxString& title, const engine::ScriptDialogRequest& r) {
            asked.push_back({title, r.kind, r.message, r.defaultText, parent});
            return answer;
        });
    }
    void TearDown() override
    {
        setPageDialogFunction({});
        appName = savedName;
        WebViewTest::TearDown();
    }

    // Types into the page's field as the user does: a click, then keys. No
    // window manager gives the window the keyboard: xdotool does.
    void typeIntoField(const std::string& text)
    {
        const wxPoint at = view->GetScreenPosition() + wxPoint(100, 30);
        runCommand("xdotool search --name '^browser test$' windowfocus --sync");
        runCommand("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
        // The keys go to the field once the click has put the caret there.
        ASSERT_TRUE(pumpUntil([&] { return evaluate(view, "document.activeElement.id") == "field"; }));
        runCommand("xdotool type --delay 30 " + text);
    }

    wxString savedName;
    std::vector<Asked> asked;
    PageDialogAnswer answer;
};

TEST_F(PageDialogs, AlertConfirmAndPromptAreTheShellsAndAnswerThePage)
{
    using engine::ScriptDialogKind;
    ASSERT_TRUE(load("/a.html"));
    const struct {
        const char* script;
        PageDialogAnswer answer;
        const char* result;
        ScriptDialogKind kind;
        const char* message;
        const char* defaultText;
    } cases[] = {
        {"String(alert('Facture enregistrée'))", {true, ""}, "undefined", ScriptDialogKind::Alert,
         "Facture enregistrée", ""},
        {"String(confirm('Supprimer ?'))", {true, ""}, "true", ScriptDialogKind::Confirm, "Supprimer ?", ""},
        {"String(confirm('Supprimer ?'))", {false, ""}, "false", ScriptDialogKind::Confirm, "Supprimer ?", ""},
        {"String(prompt('Nom ?', 'Dupont'))", {true, "Martin"}, "Martin", ScriptDialogKind::Prompt, "Nom ?",
         "Dupont"},
        // Cancel: prompt() returns null, whatever the field held.
        {"String(prompt('Nom ?', 'Dupont'))", {false, "Martin"}, "null", ScriptDialogKind::Prompt, "Nom ?", "Dupont"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        asked.clear();
        events->clear();
        answer = c.answer;
        EXPECT_EQ(evaluate(view, wxString::FromUTF8(c.script)), wxString::FromUTF8(c.result));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, c.kind);
        EXPECT_EQ(asked[0].title, wxString::FromUTF8("MGX Démo"));
        EXPECT_EQ(asked[0].message, wxString::FromUTF8(c.message));
        EXPECT_EQ(asked[0].defaultText, wxString::FromUTF8(c.defaultText));
        EXPECT_EQ(asked[0].parent, frame);
        // Its tab is told to come to the front first.
        EXPECT_EQ(events->count(EVT_PAGE_ASKS), 1);
    }

    // Another site's page (one the descriptor lists, so that it shows in
    // the tab): its host follows the name.
    wxString other = url("/a.html");
    other.Replace("127.0.0.1", "localhost");
    ASSERT_TRUE(trustedOrigins.setListed(originOf(other).text()).empty());
    const bool loaded = loadAndWait(view, *events, other);
    trustedOrigins.setListed(wxString());
    ASSERT_TRUE(loaded);
    asked.clear();
    answer = {true, ""};
    EXPECT_EQ(evaluate(view, "String(alert('x'))"), "undefined");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, wxString::FromUTF8("MGX Démo – localhost"));
}

TEST_F(PageDialogs, ClosingAsksThePageAndHearsItsAnswer)
{
    // Nothing unsaved: the page's handler asks nothing, and it agrees at once.
    ASSERT_TRUE(load("/unsaved.html"));
    ASSERT_TRUE(view->TryClose());
    ASSERT_TRUE(pumpUntil([&] { return events->count(EVT_PAGE_MAY_CLOSE) == 1; }));
    EXPECT_TRUE(asked.empty());

    ASSERT_NO_FATAL_FAILURE(typeIntoField("abc"));
    ASSERT_TRUE(pumpUntil([&] { return evaluate(view, "document.getElementById('field').value") == "abc"; }));

    // The user stays: the page says so, and goes on with what was typed.
    events->clear();
    answer = {false, ""};
    ASSERT_TRUE(view->TryClose());
    ASSERT_TRUE(pumpUntil([&] { return events->count(EVT_PAGE_STAYS) == 1; }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, engine::ScriptDialogKind::LeavePage);
    EXPECT_EQ(asked[0].title, wxString::FromUTF8("MGX Démo"));
    EXPECT_EQ(events->count(EVT_PAGE_ASKS), 1);
    pumpFor(300);
    EXPECT_EQ(events->count(EVT_PAGE_MAY_CLOSE), 0);
    EXPECT_EQ(evaluate(view, "document.getElementById('field').value"), "abc");

    // The same question before a reload: staying keeps the page, and is no
    // refused close.
    events->clear();
    view->Reload();
    ASSERT_TRUE(pumpUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked[1].kind, engine::ScriptDialogKind::LeavePage);
    pumpFor(500);
    EXPECT_EQ(events->count(EVT_PAGE_STAYS), 0);
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_LOADED), 0);
    EXPECT_EQ(evaluate(view, "document.getElementById('field').value"), "abc");

    // The user leaves: the page may close.
    answer = {true, ""};
    ASSERT_TRUE(view->TryClose());
    ASSERT_TRUE(pumpUntil([&] { return events->count(EVT_PAGE_MAY_CLOSE) == 1; }));
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(events->count(EVT_PAGE_STAYS), 0);
}

} // namespace
} // namespace mgx::test
