#pragma once
// The engine's settings as the process-wide values give them.

#include "engine.h"

#include <wx/string.h>

#include <string>
#include <vector>

namespace mgx {

// The languages to ask servers for, from a language code such as "fr_FR":
// the tag with its region ("fr-FR"), then the language alone ("fr").
std::vector<wxString> acceptLanguages(const wxString& languageCode);

// The spelling dictionaries of a language code: "fr_FR" and "en_US" by that
// name, Arabic ("ar_AR", a code of our own) by the language's, "ar".
std::vector<std::string> spellingLanguages(const wxString& languageCode);

// Where the last print's settings are kept: beside the settings store of
// company / name, as "<name>-print.ini".
wxString printSettingsPath(const wxString& company, const wxString& name);

// Cache folder "cache" under installDir, userAgent, the languages of
// currentLanguage and the server's origin (its notifications) as they stand now.
engine::Settings engineSettings();

} // namespace mgx
