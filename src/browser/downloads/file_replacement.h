#pragma once
// A file written through a temporary file beside it: the file the user chose
// stays whole until the new one is complete, and is then replaced in one
// step. A temporary that is neither committed nor kept goes with the object.

#include <wx/string.h>

namespace mgx {

class FileReplacement {
public:
    // Picks a hidden temporary name, free at this moment, in target's folder
    // (the same file system, so that the replacement is one rename).
    explicit FileReplacement(wxString target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const wxString& target() const { return target_; }
    const wxString& temporary() const { return temporary_; }

    // Renames the temporary over the target, which keeps its permissions.
    // False when that fails: the temporary is removed, the target untouched.
    bool commit();
    // Removes the temporary, if anything wrote it.
    void discard();

private:
    wxString target_;
    wxString temporary_;
    bool done_ = false;
};

} // namespace mgx
