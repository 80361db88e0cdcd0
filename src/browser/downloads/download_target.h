#pragma once
// Where a download goes. A file whose suggested name ends in ".xml" (an
// interface description such as "menu.xml") is saved without asking under
// "instances" in the installation folder; anything else is left to the user.

#include <wx/string.h>

namespace mgx {

// The last path component of a name a server suggested, so that it cannot
// reach outside the folder it is saved in: "" when nothing usable is left
// (an empty name, "." or "..").
wxString safeFileName(const wxString& suggested);

struct DownloadTarget {
    bool refused = false;    // nothing to save under: cancel the download
    bool askUser = false;    // show the save dialog, proposing proposedName
    wxString path;           // the file to save to when askUser is false
    wxString proposedName;
};

DownloadTarget downloadTarget(const wxString& installDir, const wxString& suggested);

} // namespace mgx
