// Entry of "mgx". Its usage text and its version need no window: they are
// answered here, with wxWidgets' base library alone, in a few milliseconds
// rather than the time it takes to load GTK, WebKitGTK and the rest of
// wxWidgets. Every other start goes to the shell at once.
#include "command_line.h"
#include "globals.h"
#include "quick_answer.h"
#include "shell_handover.h"
#include "startup_trace.h"
#include "toolkit_language.h"
#include "translations.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

int main(int argc, char** argv)
{
    using namespace mgx;
    const QuickAnswer quick = quickAnswer(argc, argv);
    if (quick == QuickAnswer::None) {
        traceStartup("launch");
        return handOverToShell(argv);
    }

    useUtf8CharacterType();
    wxInitializer base(argc, argv);
    if (!base.IsOk()) {
        std::fputs("mgx: cannot initialise wxWidgets\n", stderr);
        return 255;
    }
    sendMessagesToTerminal();
    installDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    readStoredLanguage();
    applyLanguageEnvironment(currentLanguage);
    loadTranslations();
    // The shell declares the toolkit's standard switches through its
    // application object; wxWidgets' GUI part adds none on GTK.
    const bool versionTold = answerQuickly(quick, wxTheApp->argc, wxTheApp->argv, [](wxCmdLineParser& parser) {
        wxTheApp->OnInitCmdLine(parser);
        declareCommandLine(parser);
    });
    return versionTold ? 0 : 255;
}
