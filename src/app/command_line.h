#pragma once
// The program's command line: nine switches, "--version" and up to eight
// ignored positional parameters, declared on and read from the toolkit's
// parser.

#include "quick_switches.h"

#include <wx/string.h>

class wxCmdLineParser;

namespace mgx {

// Declares the positional parameters, the nine switches and "--version"
// (after the toolkit's standard ones, which the caller declares).
void declareCommandLine(wxCmdLineParser& parser);

// What a command line asks that needs neither the toolkit's display nor the
// engine, from the toolkit's arguments (see quick_switches.h).
QuickAnswer quickAnswer(int argc, const wxChar* const* argv);

// "mgx" and the program's version, one line.
wxString versionText();

// Sets moduleLetter from the first module switch given, in the order
// "a", "c", "t", "i", "p", "r", "d", and firstRun from "f".
void evaluateCommandLine(const wxCmdLineParser& parser);

} // namespace mgx
