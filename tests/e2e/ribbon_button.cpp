#include "ribbon_button.h"

#include "screen_image.h"
#include "session.h"

#include <thread>

namespace mgx::e2e {

namespace {

// Whether the button under `at` is drawn hovered: enough of its band has the
// hovered fill.
bool drawnHovered(const ScreenImage& image, layout::Point at)
{
    const Rect band = layout::ribbonButtons(image.width());
    return image.pixelsOf({at.x - 20, band.y, 40, band.height}, layout::hoveredButtonFill) >= 100;
}

} // namespace

bool clickRibbonButton(const Desktop& desktop, WindowId frame, layout::Point at, std::chrono::milliseconds limit)
{
    const std::string shot = Session::screenshotPath("ribbon-button-hovered");
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int step = 0;; ++step) {
        const std::optional<Geometry> g = desktop.geometry(frame);
        if (!g)
            return false;
        // A pixel aside each time: a motion the window has not seen yet.
        const int x = at.x + step % 2;
        if (!desktop.movePointer(g->x + x, g->y + at.y))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (desktop.screenshot(frame, shot)) {
            const std::optional<ScreenImage> image = ScreenImage::load(shot);
            if (image && drawnHovered(*image, at))
                return desktop.clickIn(frame, x, at.y);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

} // namespace mgx::e2e
