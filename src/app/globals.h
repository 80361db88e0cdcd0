#pragma once
// Process-wide values and mode flags. One instance each, GUI thread only;
// only the writers named beside each value change it.

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <string_view>
#include <unordered_map>

namespace mgx {

extern wxString installDir;      // folder of the executable, no trailing separator
extern wxString appName;         // descriptor "name"; the interface description may replace it
extern wxString appCompany;      // descriptor "company"
extern wxString appMail;         // descriptor "mail"
extern wxString appPhone;        // descriptor "phone"
extern wxString appDomain;       // descriptor "domain"
extern wxString siteUrl;         // "http://" + appDomain
extern wxString serverAddress;   // address as the user typed it
extern wxString currentLanguage; // "fr_FR", "en_US" or "ar_AR"
extern wxString moduleLetter;    // "a", "c", "t", "i", "p", "r" or "d"
extern wxString userAgent;       // browser engine user agent
extern wxString interfaceText;   // body of the last interface download
extern wxXmlDocument interfaceDocument;

// Hashes the characters in place: no copy per look-up.
struct StringHash {
    size_t operator()(const wxString& s) const
    {
        return std::hash<std::wstring_view>()(std::wstring_view(s.wc_str(), s.length()));
    }
};
using TranslationTable = std::unordered_map<wxString, wxString, StringHash>;
extern TranslationTable translations;

extern bool serverMode;    // a regular file "server" lies in installDir
extern bool onlineMode;    // talking to the descriptor's web site
extern bool debugMode;     // never set: "debug" ribbon entries stay hidden
extern bool engineStarted; // browser engine start-up has run
extern bool firstRun;      // started with "f" / "firstrun"

// Web server port of a local installation: the descriptor's optional "port"
// attribute, 800 when absent.
extern long webServerPort;

} // namespace mgx
