#pragma once
// What the settings harnesses compare: every entry of a store by its full
// path, and a store as it reads after being saved the way Flush saves it.

#include "fuzz_support.h"

#include "atomic_file_config.h"

#include <wx/mstream.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mgx::fuzz {

using Entries = std::map<wxString, wxString>; // full path -> value

inline void collect(wxConfigBase& config, const wxString& group, Entries& entries, int depth = 0)
{
    check(depth < 10000, "groups end");
    config.SetPath(group.empty() ? wxString("/") : group);
    wxString name;
    long index = 0;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index)) {
        wxString value;
        config.Read(name, &value);
        long number = 0;
        config.Read(name, &number);
        // The parser takes a name with "/" as it is, but reading it by name
        // reads the path it spells, another entry or none: only its presence
        // is the entry's own.
        if (name.Contains("/"))
            value = "(named like a path)";
        entries[group + "/" + name] = value;
    }
    std::vector<wxString> groups;
    for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& child : groups) {
        collect(config, group + "/" + child, entries, depth + 1);
        config.SetPath(group.empty() ? wxString("/") : group);
    }
}

inline Entries entriesOf(wxConfigBase& config)
{
    Entries entries;
    collect(config, wxString(), entries);
    config.SetPath("/");
    return entries;
}

// What Flush would write, read again as at the next start.
inline std::unique_ptr<AtomicFileConfig> reopened(AtomicFileConfig& config, const char* name)
{
    wxMemoryOutputStream saved;
    check(config.Save(saved, wxConvUTF8), "the store saves");
    std::string bytes(saved.GetSize(), '\0');
    saved.CopyTo(bytes.data(), bytes.size());
    const wxString path = writeScratch(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return std::make_unique<AtomicFileConfig>(path);
}

} // namespace mgx::fuzz
