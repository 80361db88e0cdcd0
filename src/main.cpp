// Process entry. WebKitGTK starts its web and network processes from its
// own helper programs, so every process that runs this executable is the
// GUI process: it goes straight into the toolkit.
#include "logic_app.h"

#include "globals.h"
#include "startup_trace.h"
#include "toolkit_language.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// File names on this desktop are UTF-8 whatever the locale says. Started
// under LANG=C (a service, a cron job, a bare session), the toolkit would
// decode them as ASCII and the installation folder "Mes documents/Été"
// would not be found. The character type alone becomes UTF-8; the language
// of everything else stays as it was. The toolkit reads the environment
// when it starts, and the servers inherit it.
void useUtf8CharacterType()
{
    if (std::setlocale(LC_ALL, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    mgx::replaceLcAllByCategories();
    setenv("LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
}

} // namespace

int main(int argc, char** argv)
{
    mgx::traceStartup("main");
    useUtf8CharacterType();
    const int status = wxEntry(argc, argv);
    if (mgx::versionTold())
        return 0;
    return mgx::firstRun ? mgx::firstRunExitStatus() : status;
}
