#pragma once
// Pictures of the installation: img/<name>.png under installDir, with
// img/a.png standing in for a picture that is missing or does not decode.
// When a.png is missing too the result is invalid and callers use it as is.

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

namespace mgx {

wxBitmap loadBitmap(const wxString& name);
wxIcon loadIcon(const wxString& name);

// installDir/img/<name>.png, joined with the platform separator.
wxString picturePath(const wxString& name);

} // namespace mgx
