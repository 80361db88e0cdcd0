// The parts of the toolkit's language that need GTK itself; the rest needs
// wxWidgets' base library alone, so that the command line's quick answers
// load no more than that.
#include "toolkit_language.h"

#include <gtk/gtk.h>

namespace mgx {

void applyToolkitLanguage(const wxString& code)
{
    applyLanguageEnvironment(code);
    loadToolkitCatalogs(code);
    applyTextDirection(code);
}

void applyTextDirection(const wxString& code)
{
    // GTK chose the direction from the desktop's locale when it started.
    gtk_widget_set_default_direction(toolkitLanguage(code).rightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
}

} // namespace mgx
