#pragma once
// Showing a file where it lies: the desktop's file manager selects it
// (org.freedesktop.FileManager1 ShowItems on the session bus); without one,
// the folder goes to the desktop's handler for folders.

#include <wx/string.h>

namespace mgx {

void showInFolder(const wxString& path);

// Opens the file with the desktop's application for its type.
void openWithDesktop(const wxString& path);

} // namespace mgx
