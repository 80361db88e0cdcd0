// The browser's operations on its web view: loads, scripts, editing, zoom.
// Finding and printing have files of their own.

#include "engine_private.h"

namespace mgx::engine {

using namespace detail;

Browser::~Browser()
{
    if (widget_)
        g_object_unref(widget_);
}

bool Browser::IsLoading() const
{
    return widget_ && webkit_web_view_is_loading(webView(*this));
}

wxString Browser::GetURL() const
{
    // The view has no address before its first load; fromUtf8 turns that null into "".
    return widget_ ? fromUtf8(webkit_web_view_get_uri(webView(*this))) : wxString();
}

wxString Browser::GetMainFrameName() const
{
    // WebKit does not tell a main frame's window name; Chromium's is "" too
    // unless a script sets it.
    return wxString();
}

namespace {

// A new load takes back a stop that waits for the previous load's start.
void newLoad(WebKitWebView* view)
{
    // StopLoad before page A has started, then LoadURL of B: with the flag left set, the stop
    // meant for A would hit B.
    if (Link* link = linkOf(view))
        link->stopWhenStarted = false;
}

} // namespace

void Browser::TryClose()
{
    if (!widget_)
        return;
    WebKitWebView* view = webView(*this);
    // Set before the call below, since a handler of "close" may run before that call returns and
    // must find the flag already set.
    if (Link* link = linkOf(view))
        link->closeAsked = true;
    // A view without a web process emits "close" from inside this call.
    webkit_web_view_try_close(view);
}

void Browser::LoadURL(const wxString& url)
{
    if (widget_ && !url.empty()) {
        newLoad(webView(*this));
        webkit_web_view_load_uri(webView(*this), utf8(url).c_str());
    }
}

void Browser::LoadString(const wxString& html, const wxString& baseUrl)
{
    if (widget_ && !html.empty() && !baseUrl.empty()) {
        newLoad(webView(*this));
        webkit_web_view_load_html(webView(*this), utf8(html).c_str(), utf8(baseUrl).c_str());
    }
}

void Browser::Reload()
{
    if (widget_) {
        newLoad(webView(*this));
        webkit_web_view_reload(webView(*this));
    }
}

void Browser::ReloadIgnoreCache()
{
    if (widget_) {
        newLoad(webView(*this));
        webkit_web_view_reload_bypass_cache(webView(*this));
    }
}

void Browser::StopLoad()
{
    if (!widget_)
        return;
    WebKitWebView* view = webView(*this);
    Link* link = linkOf(view);
    // A load that was asked for but has not started is only marked here, to be stopped at its
    // start. One that has started, or a view without a link, goes straight to the engine's stop.
    if (link && webkit_web_view_is_loading(view) && !link->loadStarted) {
        link->stopWhenStarted = true;
        return;
    }
    webkit_web_view_stop_loading(view);
}

void Browser::ShowPlaceholder(const wxString& html, const wxString& url)
{
    if (!widget_ || html.empty())
        return;
    WebKitWebView* view = webView(*this);
    Link* link = linkOf(view);
    // Without an address the placeholder stands at about:blank, and a reload then leads there.
    const std::string address = url.empty() ? std::string("about:blank") : utf8(url);
    // Loaded as the error page of a failed load is: a load of its own that
    // raises nothing, and a reload that brings back the address.
    link->errorPage = Link::ErrorPage::Requested;
    // The mark and the address are in place before the load is asked for, so whatever handles its
    // events can tell it from an ordinary load.
    link->errorPageUri = address;
    newLoad(view);
    webkit_web_view_load_alternate_html(view, utf8(html).c_str(), address.c_str(), nullptr);
}

void Browser::ExecuteJavaScript(const wxString& code)
{
    // The length -1 means the script ends at its null byte. With no callback, an exception in the
    // script goes unnoticed by the caller.
    if (widget_ && !code.empty())
        webkit_web_view_evaluate_javascript(webView(*this), utf8(code).c_str(), -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
}

void Browser::EvaluateJavaScript(const wxString& code, ScriptCallback done)
{
    // Here done runs before this method returns, with false and no message; otherwise it runs
    // later, from onScriptResult. A caller must cope with both.
    if (!widget_ || code.empty()) {
        if (done)
            done(false, wxString());
        return;
    }
    // onScriptResult owns the copy made here and deletes it. The null world name runs the script
    // among the page's own globals.
    webkit_web_view_evaluate_javascript(webView(*this), utf8(code).c_str(), -1, nullptr, nullptr, nullptr,
                                        onScriptResult, new ScriptCallback(std::move(done)));
}

void Browser::GetSource(StringVisitorRef visitor)
{
    if (!widget_ || !visitor)
        return;
    // There is no main resource until a page has loaded; the visitor is then never called.
    WebKitWebResource* resource = webkit_web_view_get_main_resource(webView(*this));
    if (resource)
        webkit_web_resource_get_data(resource, nullptr, onSourceData, new StringVisitorRef(std::move(visitor)));
}

void Browser::GetText(StringVisitorRef visitor)
{
    if (!widget_ || !visitor)
        return;
    // Runs in a script world apart from the page's, so globals the page has redefined do not
    // affect it. A document without a body gives "" instead of an exception.
    webkit_web_view_evaluate_javascript(webView(*this), "document.body ? document.body.innerText : ''", -1,
        scriptWorld, nullptr, nullptr, onScriptResult,
        new ScriptCallback([visitor](bool ok, const wxString& text) {
            // A failed script is dropped silently, so a caller cannot count on Visit being called.
            if (ok)
                visitor->Visit(text);
        }));
}

// This and the five editing commands below are sent without asking whether the page can carry them
// out, and nothing reports the outcome.
void Browser::Undo()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_UNDO);
}

void Browser::Redo()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_REDO);
}

void Browser::Cut()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_CUT);
}

void Browser::Copy()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_COPY);
}

void Browser::Paste()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_PASTE);
}

void Browser::SelectAll()
{
    if (widget_)
        webkit_web_view_execute_editing_command(webView(*this), WEBKIT_EDITING_COMMAND_SELECT_ALL);
}

void Browser::SetZoomFactor(double factor)
{
    // The factor is passed on unchecked: 1.5 shows the page at 150%.
    if (widget_)
        webkit_web_view_set_zoom_level(webView(*this), factor);
}

double Browser::GetZoomFactor() const
{
    // A closed browser reports the normal size, not 0, so a caller may still multiply or divide by
    // the result.
    return widget_ ? webkit_web_view_get_zoom_level(webView(*this)) : 1.0;
}
} // namespace mgx::engine
