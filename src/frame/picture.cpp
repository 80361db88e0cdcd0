#include "picture.h"

#include "globals.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

namespace mgx {

wxString picturePath(const wxString& name)
{
    return installDir + wxFILE_SEP_PATH + "img" + wxFILE_SEP_PATH + name + ".png";
}

namespace {

// The decoded picture, or an invalid image. A missing or broken picture is
// not the user's concern (the fallback shows), so the toolkit stays quiet.
wxImage readPng(const wxString& path)
{
    wxImage image;
    if (wxFileName::FileExists(path)) {
        wxLogNull quiet;
        if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
            image = wxImage();
    }
    return image;
}

} // namespace

wxBitmap loadBitmap(const wxString& name)
{
    wxImage image = readPng(picturePath(name));
    if (!image.IsOk())
        image = readPng(picturePath("a"));
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon loadIcon(const wxString& name)
{
    wxIcon icon;
    const wxBitmap bitmap = loadBitmap(name);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

} // namespace mgx
