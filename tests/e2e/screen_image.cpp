/*
 * Turns a PNG into an array of 8-bit RGB values with ImageMagick's identify and convert, then
 * measures areas by walking their pixels. load accepts a picture only if the byte count fits its
 * size, which keeps every position inside the image readable. The measures clip their area first
 * because pixel checks no bounds; its direct callers must do so themselves.
 */
#include "screen_image.h"

#include "child_process.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace mgx::e2e {

namespace {

// Channels are compared one by one, limit included: at tolerance 5, (10,10,10) is near (15,5,10)
// but not (16,10,10).
bool near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace

std::optional<ScreenImage> ScreenImage::load(const std::string& pngPath)
{
    const CommandResult size = runCommand({"identify", "-format", "%w %h", pngPath});
    ScreenImage image;
    std::istringstream in(size.out);
    if (!size.ok() || !(in >> image.width_ >> image.height_) || image.width_ <= 0 || image.height_ <= 0)
        return std::nullopt;
    // Raw rgb output has no header, which is why the size is asked for first. Dropping alpha
    // leaves three bytes a pixel.
    const CommandResult raw = runCommand({"convert", pngPath, "-alpha", "off", "-depth", "8", "rgb:-"});
    // A 100 by 50 picture must give 15000 bytes.
    if (!raw.ok() || raw.out.size() != static_cast<size_t>(image.width_) * image.height_ * 3)
        return std::nullopt;
    image.rgb_.assign(raw.out.begin(), raw.out.end());
    return image;
}

Rgb ScreenImage::pixel(int x, int y) const
{
    // Rows follow one another: at width 100, pixel (2, 1) starts at byte 306.
    const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

Rect ScreenImage::clip(Rect area) const
{
    // Both edges are clamped, so x -20 with width 40 becomes 0 with width 20, and an area wholly
    // outside gets no width or height.
    const int x0 = std::clamp(area.x, 0, width_), y0 = std::clamp(area.y, 0, height_);
    const int x1 = std::clamp(area.right(), 0, width_), y1 = std::clamp(area.bottom(), 0, height_);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::optional<Rect> ScreenImage::inkBounds(Rect area, Rgb background, int tolerance) const
{
    area = clip(area);
    // The bounds start inside out, so they stay reversed when no ink is found or the area is
    // empty.
    int x0 = area.right(), y0 = area.bottom(), x1 = area.x - 1, y1 = area.y - 1;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (!near(pixel(x, y), background, tolerance)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < x0)
        return std::nullopt;
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool ScreenImage::uniform(Rect area, int tolerance) const
{
    area = clip(area);
    // An empty area has no first pixel to read and counts as uniform.
    if (area.width == 0 || area.height == 0)
        return true;
    const Rgb first = pixel(area.x, area.y);
    return !inkBounds(area, first, tolerance);
}

int ScreenImage::pixelsOf(Rect area, Rgb colour) const
{
    area = clip(area);
    int count = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            count += near(pixel(x, y), colour, 0);
    return count;
}

double ScreenImage::differenceIn(const ScreenImage& other, Rect area) const
{
    // Beyond calling such images wholly different, this keeps other.pixel within its data below.
    if (other.width_ != width_ || other.height_ != height_)
        return 1.0;
    area = clip(area);
    long differing = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (!near(pixel(x, y), other.pixel(x, y), 0))
                ++differing;
    const long total = static_cast<long>(area.width) * area.height;
    // 30 differing pixels in 40 by 10 give 0.075; an empty area gives 0 instead of dividing by
    // zero.
    return total ? static_cast<double>(differing) / total : 0.0;
}

} // namespace mgx::e2e
