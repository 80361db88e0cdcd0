#pragma once
// Deleting a folder of the installation, named by its path below the
// installation folder rather than relative to the working directory, so that a
// failed change of folder can never point a deletion elsewhere.

#include <wx/string.h>

namespace mgx {

struct RemovalResult {
    bool removed = true; // nothing is left that should have gone
    wxString failedPath; // the first entry that could not be removed
    wxString reason;     // and why, in the system's words

    explicit operator bool() const { return removed; }
};

// Deletes root + "/" + relative with everything in it, permanently and without
// asking. root must be an absolute path; relative is a path below it ("/"
// separated, no ".."). Symbolic links on the way to the folder are followed
// (an installation may keep its data on another disk); when the folder itself
// is such a link, what the linked folder holds is deleted and the link and the
// linked folder stay, so the layout keeps working. A link inside the folder is
// removed itself, never its target. A missing folder is not a failure.
RemovalResult removeFolderBelow(const wxString& root, const wxString& relative);

} // namespace mgx
