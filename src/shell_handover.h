#pragma once
// "mgx" hands every start that opens a window over to the shell, the
// executable "mgx-shell" beside it, in the same process: the same process
// id, arguments and environment, so whoever started "mgx" waits for, signals
// and reads the shell as before.

#include <string>

namespace mgx {

// The shell beside the executable at ownPath (resolved, absolute).
std::string shellBeside(const std::string& ownPath);

// Replaces the process by the shell beside this executable, argv unchanged
// (argv[0] included: the desktop knows the window by it). Returns only when
// that fails, having said why on the terminal; the status to end with.
int handOverToShell(char** argv);

} // namespace mgx
