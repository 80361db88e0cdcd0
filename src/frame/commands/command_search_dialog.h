#pragma once
// The command search's window (Ctrl+K): a text field over a list of the
// commands that match, made of the toolkit's native widgets so that screen
// readers read both as they are. Typing filters; Up and Down choose (the
// keyboard focus goes into the list, and typing brings it back to the
// field); Enter or a double click picks; Escape closes. Screen readers are
// told how many match, and the row chosen, once typing stops.

#include "command_search.h"

#include <wx/dialog.h>

#include <memory>
#include <optional>
#include <vector>

class wxListBox;
class wxTextCtrl;

namespace mgx {

class NewsAfterPause;

class CommandSearchDialog : public wxDialog {
public:
    CommandSearchDialog(wxWindow* parent, std::vector<SearchEntry> entries, std::vector<wxString> recent);
    ~CommandSearchDialog() override;

    // The entry picked once the dialog ended with wxID_OK.
    std::optional<SearchEntry> picked() const { return picked_; }

    wxTextCtrl* field() const { return field_; }
    wxListBox* list() const { return list_; }
    // The entries the list shows, in order.
    const std::vector<size_t>& shown() const { return shown_; }

private:
    void filter();
    void pick();
    void moveSelection(int step);
    void onCharHook(wxKeyEvent& event);
    void onListChar(wxKeyEvent& event);

    std::vector<SearchEntry> entries_;
    std::vector<wxString> recent_;
    std::vector<size_t> shown_;
    std::optional<SearchEntry> picked_;
    wxTextCtrl* field_ = nullptr;
    wxListBox* list_ = nullptr;
    // The count of matches, told to screen readers once typing stops.
    std::unique_ptr<NewsAfterPause> matchesNews_;
};

} // namespace mgx
