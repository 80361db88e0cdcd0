// Entry of "mgx-help", which "mgx" starts for its usage text and its
// version. They need no window: answered here with wxWidgets' base library
// alone, they take a few milliseconds rather than the time it takes to load
// GTK, WebKitGTK and the rest of wxWidgets, and say the same as the shell.
#include "command_line.h"
#include "globals.h"
#include "quick_answer.h"
#include "toolkit_language.h"
#include "translations.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

int main(int argc, char** argv)
{
    using namespace mgx;
    QuickAnswer quick = quickAnswerOf(argc, argv);
    if (quick == QuickAnswer::None)
        quick = QuickAnswer::Usage; // run by itself: what it can tell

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
