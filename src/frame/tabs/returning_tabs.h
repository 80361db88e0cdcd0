#pragma once
// Tabs that come back: a closed tab reopened with its history (Ctrl+Shift+T,
// newest first), and the tabs of a run that ended without the user closing
// the window, opened again at the next start with the one that was selected.
// While the window is open, its tabs are kept in the file of
// tab_session_file.h at each change; the window's normal close removes it.
// A tab comes back by loading the page it showed; its back and forward
// entries are its history again. Only pages a tab may show (the server's and
// the sites app.xml lists) come back.

#include "closed_tabs.h"
#include "saved_tab.h"

#include <wx/string.h>

#include <optional>

class wxAuiNotebook;
class wxWindow;

namespace mgx {

class TabsHost;

class ReturningTabs {
public:
    ReturningTabs(wxAuiNotebook& notebook, TabsHost& host);
    ReturningTabs(const ReturningTabs&) = delete;
    ReturningTabs& operator=(const ReturningTabs&) = delete;

    // A page of the notebook is about to be thrown away: it is kept to reopen.
    void pageGoing(wxWindow* page);
    // Opens the newest closed tab that has a page left to show, selected;
    // false when there is none.
    bool reopenClosedTab();
    // How many closed tabs are kept to reopen (at most ClosedTabs' capacity).
    size_t closedTabs() const { return closed_.size(); }

    // Opens tabs after those there are, selecting tabs.selected; false when
    // none was opened.
    bool restore(const SavedTabs& tabs);

    // From now on the tabs are kept in the file at path, written now and
    // after each change.
    void keepIn(const wxString& path);
    // The tabs, a selection or a tab's page changed: written once the
    // events of the moment have been handled.
    void changed();
    // The window closes as the user chose: the file goes, and nothing is
    // written any more.
    void endNormally();

    // The notebook's tabs as they would be kept, in their order.
    SavedTabs current() const;

private:
    bool openTab(const SavedTab& tab, bool select);
    void write();

    wxAuiNotebook& notebook_;
    TabsHost& host_;
    ClosedTabs closed_;
    wxString path_;
    bool writePending_ = false;
    bool ended_ = false;
    bool writeFailureTold_ = false;
};

// The tabs an unfinished run left in the file at path, only the pages this
// installation's tabs may show; null when there are none. A damaged file is
// said once (E4630) and set aside; the start goes on as without one.
std::optional<SavedTabs> unfinishedRunTabs(const wxString& path);

} // namespace mgx
