// A ".lang" file, read the way the program reads one: every entry that lands
// in the table has a non-empty, trimmed key without "=", a non-empty trimmed
// value, and translate() finds it; the same file with Windows line ends gives
// the same table.
#include "fuzz_support.h"

#include "globals.h"
#include "translations.h"

#include <string>

namespace {

const wxString whiteSpace = " \t\r\n\v\f";

bool trimmed(const wxString& s)
{
    return !s.empty() && whiteSpace.find(s[0]) == wxString::npos && whiteSpace.find(s.Last()) == wxString::npos;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using mgx::fuzz::check;
    const wxString path = mgx::fuzz::writeScratch("fuzz.lang", data, size);
    mgx::translations.clear();
    mgx::retrieveTranslations(path);

    bool anyEquals = false;
    for (size_t i = 0; i < size && !anyEquals; ++i)
        anyEquals = data[i] == '=';
    check(anyEquals || mgx::translations.empty(), "entries only from lines with \"=\"");

    for (const auto& [key, value] : mgx::translations) {
        check(trimmed(key), "key non-empty and trimmed");
        check(trimmed(value), "value non-empty and trimmed");
        check(key.find('=') == wxString::npos, "key ends at the first \"=\"");
        check(key.find('\n') == wxString::npos && value.find('\n') == wxString::npos, "one line per entry");
        check(mgx::translate(key) == value, "translate finds the entry");
        // Shown by the toolkit, which encodes it (and asserts on what it cannot).
        check(value.utf8_str().length() >= value.length(), "the value encodes as UTF-8");
    }

    const mgx::TranslationTable unixTable = mgx::translations;
    std::string windows;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            windows += '\r';
        windows += static_cast<char>(data[i]);
    }
    const wxString crlf = mgx::fuzz::writeScratch("crlf.lang", reinterpret_cast<const uint8_t*>(windows.data()),
                                                  windows.size());
    mgx::translations.clear();
    mgx::retrieveTranslations(crlf);
    check(mgx::translations == unixTable, "Windows line ends read the same");
    return 0;
}
