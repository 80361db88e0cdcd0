#pragma once
// The running theme's colours, as GTK gives them to the toolkit.

#include "theme_colours.h"

namespace mgx {

ThemePalette currentThemePalette();

} // namespace mgx
