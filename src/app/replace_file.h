#pragma once
// A small file of the user's replaced in one step: a kill or a power cut at
// any moment leaves the old content or the new, never a mix or a cut file.

#include <wx/string.h>

#include <string>

namespace mgx {

// Writes bytes to a temporary file beside path (mode 0600), syncs it, renames
// it over path and syncs the folder. False, with path as it was, on failure.
bool replaceFile(const wxString& path, const std::string& bytes);

} // namespace mgx
