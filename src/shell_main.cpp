// Entry of the shell, "mgx-shell", which "mgx" starts in its own process.
// WebKitGTK starts its web and network processes from its own helper
// programs, so every process that runs this executable is the GUI process:
// it goes straight into the toolkit.
#include "logic_app.h"

#include "globals.h"
#include "startup_trace.h"
#include "toolkit_language.h"

int main(int argc, char** argv)
{
    mgx::traceStartup("main");
    mgx::useUtf8CharacterType();
    const int status = wxEntry(argc, argv);
    if (mgx::versionTold())
        return 0;
    return mgx::firstRun ? mgx::firstRunExitStatus() : status;
}
