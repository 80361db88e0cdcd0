// What a page's script asks the user (alert, confirm, prompt) and the
// leave-page question of its beforeunload handler: put to the client that
// shows the browser, which answers now or later. The page waits meanwhile.

#include "engine_private.h"

#include <utility>

namespace mgx::engine::detail {

namespace {

ScriptDialogKind kindOf(WebKitScriptDialogType type)
{
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        return ScriptDialogKind::Alert;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return ScriptDialogKind::Confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return ScriptDialogKind::Prompt;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        break;
    }
    return ScriptDialogKind::LeavePage;
}

// Holds the engine's dialog until the client answers (the engine's way of
// answering later: a reference, then webkit_script_dialog_close).
class ScriptDialogAnswer : public ScriptDialogCallback {
public:
    ScriptDialogAnswer(WebKitScriptDialog* dialog, BrowserRef browser, ScriptDialogKind kind)
        : dialog_(webkit_script_dialog_ref(dialog)), browser_(std::move(browser)), kind_(kind)
    {
    }
    ~ScriptDialogAnswer() override
    {
        if (dialog_)
            Answer(false, wxString());
    }

    void Answer(bool ok, const wxString& text) override
    {
        if (!dialog_)
            return;
        WebKitScriptDialog* dialog = std::exchange(dialog_, nullptr);
        switch (kind_) {
        case ScriptDialogKind::Alert:
            break;
        case ScriptDialogKind::Confirm:
        case ScriptDialogKind::LeavePage:
            // TRUE: OK, or leave the page.
            webkit_script_dialog_confirm_set_confirmed(dialog, ok ? TRUE : FALSE);
            break;
        case ScriptDialogKind::Prompt:
            // Null: prompt() returns null, as on Cancel.
            webkit_script_dialog_prompt_set_text(dialog, ok ? utf8(text).c_str() : nullptr);
            break;
        }
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
        if (kind_ == ScriptDialogKind::LeavePage && !ok)
            stayed();
    }

    // The client shows no dialog of its own: the engine's dialog answers.
    void release()
    {
        if (WebKitScriptDialog* dialog = std::exchange(dialog_, nullptr))
            webkit_script_dialog_unref(dialog);
    }

private:
    // A close the browser waited for is refused; a navigation the question
    // was about is simply not made.
    void stayed()
    {
        if (browser_->IsClosed())
            return;
        Link* link = linkOf(webView(*browser_));
        if (!link || !link->closeAsked)
            return;
        link->closeAsked = false;
        if (ClientRef client = BrowserAccess::showing(*browser_))
            client->OnCloseRefused(browser_);
    }

    WebKitScriptDialog* dialog_;
    BrowserRef browser_;
    ScriptDialogKind kind_;
};

gboolean onScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data)
{
    BrowserRef browser = static_cast<Link*>(data)->browser;
    ScriptDialogRequest request;
    request.kind = kindOf(webkit_script_dialog_get_dialog_type(dialog));
    request.message = fromUtf8(webkit_script_dialog_get_message(dialog));
    if (request.kind == ScriptDialogKind::Prompt)
        request.defaultText = fromUtf8(webkit_script_dialog_prompt_get_default_text(dialog));
    request.url = fromUtf8(webkit_web_view_get_uri(view));
    auto answer = std::make_shared<ScriptDialogAnswer>(dialog, browser, request.kind);
    if (BrowserAccess::showing(*browser)->OnScriptDialog(browser, request, answer))
        return TRUE;
    answer->release();
    return FALSE;
}

} // namespace

void connectScriptDialogs(WebKitWebView* view, Link* link)
{
    g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), link);
}

} // namespace mgx::engine::detail
