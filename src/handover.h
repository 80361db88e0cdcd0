#pragma once
// "mgx" loads nothing but the C library: it reads its command line and
// hands the run over, in the same process (the same process id, arguments
// and environment, so whoever started "mgx" waits for, signals and reads
// what runs as before), to one of the executables beside it: the shell,
// "mgx-shell", for every start that opens a window, or "mgx-help" for the
// usage text and the version.

namespace mgx {

// Replaces the process by the executable called name beside this one, argv
// unchanged (argv[0] included: the usage text and the desktop know the
// program by it). Returns only when that fails, having said why on the
// terminal; the status to end with.
int handOverTo(const char* name, char** argv);

} // namespace mgx
