#pragma once
// The translation table: the program's texts are written in French and shown
// through the ".lang" files of the current language.

#include <wx/string.h>

#include <vector>

namespace mgx {

// Empties the table and fills it from every "*.lang" file (sub-folders and
// hidden files included) under installDir/langs/currentLanguage.
void loadTranslations();

// Adds the entries of one ".lang" file to the table.
void retrieveTranslations(const wxString& fileName);

// The translation of text, or text itself when the table has none.
wxString translate(const wxString& text);

struct LanguageChoice {
    const char* shown; // passed through translate
    const char* code;  // stored under "locale"
};
const std::vector<LanguageChoice>& languageChoices();

// code when it names a language of languageChoices(), else fallback.
wxString knownLanguageOr(const wxString& code, const wxString& fallback);

} // namespace mgx
