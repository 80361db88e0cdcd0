#pragma once

class wxWindow;

namespace mgx {

// Lets the user pick the language of the next start; stores it under "locale".
void showLanguageDialog(wxWindow* parent);

} // namespace mgx
