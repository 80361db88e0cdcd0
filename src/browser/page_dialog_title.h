#pragma once
// The title of the dialogs a page puts to the user (alert, confirm, prompt,
// the leave-page question): the application's name, as every other dialog
// of the shell has it, and the site's host after it when the page is not the
// server's, so that another site cannot speak as the application.

#include "origins.h"

#include <wx/string.h>

namespace mgx {

wxString pageDialogTitle(const wxString& applicationName, const OriginRules& rules, const wxString& pageUrl);

} // namespace mgx
