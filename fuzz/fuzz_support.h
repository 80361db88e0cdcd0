#pragma once
// What every harness needs: the toolkit's base set up without a window, its
// assertions turned into crashes, its log silenced, and a scratch folder for
// the inputs that the code under test reads from files.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

namespace mgx::fuzz {

// Once, from LLVMFuzzerInitialize. A toolkit assertion then aborts, so that
// libFuzzer counts it as a crash: in the program it would show a blocking
// dialog. Logging is off (the readers' own messages are checked through
// their results), the locale is a UTF-8 one like a desktop session's.
void setUp();

// A folder of this process's own under $TMPDIR (else /tmp), removed at exit.
const wxString& scratchDir();

// Writes bytes to scratchDir()/name, replacing the file; returns its path.
wxString writeScratch(const char* name, const uint8_t* data, size_t size);

// Aborts with a message when a harness's invariant does not hold.
void check(bool condition, const char* what);

} // namespace mgx::fuzz
