// The settings store's writes as the program makes them (writeSetting,
// deleteSetting): each takes the lock, re-reads the file another copy of the
// program may have replaced, applies its one change and replaces the file.
// The input is the file that other copy left, then, after a line "%%", the
// changes, one a line: "+key=text", "#key=number", "-key" (delete).
// Every key written reads back with its last value, from the store and from
// a fresh read of the file; every entry of the file that no change touched
// reads the same afterwards, when the file read back the same on its own.
#include "settings_entries.h"
#include "unicode_text.h"

#include "globals.h"
#include "settings.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

namespace {

using mgx::fuzz::check;
using mgx::fuzz::Entries;

struct Change {
    char kind; // '+', '#', '-'
    wxString key;
    wxString text;
    long number = 0;
};

// A key as the program names one: letters, digits, "_".
bool plainKey(std::string_view key)
{
    if (key.empty() || key.size() > 32)
        return false;
    for (const char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

std::optional<Change> parseChange(std::string_view line)
{
    if (line.size() < 2)
        return std::nullopt;
    Change change{line.front(), {}, {}};
    line.remove_prefix(1);
    const size_t equals = line.find('=');
    const std::string_view key = line.substr(0, equals);
    if (!plainKey(key))
        return std::nullopt;
    change.key = wxString::FromUTF8(key.data(), key.size());
    if (change.kind == '-')
        return equals == std::string_view::npos ? std::optional(change) : std::nullopt;
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string value(line.substr(equals + 1));
    if (change.kind == '#') {
        if (value.empty() || value.size() > 19 || value.find_first_not_of("-0123456789") != std::string::npos)
            return std::nullopt;
        errno = 0;
        char* end = nullptr;
        change.number = std::strtol(value.c_str(), &end, 10);
        if (errno != 0 || *end != '\0')
            return std::nullopt;
        change.text = wxString::Format("%ld", change.number);
        return change;
    }
    if (change.kind != '+')
        return std::nullopt;
    // Text as a user types it: UTF-8 without control characters.
    change.text = wxString::FromUTF8(value.data(), value.size());
    if (change.text.empty() != value.empty() || !mgx::holdsOnlyUnicode(change.text))
        return std::nullopt;
    for (const wxUniChar c : change.text)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7f)
            return std::nullopt;
    return change;
}

std::vector<Change> parseChanges(std::string_view text)
{
    std::vector<Change> changes;
    while (!text.empty() && changes.size() < 16) {
        const size_t end = std::min(text.find('\n'), text.size());
        if (auto change = parseChange(text.substr(0, end)))
            changes.push_back(*change);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return changes;
}

// A key the file marks immutable ("!key=") refuses writes: the program cannot
// change it, and the harness leaves it alone.
bool writable(const wxString& path, const wxString& key)
{
    mgx::AtomicFileConfig probe(path);
    const wxString marker = "\x01probe";
    wxString value;
    return probe.Write(key, marker) && probe.Read(key, &value) && value == marker;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    wxSetEnv("XDG_CONFIG_HOME", mgx::fuzz::scratchDir());
    mgx::appCompany = "ACME";
    mgx::appName = "Gestion";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t separator = input.rfind("\n%%\n");
    const std::string_view file = input.substr(0, separator);
    const std::vector<Change> changes =
        separator == std::string_view::npos ? std::vector<Change>() : parseChanges(input.substr(separator + 4));

    const wxString original =
        mgx::fuzz::writeScratch("original.conf", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    Entries before;
    bool stable = false;
    {
        mgx::AtomicFileConfig config(original);
        before = mgx::fuzz::entriesOf(config);
        stable = mgx::fuzz::entriesOf(*mgx::fuzz::reopened(config, "saved.conf")) == before;
    }

    // The other copy's file, where this copy keeps its store.
    const wxString path = mgx::settingsFilePath(mgx::appCompany, mgx::appName);
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    mgx::fuzz::writeScratch("ACME/Gestion.conf", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    mgx::openSettings();

    std::map<wxString, std::optional<wxString>> written; // lower-case key -> value, none when deleted
    for (const Change& change : changes) {
        if (!writable(path, change.key))
            continue;
        if (change.kind == '+')
            mgx::writeSetting(change.key, change.text);
        else if (change.kind == '#')
            mgx::writeSetting(change.key, change.number);
        else
            mgx::deleteSetting(change.key);
        written[change.key.Lower()] =
            change.kind == '-' ? std::nullopt : std::optional<wxString>(change.text);

        for (const auto& [key, value] : written) {
            wxString read;
            check(mgx::readSetting(key, read) == value.has_value(), "a written key is there, a deleted one is not");
            check(!value || read == *value, "a written key reads back its value");
        }
    }

    mgx::AtomicFileConfig fresh(path);
    for (const auto& [key, value] : written) {
        wxString read;
        check(fresh.Read(key, &read) == value.has_value(), "a written key is in the file, a deleted one is not");
        check(!value || read == *value, "a written key reads back its value from the file");
    }
    if (stable) {
        const Entries after = mgx::fuzz::entriesOf(fresh);
        for (const auto& [key, value] : before) {
            if (written.count(key.Mid(1).Lower()))
                continue;
            const auto kept = after.find(key);
            check(kept != after.end() && kept->second == value, "an entry no write touched reads the same");
        }
    }
    delete wxConfigBase::Set(nullptr);
    return 0;
}
