#pragma once
// A screenshot's pixels, read back through ImageMagick, with the few
// measures the tests look at: where something is drawn on a plain background.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }   // one past the last column
    int bottom() const { return y + height; } // one past the last row
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class ScreenImage {
public:
    static std::optional<ScreenImage> load(const std::string& pngPath);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const;

    // The smallest rectangle inside `area` holding every pixel that differs
    // from `background` by more than `tolerance` in some channel ("ink").
    std::optional<Rect> inkBounds(Rect area, Rgb background, int tolerance) const;
    // Whether every pixel of `area` is within `tolerance` of its first pixel.
    bool uniform(Rect area, int tolerance) const;
    // Pixels of `area` of exactly `colour`.
    int pixelsOf(Rect area, Rgb colour) const;
    // Share of pixels of `area` that differ between two images of the same size.
    double differenceIn(const ScreenImage& other, Rect area) const;

private:
    Rect clip(Rect area) const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

} // namespace mgx::e2e
