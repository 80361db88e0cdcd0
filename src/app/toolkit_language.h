#pragma once
// The language of the toolkit (GTK's dialogs, wxWidgets' own texts) and of
// the engine (its menus and messages), made the one the user chose for the
// shell, whatever the desktop's locale says.

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace mgx {

// What the toolkit and the engine need to speak one of the offered languages.
struct ToolkitLanguage {
    std::vector<std::string> locales; // system locales for LC_MESSAGES, best first
    std::string gettextLanguages;     // the LANGUAGE list, e.g. "fr_FR:fr"
    wxString catalogLanguage;         // wxWidgets' catalogs, e.g. "fr"
    bool rightToLeft = false;
};

// code is a code of languageChoices() ("fr_FR", "en_US", "ar_AR"); any other
// code gets English.
ToolkitLanguage toolkitLanguage(const wxString& code);

// The first of candidates that isAvailable accepts; "C.UTF-8" when none is.
std::string firstAvailableLocale(const std::vector<std::string>& candidates,
                                 const std::function<bool(const std::string&)>& isAvailable);

// Whether the system has the locale (generated, for glibc).
bool localeAvailable(const std::string& name);

// A value of LC_ALL in the environment outranks every category: handed to
// each category variable instead, so that one of them can be set after it.
void replaceLcAllByCategories();

// File names on this desktop are UTF-8 whatever the locale says. Started
// under LANG=C (a service, a cron job, a bare session), the toolkit would
// decode them as ASCII and the installation folder "Mes documents/Été"
// would not be found. The character type alone becomes UTF-8; the language
// of everything else stays as it was. First thing in a process, before the
// toolkit reads the environment; the servers inherit it.
void useUtf8CharacterType();

// Makes GTK's texts, wxWidgets' own texts and those of the engine's
// processes follow code, and lays GTK's dialogs out right to left for
// Arabic. Once, at start-up: before any dialog, and before the engine starts
// its processes, which take the environment set here. The three steps below,
// in their order.
void applyToolkitLanguage(const wxString& code);

// The message locale and LANGUAGE of the process and of the processes it
// starts. Before the toolkit starts, while no other thread reads the
// environment: GTK reads the locale when it starts.
void applyLanguageEnvironment(const wxString& code);

// wxWidgets' catalogs of its own texts (message box captions, the usage
// text). Reading them takes some time: start-up does it once the engine's
// processes are on their way.
void loadToolkitCatalogs(const wxString& code);

// GTK's default text direction; the toolkit must be up.
void applyTextDirection(const wxString& code);

} // namespace mgx
