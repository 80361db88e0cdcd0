// Entry of "mgx": the start-up's first few hundred microseconds. Every start
// that opens a window goes to the shell at once; the usage text and the
// version, which need no window, go to a small program that loads
// wxWidgets' base library alone rather than GTK, WebKitGTK and the rest.
#include "handover.h"
#include "quick_switches.h"
#include "startup_trace.h"

int main(int argc, char** argv)
{
    using namespace mgx;
    if (quickAnswerOf(argc, argv) != QuickAnswer::None)
        return handOverTo("mgx-help", argv);
    traceStartup("launch");
    return handOverTo("mgx-shell", argv);
}
