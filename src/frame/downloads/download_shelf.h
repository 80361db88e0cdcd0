#pragma once
// The downloads bar below the page, never over it: shown from the first
// download to the user's folders of the run. It tells the latest one's
// name, how much has come of how much and the time left, with its actions
// (cancel while it runs; open the file or show it in its folder once done;
// why it failed); its "Téléchargements" button lists every download of the
// run with the same actions. The list is the window-less DownloadList.

#include <wx/panel.h>
#include <wx/timer.h>

#include <set>

class wxButton;
class wxSizer;
class wxStaticText;

namespace mgx {

class DownloadList;

class DownloadShelf : public wxPanel {
public:
    // Adds itself to sizer, hidden.
    DownloadShelf(wxWindow* parent, wxSizer* sizer, DownloadList& list);
    ~DownloadShelf() override;

    // Whether the window may close: with downloads running the user is
    // asked (canAsk), and those downloads are cancelled when the user goes.
    bool mayClose(bool canAsk);

private:
    void changed(int id);
    void showLatest();
    void showList();
    void showBar(bool shown);

    DownloadList& list_;
    int token_ = 0;
    int shownId_ = 0;          // the download the bar tells of
    wxStaticText* name_ = nullptr;
    wxStaticText* status_ = nullptr;
    wxButton* cancel_ = nullptr;
    wxButton* open_ = nullptr;
    wxButton* folder_ = nullptr;
    wxButton* all_ = nullptr;
    std::set<int> toldEnded_;  // the downloads whose end screen readers were told
    wxTimer tick_;             // the time left counts down between updates
};

} // namespace mgx
