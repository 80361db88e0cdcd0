/*
 * Asks wxWidgets for five system colours on each call and packs them by position, in the member
 * order of ThemePalette.
 */
#include "theme_palette.h"

#include <wx/settings.h>

namespace mgx {

ThemePalette currentThemePalette()
{
    return {wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT),
            wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT),
            wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)};
}

} // namespace mgx
