/*
 * Pure arithmetic and resampling: a caller picks a file scale from those available, loads that
 * file, then has its image resized by the ratio of wanted scale to file scale.
 */
#include "picture_scale.h"

#include <algorithm>
#include <cmath>

namespace mgx {

const std::vector<int>& pictureFileScales()
{
    static const std::vector<int> scales{3, 2, 1};
    return scales;
}

wxString pictureFileName(const wxString& name, int fileScale)
{
    if (fileScale <= 1)
        return name + ".png";
    return name + wxString::Format("@%dx.png", fileScale);
}

int pictureFileFor(double screenScale, const std::vector<int>& available)
{
    int largest = 0;
    for (int scale : available) {
        // The tolerance absorbs floating-point error: 1.995 takes the 2x file, while 1.25 matches
        // none and falls to the largest.
        if (std::abs(scale - screenScale) < 0.01)
            return scale;
        largest = std::max(largest, scale);
    }
    return largest;
}

wxSize picturePixelSize(const wxSize& filePixels, int fileScale, double screenScale, double factor)
{
    // A 48-pixel side from a 2x file at screen scale 1.5 gives ratio 0.75, so 36 pixels; a
    // fileScale of 0 divides by 1.
    const double ratio = screenScale * factor / std::max(1, fileScale);
    auto side = [ratio](int pixels) { return std::max(1, static_cast<int>(std::lround(pixels * ratio))); };
    return wxSize(side(filePixels.x), side(filePixels.y));
}

wxImage pictureAtScale(const wxImage& file, int fileScale, double screenScale, double factor)
{
    if (!file.IsOk())
        return file;
    const wxSize size = picturePixelSize(file.GetSize(), fileScale, screenScale, factor);
    if (size == file.GetSize())
        return file;
    // Box averaging going down, bicubic going up: no pixel is repeated.
    return file.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
}

} // namespace mgx
