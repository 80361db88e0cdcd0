#pragma once
// The toolkit's file store, saved so that a crash never leaves a damaged
// file: the toolkit's own save removes the old file before renaming the new
// one into place, and a kill between the two loses every setting.

#include <wx/fileconf.h>

namespace mgx {

class AtomicFileConfig : public wxFileConfig {
public:
    // Reads path, skipping lines the toolkit's parser cannot take (invalid
    // UTF-8, an empty key): a damaged file loses those lines, not the rest.
    explicit AtomicFileConfig(const wxString& path);
    // Writes the whole store to a temporary file beside it, syncs it, then
    // renames it over the old file in one step.
    bool Flush(bool currentOnly = false) override;

    const wxString& path() const { return path_; }

private:
    wxString path_;
};

} // namespace mgx
