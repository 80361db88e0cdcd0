#pragma once
// The program's command line: nine switches and up to eight ignored
// positional parameters, declared on and read from the toolkit's parser.

class wxCmdLineParser;

namespace mgx {

// Declares the positional parameters and the nine switches (after the
// toolkit's standard ones, which the caller declares).
void declareCommandLine(wxCmdLineParser& parser);

// Sets moduleLetter from the first module switch given, in the order
// "a", "c", "t", "i", "p", "r", "d", and firstRun from "f".
void evaluateCommandLine(const wxCmdLineParser& parser);

} // namespace mgx
