#pragma once
// The command line's answers that need no window: the usage text and the
// version. mgx-help and the shell run directly give them the same way: in
// the user's language, on the terminal, with no display needed.

#include "command_line.h"

#include <wx/string.h>

#include <functional>

class wxCmdLineParser;

namespace mgx {

// From here on, messages (the translation files' faults too) go to the
// terminal rather than to a window.
void sendMessagesToTerminal();

// Sets currentLanguage to the one the user chose for the installation in
// installDir (its descriptor names its settings); unchanged when the
// descriptor cannot be read.
void readStoredLanguage();

// Tells the version ("--version") or the usage text ("--help", or a command
// line the parser refuses, after its fault) on the terminal, in the toolkit's
// words for the parser's own texts. declare declares the whole command line
// on the parser, the toolkit's standard switches first. The language, its
// environment and the program's translations must be in place. True when
// the version was told, which ends the run with success; the usage text ends
// it as a refused start does.
bool answerQuickly(QuickAnswer answer, int argc, wxChar** argv,
                   const std::function<void(wxCmdLineParser&)>& declare);

} // namespace mgx
