#pragma once
// Pictures for the screen's scale, apart from any window: a picture "x"
// may come as img/x.png (1x), img/x@2x.png and img/x@3x.png. The file made
// for the scale is taken as it is; for any other scale (1.25, 1.5, or one
// whose file is missing) the largest file is scaled smoothly to the size
// the scale asks for.

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>

namespace mgx {

// The scales a picture's files are looked for at, largest first.
const std::vector<int>& pictureFileScales();

// "x.png" for 1, "x@2x.png" for 2, "x@3x.png" for 3.
wxString pictureFileName(const wxString& name, int fileScale);

// Which of the available file scales to read for screenScale: the one equal
// to it, else the largest. 0 when none is available.
int pictureFileFor(double screenScale, const std::vector<int>& available);

// The size in pixels of a picture drawn at screenScale, from its file's size
// in pixels and the scale the file was made for (its size at 1x times the
// screen scale, rounded, at least 1).
wxSize picturePixelSize(const wxSize& filePixels, int fileScale, double screenScale, double factor = 1.0);

// The file's image at that size: as it is when it already has it, else
// resampled smoothly. factor 0.5 gives a small form from the same file.
wxImage pictureAtScale(const wxImage& file, int fileScale, double screenScale, double factor = 1.0);

} // namespace mgx
