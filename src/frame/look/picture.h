#pragma once
// Pictures of the installation: img/<name>.png under installDir, with
// img/a.png standing in for a picture that is missing or does not decode.
// When a.png is missing too the result is invalid and callers use it as is.
// On a high-resolution screen a picture is drawn for the screen's scale from
// img/<name>@2x.png or @3x.png when the installation has them (see
// picture_scale.h); its size in the window stays that of img/<name>.png.

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/string.h>

namespace mgx {

// The screen's scale: 1 on an ordinary screen, 2 under GDK_SCALE=2.
double screenScale();

// One file of a picture, decoded, and the scale it was made for.
struct PictureFile {
    wxImage image;
    int scale = 1;
    bool IsOk() const { return image.IsOk(); }
};

// The file of name (else of the fallback "a") to draw it at scale from.
PictureFile readPicture(const wxString& name, double scale);

// The picture at scale: its size in the window is the 1x size times factor.
wxBitmap pictureBitmap(const PictureFile& file, double scale, double factor = 1.0);

wxBitmap loadBitmap(const wxString& name);
wxBitmap loadBitmap(const wxString& name, double scale);
wxIcon loadIcon(const wxString& name);
// Every size of the picture the installation has, for the window manager
// to choose from (the window icon).
wxIconBundle loadIconBundle(const wxString& name);

// installDir/img/<name>.png, joined with the platform separator.
wxString picturePath(const wxString& name);
// The same for the file made for fileScale (img/<name>@2x.png).
wxString picturePath(const wxString& name, int fileScale);

} // namespace mgx
