#include "translations.h"

#include "globals.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace mgx {

namespace {

const wxString whiteSpace = " \t\r\n\v\f";

wxString trimmed(const wxString& s)
{
    const size_t first = s.find_first_not_of(whiteSpace);
    if (first == wxString::npos)
        return wxString();
    const size_t last = s.find_last_not_of(whiteSpace);
    return s.substr(first, last - first + 1);
}

void addLine(const wxString& line)
{
    if (line.empty() || line[0] == '#')
        return;
    const size_t eq = line.find('=');
    if (eq == wxString::npos)
        return;
    const wxString key = trimmed(line.substr(0, eq));
    const wxString value = trimmed(line.substr(eq + 1));
    if (key.empty() || value.empty())
        return;
    translations[key] = value;
}

} // namespace

void loadTranslations()
{
    const wxString folder = installDir + "/langs/" + currentLanguage + "/";
    wxArrayString files;
    if (wxDir::Exists(folder)) {
        wxLogNull quiet; // an unreadable sub-folder only means fewer files
        wxDir::GetAllFiles(folder, &files, "*.lang", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    }
    // Sorted, so that which file wins does not depend on the file system.
    files.Sort();
    translations.clear();
    for (const wxString& file : files)
        retrieveTranslations(file);
}

void retrieveTranslations(const wxString& fileName)
{
    if (!wxFileName::FileExists(fileName)) {
        wxLogError("%s", L"E452b Incohérence interne");
        return;
    }
    wxFFile file;
    {
        wxLogNull quiet;
        file.Open(fileName, "rb");
    }
    if (!file.IsOpened()) {
        wxLogError("%s", L"E452c Fichier de traduction illisible : " + fileName);
        return;
    }
    wxString text;
    // Invalid UTF-8 gives an empty text: that file then adds nothing.
    file.ReadAll(&text, wxConvUTF8);
    size_t start = 0;
    while (start < text.length()) {
        size_t nl = text.find('\n', start);
        if (nl == wxString::npos)
            nl = text.length();
        addLine(text.substr(start, nl - start));
        start = nl + 1;
    }
}

wxString translate(const wxString& text)
{
    const auto it = translations.find(text);
    if (it == translations.end() || it->second.empty())
        return text;
    return it->second;
}

const std::vector<LanguageChoice>& languageChoices()
{
    static const std::vector<LanguageChoice> choices = {
        {"English", "en_US"},
        {"French", "fr_FR"},
        {"Arabic", "ar_AR"},
    };
    return choices;
}

wxString knownLanguageOr(const wxString& code, const wxString& fallback)
{
    for (const LanguageChoice& choice : languageChoices())
        if (code == choice.code)
            return code;
    return fallback;
}

} // namespace mgx
