#pragma once
// Every way a tab closes goes through here, and asks its page first
// (ClosingQueue): Ctrl+W and "close all tabs", the tab's close button, the
// one at the end of the tab row and a middle click (the notebook's own
// closing is held back and asked for instead), the page's own
// window.close(), and closing the window. The page that asks its user
// something has its tab brought to the front.

#include "closing_queue.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>

class wxAuiNotebook;
class wxObject;
class wxAuiNotebookEvent;
class wxCommandEvent;
class wxWindow;

namespace mgx {

class TabClosing : private ClosingQueue::Owner {
public:
    // tabsClosed: told after tabs were closed.
    TabClosing(wxAuiNotebook& notebook, std::function<void()> tabsClosed);
    ~TabClosing() override;
    TabClosing(const TabClosing&) = delete;
    TabClosing& operator=(const TabClosing&) = delete;

    void closeCurrentTab();
    void closeAllTabs();
    // close runs once every page has agreed, which may be at once; stays
    // when a page's user stays instead.
    void closeWindow(std::function<void()> close, std::function<void()> stays = nullptr);

private:
    // ClosingQueue::Owner
    ClosingQueue::Tab currentTab() const override;
    std::vector<ClosingQueue::Tab> allTabs() const override;
    bool ask(ClosingQueue::Tab tab) override;
    void closeTabs(const std::vector<ClosingQueue::Tab>& tabs) override;
    void closeWindow() override;
    void windowStays() override;

    // The notebook's page at that key, if it still has one.
    wxWindow* pageOf(ClosingQueue::Tab tab) const;

    // The tab of a view's event.
    static ClosingQueue::Tab tabOf(wxObject* eventObject);

    void onPageClose(wxAuiNotebookEvent& event);
    void onMayClose(wxCommandEvent& event);
    void onStays(wxCommandEvent& event);
    void onAsks(wxCommandEvent& event);
    void onNoAnswer(wxTimerEvent& event);

    wxAuiNotebook& notebook_;
    wxWeakRef<wxAuiNotebook> notebookAlive_;
    std::function<void()> tabsClosed_;
    std::function<void()> closeWindow_;
    std::function<void()> windowStays_;
    ClosingQueue queue_;
    wxTimer noAnswer_;
};

} // namespace mgx
