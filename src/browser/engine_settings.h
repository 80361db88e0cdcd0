#pragma once
// The engine's settings as the process-wide values give them.

#include "engine.h"

#include <wx/string.h>

#include <vector>

namespace mgx {

// The languages to ask servers for, from a language code such as "fr_FR":
// the tag with its region ("fr-FR"), then the language alone ("fr").
std::vector<wxString> acceptLanguages(const wxString& languageCode);

// Cache folder "cache" under installDir, userAgent, the languages of
// currentLanguage and the server's origin (its notifications) as they stand now.
engine::Settings engineSettings();

} // namespace mgx
