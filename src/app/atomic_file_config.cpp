#include "atomic_file_config.h"

#include "replace_file.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/ffile.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mgx {

namespace {

// UTF-8 as RFC 3629 has it. The toolkit's decoder also takes over-long forms
// (E0 80 80 for U+0000, E0 80 AF for "/"), surrogates and code points beyond
// U+10FFFF; a U+0000 from one would end the text the parser is given, so
// every line after it would be lost, and lost from the file at the next write.
bool isStrictUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int more;
        unsigned char low = 0x80, high = 0xBF; // bounds of the byte after c
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                low = 0xA0; // over-long
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                low = 0x90; // over-long
            else if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else {
            return false;
        }
        if (end - p < more || *p < low || *p > high)
            return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += more;
    }
    return true;
}

// The toolkit's parser asserts (in the program: a blocking dialog) on a key
// that it reads as empty and on a second header of one group. The helpers
// below read a line as that parser does: it splits lines at CR as well as LF,
// stops at a NUL, skips leading white space as the C library classifies it
// (beyond ASCII in a UTF-8 locale) and takes a backslash as an escape.

wxString unescapedName(const wxString& text)
{
    wxString name;
    for (const wxChar* p = text.c_str(); *p; ++p) {
        if (*p == '\\' && !*++p)
            break;
        name += *p;
    }
    return name;
}

const wxChar* parsedStart(const wxChar* p)
{
    while (wxIsspace(*p))
        ++p;
    return p;
}

// The group path a header line names, as the parser would pass it on.
bool headerGroup(const wxChar* start, wxString& group)
{
    if (*start != '[')
        return false;
    const wxChar* end = start;
    while (*++end != ']') {
        if (*end == '\\')
            ++end;
        if (*end == '\0')
            return false; // unclosed: the parser skips the line
    }
    group = "/" + unescapedName(wxString(start + 1, end - start - 1));
    return true;
}

bool emptyKey(const wxChar* start)
{
    const wxChar* end = start;
    while (*end && *end != '=') {
        if (*end == '\\' && !*++end)
            break;
        ++end;
    }
    const wxString key = unescapedName(wxString(start, end - start).Trim());
    return key.empty() && *parsedStart(end) == '=';
}

// The key an entry line names (lower case, as the parser compares), or false
// when the line has no "=".
bool entryKey(const wxChar* start, wxString& key)
{
    const wxChar* end = start;
    while (*end && *end != '=') {
        if (*end == '\\' && !*++end)
            return false;
        ++end;
    }
    if (*end != '=')
        return false;
    key = unescapedName(wxString(start, end - start).Trim()).Lower();
    return true;
}

wxString readableLines(const wxString& path)
{
    wxFFile file;
    {
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
            return wxString();
    }
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = file.Read(chunk, sizeof chunk)) > 0)
        bytes.append(chunk, n);

    // Which groups have had their header, found the way the parser finds them
    // (case and "." / ".." included).
    wxStringInputStream none{wxString()};
    wxFileConfig groups(none);
    bool skippingGroup = false;
    // Per group, the keys met: whether one was marked immutable ("!") and
    // which line holds the value the parser keeps.
    struct KeyLine {
        bool immutable;
        size_t line;
    };
    std::map<wxString, std::map<wxString, KeyLine>> keys;

    std::vector<wxString> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string raw = bytes.substr(start, end - start);
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        // A line reads up to a NUL, as it always has; the lines after it stay.
        raw.resize(std::min(raw.find('\0'), raw.size()));
        if (!isStrictUtf8(raw))
            continue;
        const wxString line = wxString::FromUTF8(raw.data(), raw.size());
        const wxChar* first = parsedStart(line.c_str());
        wxString group;
        if (headerGroup(first, group)) {
            groups.SetPath(group);
            // The root's header may repeat. A repeated group loses its lines:
            // under the group before it they would change that one's values.
            skippingGroup = !groups.GetPath().empty() && groups.HasEntry("header");
            groups.Write("header", 1);
        }
        if (skippingGroup || emptyKey(first))
            continue;
        // A key given twice, once marked immutable, reads as the parser's
        // mood takes it: which line wins depends on the other keys around, so
        // adding or deleting one would change the value. The first line
        // stays. The parser looks for the mark after undoing escapes, so
        // "\!key" is marked as "!key" is.
        wxString key;
        bool immutable = false;
        if (*first != '[' && entryKey(first, key)) {
            immutable = key.StartsWith("!", &key);
            const auto [seen, added] = keys[groups.GetPath().Lower()].emplace(key, KeyLine{immutable, lines.size()});
            if (!added) {
                if (immutable || seen->second.immutable)
                    continue;
                // Otherwise the last line gives the value, and a deletion or a
                // change reaches only that line: the earlier one would bring
                // an old value back. Only the last line stays.
                lines[seen->second.line].clear();
                seen->second.line = lines.size();
            }
        }
        lines.push_back(line + '\n');
    }
    wxString text;
    for (const wxString& line : lines)
        text << line;
    return text;
}

} // namespace

AtomicFileConfig::AtomicFileConfig(const wxString& path)
    : wxFileConfig(*std::make_unique<wxStringInputStream>(readableLines(path)), wxConvUTF8), path_(path)
{
    // Saving happens only in Flush below, never in the base destructor.
    DisableAutoSave();
    // A value reads back as it was written: "$HOME" or "\$" in a typed
    // server address is text, not something to expand.
    SetExpandEnvVars(false);
}

bool AtomicFileConfig::Flush(bool)
{
    wxMemoryOutputStream buffer;
    if (!Save(buffer, wxConvUTF8))
        return false;
    const size_t size = buffer.GetSize();
    std::string bytes(size, '\0');
    buffer.CopyTo(bytes.data(), size);

    if (!replaceFile(path_, bytes)) {
        wxLogDebug("settings: cannot replace %s", path_);
        return false;
    }
    return true;
}

} // namespace mgx
