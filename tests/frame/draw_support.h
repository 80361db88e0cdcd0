/*
 * Runs a paint function on a 24-bit bitmap off screen and returns the result as an image, whose
 * pixels can then be read singly or compared whole.
 */
#pragma once
// Drawing into a memory bitmap and reading its pixels back.

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>

namespace mgx::test {

inline wxImage drawn(const wxSize& size, const std::function<void(wxDC&)>& paint,
                     const wxColour& background = wxColour(1, 2, 3))
{
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the DC, which lets go of the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        paint(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

inline bool samePixels(const wxImage& a, const wxImage& b)
{
    // Sizes are compared first, because b's data is read for as many bytes as a has: 3 per pixel.
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

} // namespace mgx::test
