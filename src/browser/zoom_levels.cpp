#include "zoom_levels.h"

#include <algorithm>
#include <cmath>

namespace mgx {

bool zoomLevelOf(wxWebViewZoom step, double& level)
{
    switch (step) {
    case wxWEBVIEW_ZOOM_TINY: level = -1.0; return true;
    case wxWEBVIEW_ZOOM_SMALL: level = -0.5; return true;
    case wxWEBVIEW_ZOOM_MEDIUM: level = 0.0; return true;
    case wxWEBVIEW_ZOOM_LARGE: level = 0.5; return true;
    case wxWEBVIEW_ZOOM_LARGEST: level = 1.0; return true;
    }
    return false;
}

double zoomFactorOf(double level)
{
    return std::pow(1.2, level);
}

double zoomLevelOfFactor(double factor)
{
    if (!(factor > 0.0))
        return 0.0;
    return std::log(factor) / std::log(1.2);
}

double steppedZoomLevel(double level, int direction)
{
    // A level a hair off a step (a factor read back from the engine) counts as on it.
    const double halves = level * 2.0;
    const double next = direction > 0 ? std::floor(halves + 1e-6) + 1.0 : std::ceil(halves - 1e-6) - 1.0;
    return std::clamp(next / 2.0, minZoomLevel, maxZoomLevel);
}

} // namespace mgx
