#pragma once
// Deleting a folder of the installation, named by its path below the
// installation folder rather than relative to the working directory, so that a
// failed change of folder can never point a deletion elsewhere.

#include <wx/string.h>

namespace mgx {

// Deletes root + "/" + relative with everything in it, permanently and without
// asking. root must be an absolute path; relative is a path below it ("/"
// separated, no ".."). No symbolic link is followed below root: a link on the
// way to the folder stops the deletion, and a link that is the folder or lies
// inside it is removed itself, never its target. A missing folder is not a
// failure. Failures go to the debug log only. Returns true when nothing is left
// at the path.
bool removeFolderBelow(const wxString& root, const wxString& relative);

} // namespace mgx
