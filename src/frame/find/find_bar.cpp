#include "find_bar.h"

#include "screen_reader_news.h"
#include "theme_colours.h"
#include "translations.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace mgx {

wxString matchCountText(int matches)
{
    if (matches <= 0)
        return translate(L"Aucun résultat");
    if (matches == 1)
        return translate(L"1 résultat");
    // Replaced, not formatted: a translation is no format to trust.
    wxString text = translate(L"%d résultats");
    text.Replace("%d", wxString::Format("%d", matches));
    return text;
}

FindBar::FindBar(wxWindow* parent, std::function<void(const wxString&, bool)> search, std::function<void()> close)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "findBar"),
      search_(std::move(search)), close_(std::move(close)), countNews_(std::make_unique<NewsAfterPause>(this))
{
    // The bar's own texts are drawn on its fixed light blue in a fixed dark
    // colour, whatever the theme; the native controls keep the theme's pairs.
    const FindBarColours colours = findBarColours();
    SetBackgroundColour(colours.background);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, wxID_ANY, translate("Rechercher :"));
    label->SetForegroundColour(colours.label);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    field_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(240, -1), wxTE_PROCESS_ENTER,
                            wxDefaultValidator, "findText");
    row->Add(field_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* previous = new wxButton(this, wxID_ANY, translate(L"Précédent"));
    auto* next = new wxButton(this, wxID_ANY, translate("Suivant"));
    row->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    count_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "findCount");
    count_->SetForegroundColour(colours.label);
    row->Add(count_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
    auto* closeButton = new wxButton(this, wxID_ANY, wxString::FromUTF8("\xc3\x97"), wxDefaultPosition,
                                     wxDefaultSize, wxBU_EXACTFIT);
    closeButton->SetToolTip(translate("Fermer"));
    row->Add(closeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    SetSizer(row);

    // Handled here and not skipped: the main window runs every button's id
    // as a command.
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { findNext(false); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { findNext(true); });
    closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { close_(); });
    field_->Bind(wxEVT_TEXT, &FindBar::onText, this);
    field_->Bind(wxEVT_KEY_DOWN, &FindBar::onKey, this);
}

FindBar::~FindBar() = default;

wxString FindBar::text() const
{
    return field_->GetValue();
}

void FindBar::focusField()
{
    field_->SetFocus();
    field_->SelectAll();
}

void FindBar::searchAgain()
{
    showCount(wxString(), false);
    if (!text().empty())
        search_(text(), true);
}

void FindBar::findNext(bool forward)
{
    if (!text().empty())
        search_(text(), forward);
}

void FindBar::showMatches(int matches)
{
    if (text().empty()) {
        showCount(wxString(), false);
        countNews_->cancel();
    } else {
        showCount(matchCountText(matches), matches <= 0);
        countNews_->tell(matchCountText(matches));
    }
}

wxString FindBar::matchesShown() const
{
    return count_->GetLabel();
}

void FindBar::onText(wxCommandEvent& WXUNUSED(event))
{
    showCount(wxString(), false);
    // A new text: its count is news, even if the same number.
    countNews_->cancel();
    // An empty text ends the search.
    search_(text(), true);
}

void FindBar::onKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        close_();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Taken here, with its Shift: the field makes no text-enter event then.
        findNext(!event.ShiftDown());
        return;
    default:
        event.Skip();
    }
}

void FindBar::showCount(const wxString& text, bool nothingFound)
{
    count_->SetLabel(text);
    // The light red goes with a fixed dark text; otherwise the theme's pair.
    const FindBarColours colours = findBarColours();
    field_->SetBackgroundColour(nothingFound ? colours.nothingFoundBackground : wxNullColour);
    field_->SetForegroundColour(nothingFound ? colours.nothingFoundText : wxNullColour);
    field_->Refresh();
    Layout();
}

} // namespace mgx
