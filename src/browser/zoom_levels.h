#pragma once
// The toolkit's zoom steps as Chromium's zoom levels, and those levels as
// the zoom factor the engine takes. A level counts steps of 20 %:
// factor = 1.2 ^ level, so level 0 is the normal size, 1.0 is 120 % and
// -1.0 is 83.3 %.

#include <wx/webview.h>

namespace mgx {

// The level of a zoom step; false for a value that is not a step.
bool zoomLevelOf(wxWebViewZoom step, double& level);

double zoomFactorOf(double level);
// The level of a factor; 0 for a factor that is not above 0.
double zoomLevelOfFactor(double factor);

// Zooming in and out by key press: the level one half step (as the
// toolkit's steps lie) above (direction > 0) or below the given one, which
// need not lie on a step, kept between these two (about 25 % and 470 %).
constexpr double minZoomLevel = -7.5;
constexpr double maxZoomLevel = 8.5;
double steppedZoomLevel(double level, int direction);

} // namespace mgx
