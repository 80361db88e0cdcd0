#pragma once
// Opening an address in the desktop's own browser: the handler the desktop
// chose for the address's scheme (its mimeapps.list defaults, as its file
// manager and xdg-open on GNOME use them).

#include <wx/string.h>

#include <functional>

namespace mgx {

// Hands url to the desktop's handler; false, with the reason logged
// (E4622), when none could be started.
bool openInDesktopBrowser(const wxString& url);

// Replaces the desktop's handler (tests); an empty function restores it.
using DesktopOpener = std::function<bool(const wxString& url)>;
void setDesktopOpener(DesktopOpener opener);

} // namespace mgx
