/*
 * Runs the search window: each change of the text filters the entries again, refills the list and
 * selects its first row. The list holds only texts; row i stands for the entry whose index is at
 * place i of shown_, so both must change together. Keys pass through the dialog's hook first,
 * which handles Escape, Enter and the plain arrows and lets the others through. A pick stores a
 * copy of the entry before the modal loop ends, for the caller to read afterwards.
 */
#include "command_search_dialog.h"

#include "drawn_accessible.h"
#include "screen_reader_news.h"
#include "translations.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace mgx {

namespace {

wxString rowText(const SearchEntry& entry)
{
    const wxString place = entry.place();
    return place.empty() ? entry.label : entry.label + L"  \u2014  " + place;
}

} // namespace

CommandSearchDialog::CommandSearchDialog(wxWindow* parent, std::vector<SearchEntry> entries,
                                         std::vector<wxString> recent)
    : wxDialog(parent, wxID_ANY, translate("Rechercher une commande"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      entries_(std::move(entries)), recent_(std::move(recent)),
      matchesNews_(std::make_unique<NewsAfterPause>(this))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    field_ = new wxTextCtrl(this, wxID_ANY, wxString());
    field_->SetHint(translate(L"Tapez le nom d'une commande ou d'un onglet…"));
    setAccessibleName(field_, translate("Rechercher une commande"));
    column->Add(field_, 0, wxEXPAND | wxALL, 8);
    list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 320), 0, nullptr, wxLB_SINGLE);
    setAccessibleName(list_, translate("Commandes"));
    column->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(column);
    SetSize(FromDIP(wxSize(640, 420)));

    // Over the top of the window, as a browser's address bar shows its list.
    if (parent) {
        const wxRect area = parent->GetScreenRect();
        // Centred across the parent and a little below its top: 80 scaled pixels down, or an
        // eighth of the height on a low window. At normal scale a parent 480 high gives 60, one
        // 800 high gives 80.
        Move(area.x + (area.width - GetSize().x) / 2, area.y + std::min(FromDIP(80), area.height / 8));
    }

    field_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Filtering must come first: the message reads shown_, whose front is the row just
        // selected.
        filter();
        matchesNews_->tell(matchesSpoken(shown_.size(), shown_.empty() ? nullptr : &entries_[shown_.front()]));
    });
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { pick(); });
    list_->Bind(wxEVT_CHAR, &CommandSearchDialog::onListChar, this);
    Bind(wxEVT_CHAR_HOOK, &CommandSearchDialog::onCharHook, this);
    // Fills the list before anything is typed; the empty text puts the recent commands on top.
    filter();
    field_->SetFocus();
}

// Defined here because the unique_ptr needs the full NewsAfterPause type to delete it, and the
// header only declares the class.
CommandSearchDialog::~CommandSearchDialog() = default;

void CommandSearchDialog::filter()
{
    shown_ = searchEntries(entries_, field_->GetValue(), recent_);
    wxArrayString rows;
    rows.reserve(shown_.size());
    for (size_t index : shown_)
        rows.push_back(rowText(entries_[index]));
    // Frozen while refilled, so that the list is not drawn between losing its rows and getting the
    // selection.
    list_->Freeze();
    list_->Set(rows);
    if (!rows.empty())
        list_->SetSelection(0);
    list_->Thaw();
}

void CommandSearchDialog::pick()
{
    const int row = list_->GetSelection();
    // With no match there is no selection, so Enter leaves the dialog open.
    if (row == wxNOT_FOUND || static_cast<size_t>(row) >= shown_.size())
        return;
    picked_ = entries_[shown_[static_cast<size_t>(row)]];
    matchesNews_->cancel();
    EndModal(wxID_OK);
}

// Text typed in the list goes to the field (the list's own type-ahead
// search would take it otherwise).
void CommandSearchDialog::onListChar(wxKeyEvent& event)
{
    const wxChar typed = event.GetUnicodeKey();
    // Shortcuts and keys without a printable character stay with the list; Backspace is the
    // exception, as it edits the field. A key with no character at all reads as 0, so it falls
    // below the space too.
    if (event.ControlDown() || event.AltDown() || (typed != WXK_BACK && typed < ' ')) {
        event.Skip();
        return;
    }
    field_->SetFocus();
    // The caret goes to the end so that the typed character is added after the text already there.
    // Changing the field sends wxEVT_TEXT, which filters the list again.
    field_->SetInsertionPointEnd();
    if (typed == WXK_BACK) {
        const long end = field_->GetLastPosition();
        if (end > 0)
            field_->Remove(end - 1, end);
    } else {
        field_->WriteText(wxString(typed));
    }
}

void CommandSearchDialog::moveSelection(int step)
{
    const int count = static_cast<int>(list_->GetCount());
    if (count == 0)
        return;
    const int row = list_->GetSelection();
    // Stops at either end instead of going round: with 5 rows, Down on row 4 stays on 4. Without a
    // selection either direction chooses row 0.
    const int next = row == wxNOT_FOUND ? 0 : std::max(0, std::min(count - 1, row + step));
    list_->SetSelection(next);
    list_->EnsureVisible(next);
}

// Keys are seen here before either widget.
void CommandSearchDialog::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool inList = FindFocus() == list_;
    const bool plain = !event.HasAnyModifiers();
    if (key == WXK_ESCAPE) {
        matchesNews_->cancel();
        EndModal(wxID_CANCEL);
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        pick();
        return;
    }
    if (plain && (key == WXK_DOWN || key == WXK_UP)) {
        // The first row is already chosen while typing: Down goes on from it.
        if (!inList) {
            // Up in the field has no row above the first to go to, so the key is swallowed and the
            // focus stays.
            if (key == WXK_UP && list_->GetSelection() <= 0)
                return;
            moveSelection(key == WXK_DOWN ? 1 : -1);
            list_->SetFocus();
            return;
        }
        // Up on the first row leaves the list for the field, the way back from Down.
        if (key == WXK_UP && list_->GetSelection() <= 0) {
            field_->SetFocus();
            field_->SetInsertionPointEnd();
            return;
        }
        moveSelection(key == WXK_DOWN ? 1 : -1);
        return;
    }
    // Without Skip the widgets would get no keys: typing in the field and onListChar both depend
    // on it.
    event.Skip();
}

} // namespace mgx
