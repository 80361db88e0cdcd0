// Process entry. WebKitGTK starts its web and network processes from its
// own helper programs, so every process that runs this executable is the
// GUI process: it goes straight into the toolkit.
#include "logic_app.h"

#include "globals.h"

int main(int argc, char** argv)
{
    const int status = wxEntry(argc, argv);
    return mgx::firstRun ? mgx::firstRunExitStatus() : status;
}
