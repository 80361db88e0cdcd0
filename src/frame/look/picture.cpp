#include "picture.h"

#include "globals.h"
#include "picture_scale.h"

#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

namespace mgx {

wxString picturePath(const wxString& name)
{
    return picturePath(name, 1);
}

wxString picturePath(const wxString& name, int fileScale)
{
    return installDir + wxFILE_SEP_PATH + "img" + wxFILE_SEP_PATH + pictureFileName(name, fileScale);
}

double screenScale()
{
    if (wxDisplay::GetCount() == 0)
        return 1.0;
    const double scale = wxDisplay(0u).GetScaleFactor();
    return scale > 0 ? scale : 1.0;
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

// The file of name chosen for scale among those that exist and decode.
PictureFile readScaled(const wxString& name, double scale)
{
    std::vector<int> available;
    for (int fileScale : pictureFileScales())
        if (wxFileName::FileExists(picturePath(name, fileScale)))
            available.push_back(fileScale);
    while (!available.empty()) {
        const int chosen = pictureFileFor(scale, available);
        wxImage image = readPng(picturePath(name, chosen));
        if (image.IsOk())
            return {image, chosen};
        available.erase(std::find(available.begin(), available.end(), chosen));
    }
    return {};
}

} // namespace

PictureFile readPicture(const wxString& name, double scale)
{
    PictureFile file = readScaled(name, scale);
    if (!file.IsOk())
        file = readScaled("a", scale);
    return file;
}

wxBitmap pictureBitmap(const PictureFile& file, double scale, double factor)
{
    if (!file.IsOk())
        return wxBitmap();
    // The bitmap keeps the scale, so that it takes its 1x size in a window
    // and shows every one of its pixels.
    return wxBitmap(pictureAtScale(file.image, file.scale, scale, factor), -1, scale);
}

wxBitmap loadBitmap(const wxString& name, double scale)
{
    return pictureBitmap(readPicture(name, scale), scale);
}

wxBitmap loadBitmap(const wxString& name)
{
    return loadBitmap(name, screenScale());
}

wxIcon loadIcon(const wxString& name)
{
    wxIcon icon;
    const wxBitmap bitmap = loadBitmap(name, 1.0);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

wxIconBundle loadIconBundle(const wxString& name)
{
    wxIconBundle bundle;
    for (int fileScale : pictureFileScales()) {
        const wxImage image = readPng(picturePath(name, fileScale));
        if (!image.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        bundle.AddIcon(icon);
    }
    if (bundle.IsEmpty()) {
        const wxIcon icon = loadIcon(name);
        if (icon.IsOk())
            bundle.AddIcon(icon);
    }
    return bundle;
}

} // namespace mgx
