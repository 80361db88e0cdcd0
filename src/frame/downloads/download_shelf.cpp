/*
 * Draws one download of a DownloadList in a bar, with buttons for it and a menu of all the others
 * too. The list calls changed(), which chooses the download to tell of and may show the bar;
 * showLatest() then redraws from the list, as does a one-second timer while anything runs. The bar
 * holds just the id of the download shown and looks its entry up at each use. The list must
 * outlive the bar, whose destructor still calls it.
 */
#include "download_shelf.h"

#include "download_list.h"
#include "globals.h"
#include "screen_reader_news.h"
#include "show_in_folder.h"
#include "theme_colours.h"
#include "translations.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace mgx {

namespace {

wxString listLine(const DownloadList& list, const DownloadEntry& entry, const ProgressWords& words)
{
    return entry.name() + " \u2014 " + list.statusText(entry, words);
}

} // namespace

DownloadShelf::DownloadShelf(wxWindow* parent, wxSizer* sizer, DownloadList& list)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "downloadsBar"),
      list_(list)
{
    const FindBarColours colours = findBarColours();
    SetBackgroundColour(colours.background);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Of fixed widths: the buttons stay in place as the texts change.
    name_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(220, -1)),
                             wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE, "downloadName");
    name_->SetForegroundColour(colours.label);
    name_->SetFont(name_->GetFont().Bold());
    row->Add(name_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    status_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(300, -1)),
                               wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE, "downloadStatus");
    status_->SetForegroundColour(colours.label);
    row->Add(status_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 12);
    cancel_ = new wxButton(this, wxID_ANY, translate("Annuler"));
    open_ = new wxButton(this, wxID_ANY, translate("Ouvrir"));
    folder_ = new wxButton(this, wxID_ANY, translate("Afficher dans le dossier"));
    for (wxButton* button : {cancel_, open_, folder_})
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->AddStretchSpacer();
    all_ = new wxButton(this, wxID_ANY, translate(L"Téléchargements"));
    row->Add(all_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* close = new wxButton(this, wxID_ANY, wxString::FromUTF8("\xc3\x97"), wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT);
    close->SetToolTip(translate("Fermer"));
    row->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    SetSizer(row);
    // Hidden, the bar takes no room in the sizer until showBar() shows it and lays the parent out
    // again.
    Hide();
    sizer->Add(this, 0, wxEXPAND);

    // Handled here and not skipped: the main window runs every button's id
    // as a command.
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_.cancel(shownId_); });
    // shownId_ is read at the click, not when the handler is bound, so the button acts on the
    // download shown at that time.
    open_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (const DownloadEntry* entry = list_.find(shownId_))
            openWithDesktop(entry->path);
    });
    folder_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (const DownloadEntry* entry = list_.find(shownId_))
            showInFolder(entry->path);
    });
    all_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { showList(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { showBar(false); });
    tick_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { showLatest(); });
    token_ = list_.listen([this](int id) { changed(id); });
}

DownloadShelf::~DownloadShelf()
{
    // The listener holds this; left registered, it would be called on a destroyed bar.
    list_.stopListening(token_);
}

// Say 3 is shown and running. When 4 starts with nothing received, it takes the bar, and later
// progress of 3 leaves it there while 4 runs. Once 4 has ended, the next change of 3 brings the
// bar back to 3. The end is announced when the insertion into toldEnded_ succeeds, which it does
// once per id; a running download is never inserted, as the test before it fails first.
void DownloadShelf::changed(int id)
{
    const DownloadEntry* entry = list_.find(id);
    if (!entry)
        return;
    // A new download, or one that ended, is the one told of; progress of
    // another one while the shown one runs is left to the list.
    const DownloadEntry* shown = list_.find(shownId_);
    if (id != shownId_ && (entry->received == 0 || !shown || !shown->running()))
        shownId_ = id;
    // A bar the user has closed comes back for a new download, but not for the progress of an old
    // one.
    if (!IsShown() && entry->running() && entry->received == 0)
        showBar(true);
    showLatest();
    // Its end, once, whichever download it is and whether the bar shows.
    if (!entry->running() && toldEnded_.insert(id).second)
        tellScreenReaders(this, list_.endNews(*entry, ProgressWords::translated()));
}

