#pragma once
// A click on a button of the ribbon's page just chosen. The window shows that
// page only once it has handled the tab's click and laid the page out; a click
// before then reaches what the window showed until then, as a user's would,
// and is lost. So the pointer rests on the button until the window draws it
// hovered, and the click follows.

#include "demo_layout.h"
#include "desktop.h"

#include <chrono>

namespace mgx::e2e {

// `at` is inside the window `frame`; false when the button was never drawn
// hovered within `limit`, or the click could not be made.
bool clickRibbonButton(const Desktop& desktop, WindowId frame, layout::Point at,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

} // namespace mgx::e2e
