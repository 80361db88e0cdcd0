/*
 * Fits the dialog's size to the work area first, then centres it and pushes it back inside.
 */
#include "dialog_placement.h"

#include <algorithm>

namespace mgx {

wxRect placeDialog(const wxSize& dialog, const wxRect& parent, const wxRect& workArea)
{
    const int width = std::min(dialog.x, workArea.width);
    const int height = std::min(dialog.y, workArea.height);
    const wxRect& around = parent.IsEmpty() ? workArea : parent;
    int x = around.x + (around.width - width) / 2;
    int y = around.y + (around.height - height) / 2;
    // The width no longer exceeds the work area's, so the bounds are in the order clamp requires.
    // With a work area of 0 to 1920, a dialog 400 wide centred at x = 1700 moves to 1520.
    x = std::clamp(x, workArea.x, workArea.x + workArea.width - width);
    y = std::clamp(y, workArea.y, workArea.y + workArea.height - height);
    return wxRect(x, y, width, height);
}

} // namespace mgx
