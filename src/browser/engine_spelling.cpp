// Spell checking of the pages' text fields and editable areas, with the
// engine's checker (Enchant, over the system's Hunspell dictionaries).

#include "engine_private.h"

namespace mgx::engine {

void setSpellCheckingLanguages(const std::vector<std::string>& languages)
{
    WebKitWebContext* context = detail::state().context;
    if (!context)
        return;
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    // A language whose dictionary is missing is left out by the engine; with
    // none left, nothing is underlined.
    webkit_web_context_set_spell_checking_languages(context, list.data());
    webkit_web_context_set_spell_checking_enabled(context, !languages.empty());
}

std::vector<std::string> spellCheckingLanguages()
{
    WebKitWebContext* context = detail::state().context;
    std::vector<std::string> languages;
    if (!context || !webkit_web_context_get_spell_checking_enabled(context))
        return languages;
    // The engine names the dictionaries it could load.
    if (const gchar* const* loaded = webkit_web_context_get_spell_checking_languages(context))
        for (; *loaded; ++loaded)
            languages.emplace_back(*loaded);
    return languages;
}

} // namespace mgx::engine
