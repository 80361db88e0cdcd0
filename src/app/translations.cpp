#include "translations.h"

#include "globals.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <string>

namespace mgx {

namespace {

bool isWhiteSpace(wchar_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One line, [begin, end) of the file's text: "key = value", both trimmed.
// Worked on in place: with thousands of entries, copies of lines and of
// their halves would cost more than the rest of the reading.
void addLine(const wchar_t* begin, const wchar_t* end)
{
    if (begin == end || *begin == '#')
        return;
    const wchar_t* eq = std::find(begin, end, L'=');
    if (eq == end)
        return;
    const wchar_t* keyBegin = begin;
    const wchar_t* keyEnd = eq;
    while (keyBegin < keyEnd && isWhiteSpace(*keyBegin))
        ++keyBegin;
    while (keyEnd > keyBegin && isWhiteSpace(keyEnd[-1]))
        --keyEnd;
    const wchar_t* valueBegin = eq + 1;
    const wchar_t* valueEnd = end;
    while (valueBegin < valueEnd && isWhiteSpace(*valueBegin))
        ++valueBegin;
    while (valueEnd > valueBegin && isWhiteSpace(valueEnd[-1]))
        --valueEnd;
    if (keyBegin == keyEnd || valueBegin == valueEnd)
        return;
    translations.insert_or_assign(wxString(keyBegin, keyEnd - keyBegin), wxString(valueBegin, valueEnd - valueBegin));
}

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF) to
// wide characters, in one pass that copies runs of ASCII straight through;
// false on the first invalid byte. The toolkit's converter makes two passes,
// and took a third of the load of a large set of files.
bool decodeUtf8(const char* begin, const char* stop, std::wstring& out)
{
    out.clear();
    out.reserve(static_cast<size_t>(stop - begin));
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* const end = reinterpret_cast<const unsigned char*>(stop);
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++p;
            continue;
        }
        int extra;
        char32_t code, least;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        out.push_back(static_cast<wchar_t>(code));
        p += extra + 1;
    }
    return true;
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
    // Room for every entry at once rather than growing step by step: a line
    // takes some 30 bytes or more.
    wxULongLong bytes = 0;
    for (const wxString& file : files) {
        const wxULongLong size = wxFileName::GetSize(file);
        if (size != wxInvalidSize)
            bytes += size;
    }
    translations.reserve(static_cast<size_t>((bytes / 30).GetValue()));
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
    std::string bytes;
    const wxFileOffset length = file.Length();
    if (length > 0) {
        bytes.resize(static_cast<size_t>(length));
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    }
    // Decoded line by line: a line that is not UTF-8 is malformed and
    // skipped, and the rest of the file still loads.
    std::wstring line;
    const char* begin = bytes.data();
    const char* const end = begin + bytes.size();
    while (begin < end) {
        const char* nl = std::find(begin, end, '\n');
        if (decodeUtf8(begin, nl, line))
            addLine(line.data(), line.data() + line.size());
        begin = nl + 1;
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
