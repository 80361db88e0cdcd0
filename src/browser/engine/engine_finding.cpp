// Finding text in a page, with WebKit's find controller. Its results reach
// the client through the view's signals (engine_view_signals.cpp).

#include "engine_private.h"

namespace mgx::engine {

namespace {

using detail::fromUtf8;
using detail::utf8;
using detail::webView;

// The next or previous match of the text already searched for (again), or a
// new search for text.
void search(WebKitFindController* finder, const std::string& text, bool again, bool forward, guint32 options)
{
    if (again) {
        if (forward)
            webkit_find_controller_search_next(finder);
        else
            webkit_find_controller_search_previous(finder);
        return;
    }
    if (!forward)
        options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
    webkit_find_controller_search(finder, text.c_str(), options, G_MAXUINT);
}

} // namespace

void Browser::Find(const wxString& text, bool forward, bool matchCase, bool findNext)
{
    if (!widget_ || text.empty())
        return;
    WebKitFindController* finder = webkit_web_view_get_find_controller(webView(*this));
    const bool again = findNext && fromUtf8(webkit_find_controller_get_search_text(finder)) == text;
    const guint32 options = matchCase ? WEBKIT_FIND_OPTIONS_NONE : WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE;
    search(finder, utf8(text), again, forward, options);
}

void Browser::FindInPage(const wxString& text, bool forward)
{
    if (!widget_)
        return;
    if (text.empty()) {
        StopFinding();
        return;
    }
    WebKitFindController* finder = webkit_web_view_get_find_controller(webView(*this));
    const bool again = text == findText_;
    findText_ = text;
    const std::string needle = utf8(text);
    const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    search(finder, needle, again, forward, options);
    if (!again)
        webkit_find_controller_count_matches(finder, needle.c_str(), options, G_MAXUINT);
}

void Browser::StopFinding()
{
    findText_.clear();
    if (widget_)
        webkit_find_controller_search_finish(webkit_web_view_get_find_controller(webView(*this)));
}

} // namespace mgx::engine
