#include "toolkit_language.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace mgx {

ToolkitLanguage toolkitLanguage(const wxString& code)
{
    ToolkitLanguage language;
    if (code == "fr_FR") {
        language.locales = {"fr_FR.UTF-8", "fr_BE.UTF-8", "fr_CH.UTF-8", "fr_CA.UTF-8"};
        language.gettextLanguages = "fr_FR:fr";
        language.catalogLanguage = "fr";
    } else if (code == "ar_AR") {
        // "ar_AR" names no country glibc knows: any Arabic locale says the same.
        language.locales = {"ar_EG.UTF-8", "ar_SA.UTF-8", "ar_AE.UTF-8", "ar_MA.UTF-8", "ar_DZ.UTF-8",
                            "ar_TN.UTF-8", "ar_LB.UTF-8", "ar_JO.UTF-8"};
        language.gettextLanguages = "ar";
        language.catalogLanguage = "ar";
        language.rightToLeft = true;
    } else {
        // The texts of GTK, wxWidgets and the engine are written in English:
        // no catalog needed, none of another English found.
        language.locales = {"en_US.UTF-8", "en_GB.UTF-8"};
        language.gettextLanguages = "en_US:en";
        language.catalogLanguage = "en";
    }
    return language;
}

std::string firstAvailableLocale(const std::vector<std::string>& candidates,
                                 const std::function<bool(const std::string&)>& isAvailable)
{
    for (const std::string& name : candidates)
        if (isAvailable(name))
            return name;
    return "C.UTF-8";
}

bool localeAvailable(const std::string& name)
{
    locale_t probe = newlocale(LC_MESSAGES_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!probe)
        return false;
    freelocale(probe);
    return true;
}

void replaceLcAllByCategories()
{
    const char* all = std::getenv("LC_ALL");
    if (!all)
        return;
    const std::string value = all;
    unsetenv("LC_ALL");
    if (value.empty())
        return;
    for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME",
                                 "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                 "LC_IDENTIFICATION"})
        setenv(category, value.c_str(), 1);
}

void useUtf8CharacterType()
{
    if (std::setlocale(LC_ALL, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    replaceLcAllByCategories();
    setenv("LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
}

void applyLanguageEnvironment(const wxString& code)
{
    const ToolkitLanguage language = toolkitLanguage(code);

    // gettext (GTK, the engine) reads the message locale, then LANGUAGE, at
    // each lookup; the engine's processes read both from the environment.
    // With the language's locale missing, C.UTF-8 still lets LANGUAGE
    // choose the catalogs; a text no catalog has stays in English.
    replaceLcAllByCategories();
    const std::string locale = firstAvailableLocale(language.locales, localeAvailable);
    setenv("LC_MESSAGES", locale.c_str(), 1);
    setenv("LANGUAGE", language.gettextLanguages.c_str(), 1);
    if (!std::setlocale(LC_MESSAGES, locale.c_str()))
        std::setlocale(LC_MESSAGES, "C");
}

void loadToolkitCatalogs(const wxString& code)
{
    // wxWidgets reads its own catalogs; none is found for English, nor for
    // a language Debian ships none of: those texts then stay English.
    auto* translations = new wxTranslations;
    translations->SetLanguage(toolkitLanguage(code).catalogLanguage);
    {
        wxLogNull quiet;
        translations->AddStdCatalog();
    }
    wxTranslations::Set(translations);
}

} // namespace mgx
