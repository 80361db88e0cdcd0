#include "page_find.h"

#include "find_bar.h"
#include "tabs.h"
#include "webview_chromium3.h"

#include <wx/aui/auibook.h>
#include <wx/sizer.h>

namespace mgx {

namespace {

wxWebViewChromium* chromiumAt(const Tabs& tabs, int index)
{
    return wxDynamicCast(tabs.webViewAt(index), wxWebViewChromium);
}

int selection(const Tabs& tabs)
{
    return tabs.notebook()->GetSelection();
}

} // namespace

PageFind::PageFind(wxWindow* panel, wxSizer* sizer, const Tabs& tabs, std::function<void()> closed)
    : panel_(panel), sizer_(sizer), tabs_(tabs), closed_(std::move(closed))
{
}

bool PageFind::shown() const
{
    return bar_ && bar_->IsShown();
}

void PageFind::show()
{
    const bool wasShown = shown();
    if (!bar_) {
        bar_ = new FindBar(
            panel_, [this](const wxString& text, bool forward) { find(text, forward); }, [this] { close(); });
        sizer_->Add(bar_, 0, wxEXPAND);
    }
    if (!wasShown) {
        bar_->Show();
        panel_->Layout();
        // The page may still hold a search of its own from before.
        if (auto* view = chromiumAt(tabs_, selection(tabs_)))
            view->StopFinding();
        bar_->searchAgain();
    }
    bar_->focusField();
}

void PageFind::close()
{
    if (!shown())
        return;
    if (auto* view = chromiumAt(tabs_, selection(tabs_)))
        view->StopFinding();
    bar_->Hide();
    panel_->Layout();
    // Back to the page, where the keys go on working.
    closed_();
}

void PageFind::find(const wxString& text, bool forward)
{
    if (auto* view = chromiumAt(tabs_, selection(tabs_)))
        view->FindInPage(text, forward);
    else if (bar_)
        bar_->showMatches(0);
}

void PageFind::selectionChanged(int oldSelection)
{
    if (!shown())
        return;
    if (auto* old = chromiumAt(tabs_, oldSelection))
        old->StopFinding();
    if (auto* view = chromiumAt(tabs_, selection(tabs_)))
        view->StopFinding();
    bar_->searchAgain();
}

void PageFind::pageLoaded(const wxObject* loaded)
{
    if (!shown())
        return;
    auto* view = chromiumAt(tabs_, selection(tabs_));
    if (!view || view != loaded)
        return;
    view->StopFinding();
    bar_->searchAgain();
}

void PageFind::findAgain(bool forward)
{
    if (!shown()) {
        show();
        return;
    }
    bar_->findNext(forward);
}

void PageFind::showResult(const wxObject* view, int matches)
{
    if (shown() && view == tabs_.currentWebView())
        bar_->showMatches(matches);
}

} // namespace mgx