void DownloadShelf::showLatest()
{
    const DownloadEntry* entry = list_.find(shownId_);
    if (!entry)
        return;
    const ProgressWords words = ProgressWords::translated();
    name_->SetLabel(entry->name());
    status_->SetLabel(list_.statusText(*entry, words));
    // A download that neither runs nor is complete gets none of these three buttons; its status
    // text alone tells what happened.
    cancel_->Show(entry->running());
    open_->Show(entry->status == DownloadStatus::Complete);
    folder_->Show(entry->status == DownloadStatus::Complete);
    // Ended downloads count too: one entry leaves the plain label, three give "Téléchargements
    // (3)".
    const size_t count = list_.entries().size();
    all_->SetLabel(count > 1 ? translate(L"Téléchargements") + wxString::Format(" (%zu)", count)
                             : translate(L"Téléchargements"));
    // The timer follows all running downloads, not just the one shown. It is started only when
    // idle, since Start() on a running timer begins the second again, and frequent updates would
    // keep putting the tick off.
    if (list_.runningCount() > 0) {
        if (!tick_.IsRunning())
            tick_.Start(1000);
    } else {
        tick_.Stop();
    }
    // Buttons shown or hidden above change the row, so it is laid out again.
    Layout();
}

void DownloadShelf::showBar(bool shown)
{
    if (IsShown() == shown)
        return;
    Show(shown);
    // The parent's layout, not the bar's own, shares the height out again between the bar and its
    // neighbours.
    GetParent()->Layout();
}

// Every download of the run, newest first, each with what can be done with it.
void DownloadShelf::showList()
{
    wxMenu menu;
    const ProgressWords words = ProgressWords::translated();
    const std::vector<DownloadEntry>& entries = list_.entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const DownloadEntry& entry = *it;
        auto* actions = new wxMenu;
        // Id and path are copied into the handlers: the list may change while the menu is open,
        // and a reference to the entry might no longer hold.
        const int id = entry.id;
        const wxString path = entry.path;
        if (entry.running()) {
            wxMenuItem* item = actions->Append(wxID_ANY, translate("Annuler"));
            actions->Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { list_.cancel(id); }, item->GetId());
        }
        if (entry.status == DownloadStatus::Complete) {
            wxMenuItem* open = actions->Append(wxID_ANY, translate("Ouvrir"));
            actions->Bind(wxEVT_MENU, [path](wxCommandEvent&) { openWithDesktop(path); }, open->GetId());
            wxMenuItem* folder = actions->Append(wxID_ANY, translate("Afficher dans le dossier"));
            actions->Bind(wxEVT_MENU, [path](wxCommandEvent&) { showInFolder(path); }, folder->GetId());
        }
        // The menu takes ownership of actions and deletes it along with itself.
        wxMenuItem* row = menu.AppendSubMenu(actions, listLine(list_, entry, words));
        // With nothing to do for it, the download is still listed, greyed, so that its status can
        // be read.
        if (actions->GetMenuItemCount() == 0)
            row->Enable(false);
    }
    // Opens at the button's lower left corner, in the bar's coordinates: for a button at (700, 4)
    // and 30 high, at (700, 34).
    PopupMenu(&menu, all_->GetPosition() + wxPoint(0, all_->GetSize().y));
}

// Returns false only when the user was asked and did not choose to close. With canAsk false,
// running downloads are cancelled without a question.
bool DownloadShelf::mayClose(bool canAsk)
{
    const int running = list_.runningCount();
    if (running == 0)
        return true;
    if (canAsk) {
        wxString question = running == 1 ? translate(L"Un téléchargement est en cours. Fermer l'annule.")
                                         : translate(L"%d téléchargements sont en cours. Fermer les annule.");
        // With 3 running, the text begins "3 téléchargements"; the singular text has no %d and
        // stays as it is.
        question.Replace("%d", wxString::Format("%d", running));
        // "No" is the default button, so pressing Enter at once keeps the downloads going.
        wxMessageDialog dialog(wxGetTopLevelParent(this), question, appName, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        dialog.SetYesNoLabels(translate(L"Fermer"), translate(L"Continuer le téléchargement"));
        if (dialog.ShowModal() != wxID_YES)
            return false;
    }
    list_.cancelAll();
    return true;
}

} // namespace mgx
