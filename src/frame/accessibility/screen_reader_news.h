#pragma once
// The shell's own news told to screen readers without moving the keyboard:
// a download that ended, the number of matches of a search. Politely: the
// words wait for what the reader is saying, and the same words are not said
// twice in a row (news_filter.h).
//
// ATK 2.50 and later carry the words in a polite "notification" event; older
// ones (and the screen readers of their time, which know no such event)
// are told by a notification object of the window that shows with the words
// as its name, which they read as it appears.

#include <wx/string.h>
#include <wx/timer.h>

#include <memory>

class wxWindow;

namespace mgx {

class NewsFilter;

// Tells the words now, once, as news of the window's top-level window.
void tellScreenReaders(wxWindow* window, const wxString& words);

// News that is told only once things are quiet: each call replaces the
// words waiting and starts the pause again (typing in a search field: the
// count is said when the typing stops).
class NewsAfterPause {
public:
    explicit NewsAfterPause(wxWindow* window, int pauseMs = 700);
    ~NewsAfterPause();

    void tell(const wxString& words);
    // The words waiting are dropped.
    void cancel();

private:
    wxWindow* window_;
    int pauseMs_;
    wxTimer timer_;
    wxString waiting_;
    std::unique_ptr<NewsFilter> filter_;
};

} // namespace mgx
