// A settings file, read through AtomicFileConfig as the program opens its
// store: nothing the toolkit's parser meets may assert (in the program that is
// a blocking dialog at start-up). What was read is then saved the way Flush
// saves it and read again: every entry comes back with its value. A server
// address as a user might type it comes back the same from a store of its own.
#include "settings_entries.h"
#include "unicode_text.h"

namespace {

using mgx::fuzz::check;
using mgx::fuzz::Entries;
using mgx::fuzz::collect;
using mgx::fuzz::reopened;

// The first line of the input as a value a user might type into a one-line
// field: UTF-8 without control characters (else empty). The characters are
// looked at, not the bytes: the toolkit decodes E0 80 80 to U+0000.
wxString typedValue(const uint8_t* data, size_t size)
{
    size_t end = 0;
    while (end < size && data[end] != '\n')
        ++end;
    const wxString value = wxString::FromUTF8(reinterpret_cast<const char*>(data), end);
    for (const wxUniChar c : value)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7f)
            return wxString();
    return mgx::holdsOnlyUnicode(value) ? value : wxString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = mgx::fuzz::writeScratch("settings.conf", data, size);
    mgx::AtomicFileConfig config(path);
    wxString value;
    config.Read("locale", &value);
    config.Read("server", &value);
    const wxString typed = typedValue(data, size);
    config.Write("server", typed); // refused when the file marks "server" immutable ("!server=")
    Entries before;
    collect(config, wxString(), before);
    Entries after;
    collect(*reopened(config, "saved.conf"), wxString(), after);
    check(after == before, "a saved store reads back the same");

    // A typed address in the store as the program keeps it.
    mgx::AtomicFileConfig fresh{wxString()};
    fresh.Write("server", typed);
    check(reopened(fresh, "fresh.conf")->Read("server", &value) && value == typed,
          "a written value reads back the same");
    return 0;
}
