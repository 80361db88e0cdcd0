#include "zoom_levels.h"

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

} // namespace mgx
