#pragma once
// Running outside programs from the installation folder. The working
// directory is the hidden argument: callers changeDir into the program's
// folder, then name the program relative to it.

#include <wx/string.h>

#include <cstdint>

namespace mgx {

// Makes path the working directory; logs path + "/ Accès impossible 2" when it cannot.
bool changeDir(const wxString& path);

// Starts program (relative names against the working directory, never PATH)
// with commandLine split at single blanks as its argument vector. Standard
// streams go to /dev/null and no descriptor of the shell is inherited.
// wait: blocks until the child ends and returns 0. Otherwise returns the
// child's process id (0 when it could not start); the child is reaped when
// it ends without blocking the caller.
uint32_t launchProcess(const wxString& program, const wxString& commandLine, bool wait);

} // namespace mgx
