#pragma once
// The folder a save dialog opens in: the last folder the user saved to with
// that kind of dialog in this run; before that the user's folder for the
// kind (XDG user folders: downloads, documents); the home folder when that is
// unset or missing.

#include <wx/string.h>

#include <functional>

namespace mgx {

enum class SaveKind { Download, Pdf };

// The folder user-dirs.dirs (its text) gives for key ("XDG_DOWNLOAD_DIR",
// "XDG_DOCUMENTS_DIR"), "$HOME" replaced by home; "" when it gives none, or
// gives the home folder itself (which the XDG rules take as "none").
wxString userDirFromText(const wxString& text, const wxString& key, const wxString& home);

class SaveFolders {
public:
    using FolderExists = std::function<bool(const wxString&)>;

    // downloads and documents may be "" (unset).
    SaveFolders(wxString home, wxString downloads, wxString documents);

    // The user's folders as the environment gives them: HOME, and
    // user-dirs.dirs in XDG_CONFIG_HOME (or ~/.config).
    static SaveFolders fromEnvironment();

    wxString startFolder(SaveKind kind, const FolderExists& exists) const;
    wxString startFolder(SaveKind kind) const;
    // The folder of a file the user chose to save to.
    void remember(SaveKind kind, const wxString& folder);

private:
    wxString home_, downloads_, documents_;
    wxString lastDownload_, lastPdf_;
};

// The one set of the run, made from the environment when first used.
SaveFolders& saveFolders();

} // namespace mgx
