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

} // namespace mgx
