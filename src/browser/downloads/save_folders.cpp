/*
 * Reads the user's folders from user-dirs.dirs once and chooses among them for each dialog.
 * fromEnvironment() passes the file's text through userDirFromText() for both keys, and the
 * results stay fixed in the object. After that only remember() changes state, and startFolder()
 * looks at the remembered folder first. saveFolders() holds the one shared object.
 */
#include "save_folders.h"

#include "unicode_text.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace mgx {

namespace {

// The quoted value of a line KEY="value", backslash escapes undone; false
// when the line is not one.
bool quotedValue(const wxString& line, const wxString& key, wxString& value)
{
    wxString rest = line;
    rest.Trim(false);
    // The key matches as a prefix only; the "=" demanded next rejects a longer key that begins the
    // same way.
    if (!rest.StartsWith(key, &rest))
        return false;
    rest.Trim(false);
    if (!rest.StartsWith("=", &rest))
        return false;
    rest.Trim(false);
    if (!rest.StartsWith("\"", &rest))
        return false;
    value.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        const wxUniChar c = rest[i];
        if (c == '"')
            return true;
        // An escaped quote is taken here as a character and does not end the value: a\"b gives
        // a"b. Text after the closing quote is ignored.
        if (c == '\\' && i + 1 < rest.size())
            value += rest[++i];
        else
            value += c;
    }
    return false; // no closing quote
}

wxString withoutTrailingSlashes(wxString path)
{
    // The size check keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}

} // namespace

wxString userDirFromText(const wxString& text, const wxString& key, const wxString& home)
{
    wxString found;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim();
        if (line.StartsWith("#"))
            continue;
        // A damaged line may decode to values that are no characters; as a
        // folder they would make the toolkit assert when it hands the path
        // to the dialog.
        wxString value;
        if (!holdsOnlyUnicode(line) || !quotedValue(line, key, value))
            continue;
        // Only "$HOME/..." and absolute paths are valid; the last line wins.
        wxString relative;
        // With home "/home/u", "$HOME/Docs/" becomes "/home/u/Docs/" and loses its last slash
        // below. A value of another form, such as "Docs" or "$HOMEX/a", leaves an earlier find in
        // place.
        if (value == "$HOME" || value == "$HOME/")
            found = home;
        else if (value.StartsWith("$HOME/", &relative))
            found = home + "/" + relative;
        else if (value.StartsWith("/"))
            found = value;
    }
    found = withoutTrailingSlashes(found);
    // Both sides are stripped of trailing slashes, so "/home/u/" in the file still equals a home
    // of "/home/u".
    if (found == withoutTrailingSlashes(home))
        return wxString();
    return found;
}

SaveFolders::SaveFolders(wxString home, wxString downloads, wxString documents)
    : home_(std::move(home)), downloads_(std::move(downloads)), documents_(std::move(documents))
{
}

SaveFolders SaveFolders::fromEnvironment()
{
    const wxString home = withoutTrailingSlashes(wxGetHomeDir());
    wxString config;
    // A relative XDG_CONFIG_HOME is treated as if it were unset.
    if (!wxGetEnv("XDG_CONFIG_HOME", &config) || !wxIsAbsolutePath(config))
        config = home + "/.config";
    wxString text;
    wxFFile file;
    {
        wxLogNull quiet; // no such file: no user folders
        if (file.Open(config + "/user-dirs.dirs", "rb"))
            file.ReadAll(&text, wxConvUTF8);
    }
    return SaveFolders(home, userDirFromText(text, "XDG_DOWNLOAD_DIR", home),
                       userDirFromText(text, "XDG_DOCUMENTS_DIR", home));
}

wxString SaveFolders::startFolder(SaveKind kind, const FolderExists& exists) const
{
    const bool download = kind == SaveKind::Download;
    // Existence is tested at each call, so a remembered folder deleted since then gives way to the
    // user's folder for the kind.
    for (const wxString& folder : {download ? lastDownload_ : lastPdf_, download ? downloads_ : documents_})
        if (!folder.empty() && exists(folder))
            return folder;
    return home_;
}

wxString SaveFolders::startFolder(SaveKind kind) const
{
    return startFolder(kind, [](const wxString& folder) { return wxFileName::DirExists(folder); });
}

void SaveFolders::remember(SaveKind kind, const wxString& folder)
{
    // An empty folder must not wipe out the one remembered before.
    if (folder.empty())
        return;
    (kind == SaveKind::Download ? lastDownload_ : lastPdf_) = folder;
}

SaveFolders& saveFolders()
{
    // Built on the first call; later changes to the environment or to user-dirs.dirs are not seen.
    static SaveFolders folders = SaveFolders::fromEnvironment();
    return folders;
}

} // namespace mgx
