#pragma once
// The find bar below the tabs (Ctrl+F): typing searches the current page as
// the text changes, Enter and F3 go to the next match, Shift+Enter and
// Shift+F3 to the previous one, Escape closes the bar. It shows how many
// matches the page has (screen readers are told once the typing stops),
// and turns its field red when there is none. The
// searching itself is its owner's: the bar only says what to look for.

#include <wx/panel.h>

#include <functional>
#include <memory>

class wxStaticText;
class wxTextCtrl;

namespace mgx {

class NewsAfterPause;

// "Aucun résultat", "1 résultat", "N résultats", through translate.
wxString matchCountText(int matches);

class FindBar : public wxPanel {
public:
    // search(text, forward) looks for text (a new text starts a new search);
    // close() hides the bar and ends the search.
    FindBar(wxWindow* parent, std::function<void(const wxString&, bool)> search, std::function<void()> close);
    ~FindBar() override;

    wxString text() const;
    wxTextCtrl* field() const { return field_; }
    // Puts the focus in the field, its text selected.
    void focusField();
    // Searches the text again from the start (another page, a new tab).
    void searchAgain();
    // Goes to the next or previous match of the text.
    void findNext(bool forward);
    // The number of matches the page reported for the text.
    void showMatches(int matches);
    wxString matchesShown() const;

private:
    void onText(wxCommandEvent& event);
    void onKey(wxKeyEvent& event);
    void showCount(const wxString& text, bool nothingFound);

    std::function<void(const wxString&, bool)> search_;
    std::function<void()> close_;
    wxTextCtrl* field_ = nullptr;
    wxStaticText* count_ = nullptr;
    // The count, told to screen readers once typing stops, once a count.
    std::unique_ptr<NewsAfterPause> countNews_;
};

} // namespace mgx
