#pragma once
// Folders of the installation that hold what the server handed over or what
// pages stored (downloads, the engine's cache): for their owner's eyes only.

#include <wx/string.h>

namespace mgx {

// Makes path a folder that only its owner may list or enter: made with mode
// 0700 (with its missing parents) when absent, set to 0700 when present. A
// symbolic link to a folder is followed. False when path is no folder
// afterwards or its mode could not be set (a folder of another user).
bool makePrivateFolder(const wxString& path);

} // namespace mgx
