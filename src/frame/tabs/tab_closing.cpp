#include "tab_closing.h"

#include "page_close_events.h"
#include "page_dialogs.h"
#include "webview_chromium3.h"

#include <wx/aui/auibook.h>

#include <utility>

namespace mgx {

namespace {

// The engine takes a page that does not answer within moments as agreeing;
// should no answer come at all, the tab is not held for ever.
constexpr int noAnswerMs = 5000;

} // namespace

TabClosing::TabClosing(wxAuiNotebook& notebook, std::function<void()> tabsClosed)
    : notebook_(notebook), notebookAlive_(&notebook), tabsClosed_(std::move(tabsClosed)), queue_(*this),
      noAnswer_(&notebook)
{
    notebook_.Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &TabClosing::onPageClose, this);
    notebook_.Bind(EVT_PAGE_MAY_CLOSE, &TabClosing::onMayClose, this);
    notebook_.Bind(EVT_PAGE_STAYS, &TabClosing::onStays, this);
    notebook_.Bind(EVT_PAGE_ASKS, &TabClosing::onAsks, this);
    notebook_.Bind(wxEVT_TIMER, &TabClosing::onNoAnswer, this, noAnswer_.GetId());
}

TabClosing::~TabClosing()
{
    noAnswer_.Stop();
    if (!notebookAlive_)
        return;
    notebook_.Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &TabClosing::onPageClose, this);
    notebook_.Unbind(EVT_PAGE_MAY_CLOSE, &TabClosing::onMayClose, this);
    notebook_.Unbind(EVT_PAGE_STAYS, &TabClosing::onStays, this);
    notebook_.Unbind(EVT_PAGE_ASKS, &TabClosing::onAsks, this);
    notebook_.Unbind(wxEVT_TIMER, &TabClosing::onNoAnswer, this, noAnswer_.GetId());
}

ClosingQueue::Tab TabClosing::tabOf(wxObject* eventObject)
{
    return wxDynamicCast(eventObject, wxWindow);
}

void TabClosing::closeCurrentTab()
{
    queue_.closeTab(nullptr);
}

void TabClosing::closeAllTabs()
{
    queue_.closeAllTabs();
}

void TabClosing::closeWindow(std::function<void()> close, std::function<void()> stays)
{
    closeWindow_ = std::move(close);
    // Alt+F4 while the session's end is asking keeps the session's answer.
    if (stays)
        windowStays_ = [before = std::move(windowStays_), stays = std::move(stays)] {
            if (before)
                before();
            stays();
        };
    queue_.closeWindow();
}

ClosingQueue::Tab TabClosing::currentTab() const
{
    return notebook_.GetCurrentPage();
}

std::vector<ClosingQueue::Tab> TabClosing::allTabs() const
{
    std::vector<ClosingQueue::Tab> tabs;
    for (size_t i = 0; i < notebook_.GetPageCount(); ++i)
        tabs.push_back(notebook_.GetPage(i));
    return tabs;
}

wxWindow* TabClosing::pageOf(ClosingQueue::Tab tab) const
{
    // Compared, never followed: the key may name a window that has gone.
    for (size_t i = 0; i < notebook_.GetPageCount(); ++i)
        if (notebook_.GetPage(i) == tab)
            return notebook_.GetPage(i);
    return nullptr;
}

bool TabClosing::ask(ClosingQueue::Tab tab)
{
    auto* view = wxDynamicCast(pageOf(tab), wxWebViewChromium);
    if (!view || !view->TryClose())
        return false;
    noAnswer_.StartOnce(noAnswerMs);
    return true;
}

void TabClosing::closeTabs(const std::vector<ClosingQueue::Tab>& tabs)
{
    bool closed = false;
    for (ClosingQueue::Tab tab : tabs)
        if (wxWindow* page = pageOf(tab)) {
            notebook_.DeletePage(notebook_.GetPageIndex(page));
            closed = true;
        }
    if (closed && tabsClosed_)
        tabsClosed_();
}

void TabClosing::closeWindow()
{
    windowStays_ = nullptr;
    if (closeWindow_)
        std::exchange(closeWindow_, nullptr)();
}

void TabClosing::windowStays()
{
    closeWindow_ = nullptr;
    if (windowStays_)
        std::exchange(windowStays_, nullptr)();
}

// The close buttons and the middle click: the page is asked first, and its
// tab goes when it agrees.
void TabClosing::onPageClose(wxAuiNotebookEvent& event)
{
    event.Veto();
    const int index = event.GetSelection();
    if (index >= 0 && static_cast<size_t>(index) < notebook_.GetPageCount())
        queue_.closeTab(notebook_.GetPage(static_cast<size_t>(index)));
}

void TabClosing::onMayClose(wxCommandEvent& event)
{
    const ClosingQueue::Tab tab = tabOf(event.GetEventObject());
    if (tab && tab == queue_.asking())
        noAnswer_.Stop();
    queue_.agreed(tab);
}

void TabClosing::onStays(wxCommandEvent& event)
{
    const ClosingQueue::Tab tab = tabOf(event.GetEventObject());
    if (tab && tab == queue_.asking())
        noAnswer_.Stop();
    queue_.refused(tab);
}

// The user is to see the page that asks.
void TabClosing::onAsks(wxCommandEvent& event)
{
    const ClosingQueue::Tab tab = tabOf(event.GetEventObject());
    if (tab && tab == queue_.asking())
        noAnswer_.Stop();
    wxWindow* page = pageOf(tab);
    if (!page)
        return;
    const int index = notebook_.GetPageIndex(page);
    if (index != notebook_.GetSelection())
        notebook_.SetSelection(static_cast<size_t>(index));
}

void TabClosing::onNoAnswer(wxTimerEvent&)
{
    if (!queue_.asking())
        return;
    // Another page's question is on screen: this one waits its turn.
    if (pageDialogShown()) {
        noAnswer_.StartOnce(noAnswerMs);
        return;
    }
    queue_.agreed(queue_.asking());
}

} // namespace mgx
