// Entry of the shell, "mgx-shell", which "mgx" starts in its own process.
// WebKitGTK starts its web and network processes from its own helper
// programs, so every process that runs this executable is the GUI process:
// it goes straight into the toolkit.
#include "logic_app.h"

#include "curl_library.h"

#include "globals.h"
#include "startup_trace.h"
#include "toolkit_language.h"

int main(int argc, char** argv)
{
    mgx::traceStartup("main");
    mgx::useUtf8CharacterType();
    const int status = wxEntry(argc, argv);
    // However the run ended (a missing descriptor ends it early): not beside
    // the library's initialisation.
    mgx::finishLoadingCurl();
    if (mgx::versionTold())
        return 0;
    return mgx::firstRun ? mgx::firstRunExitStatus() : status;
}
