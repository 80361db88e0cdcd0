// Tabs on the real engine, in-process: the main window as the program builds
// it (ribbon from the server's interface description), against a demo
// installation whose stack already answers.
//
//   bench_tabs INSTALL_DIR pss N,N...     opens tabs on the start page one
//       after the other; at each N writes "mgx-pss: N KB PROCESSES" for this
//       process and every process it started (the engine's)
//   bench_tabs INSTALL_DIR commands COUNT writes "command MS ROUND_TRIP_MS"
//       and "baseline MS ROUND_TRIP_MS" COUNT times each, interleaved: from a
//       ribbon command's dispatch (dispatchCommand of a page address) to the
//       page's getPage starting to run, as the page's own clock tells, and
//       to the title getPage then sets reaching the frame; the baseline hands
//       the same script to the engine directly, with no dispatch
//   bench_tabs INSTALL_DIR cycles N       a tab opened and closed N times
//       after a warm-up of 100, by the commands of Ctrl+N and Ctrl+W
//   bench_tabs INSTALL_DIR ribbons N      the ribbon replaced N times after a
//       warm-up of 100, by the page's links to a "menu.xml" (simple and full
//       in turn), downloaded by the engine as the server sends them (the
//       engine's web process takes some 0.6 MB more over the first hundred
//       or so, a bare view's too, then no more)
//   bench_tabs INSTALL_DIR navigations N  N loads in one tab after a warm-up
//       of 100, going round the demo's pages
//   Each of these three writes "mgx-growth: KIND DONE SHELL_KB ENGINE_KB
//   HEAP_KB SHELL_PRIVATE_KB ENGINE_PRIVATE_KB SHELL_ANONYMOUS_KB
//   ENGINE_ANONYMOUS_KB" at the end of the warm-up and at intervals: the PSS
//   of this process and of the engine's processes it started, the bytes its
//   heap holds in use (mallinfo2, its mapped blocks too), and the private and
//   the anonymous memory of both
#include "gui_main.h"
#include "process_memory.h"

#include "command_dispatcher.h"
#include "command_table.h"
#include "descriptor.h"
#include "engine.h"
#include "engine_startup.h"
#include "globals.h"
#include "interface_download.h"
#include "logic_frame.h"
#include "page_scripts.h"
#include "process.h"
#include "server_connection.h"
#include "tabs.h"
#include "webview_chromium3.h"
#include "webview_factory_chromium.h"

#include <wx/aui/auibook.h>
#include <wx/tokenzr.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

namespace {

using mgx::bench::pumpFor;
using mgx::bench::pumpUntil;

// Settling time after the loads, as in bench_floor.
const int settleMs = 1500;

double wallMs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// getPage reports when it starts: the page's wall clock in milliseconds and
// the address, in the title, before it does its own work.
const char* const wrapper =
    "(function () {"
    "  if (window.benchWrapped) return;"
    "  window.benchWrapped = true;"
    "  var original = window.getPage;"
    "  window.getPage = function (address) {"
    "    var at = performance.timeOrigin + performance.now();"
    "    document.title = 'bench ' + at.toFixed(3) + ' ' + address;"
    "    return original.apply(this, arguments);"
    "  };"
    "})();";

bool prepare(const wxString& install)
{
    mgx::installDir = install;
    if (!mgx::changeDir(install) || !mgx::readDescriptor()) {
        std::fprintf(stderr, "bench_tabs: %s is not an installation\n", static_cast<const char*>(install.utf8_str()));
        return false;
    }
    mgx::serverMode = true;
    mgx::onlineMode = false;
    mgx::serverAddress = wxString::Format("127.0.0.1:%ld", mgx::webServerPort);
    if (!mgx::probeServer() || !mgx::downloadInterface()) {
        std::fprintf(stderr, "bench_tabs: the server of %s does not answer\n",
                     static_cast<const char*>(install.utf8_str()));
        return false;
    }
    wxWebView::RegisterFactory(mgx::wxWebViewBackendChromium,
                               wxSharedPtr<wxWebViewFactory>(new mgx::wxWebViewFactoryChromium));
    return mgx::startEngine();
}

class Harness {
public:
    Harness()
    {
        frame = new mgx::LogicFrame(nullptr, wxString());
        frame->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            ++loads;
            event.Skip();
        });
        frame->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
            // Several titles may arrive in one turn of the loop: the page's
            // own follows ours closely.
            if (event.GetString().StartsWith("bench "))
                benchTitle = event.GetString();
            else
                ++pageTitles;
            event.Skip();
        });
        frame->Show();
    }
    ~Harness()
    {
        frame->Destroy();
        pumpFor(300);
    }

    bool openTab()
    {
        const int before = loads;
        frame->tabs().addTab(wxString(), wxString(), true);
        return pumpUntil([&] { return loads > before; }, 60000);
    }

    mgx::LogicFrame* frame;
    int loads = 0;
    wxString benchTitle; // the last title set by the wrapper of getPage
    int pageTitles = 0;  // titles set by the page itself
};

int measurePss(const std::vector<long>& counts)
{
    Harness harness;
    int tabs = 0;
    for (long count : counts) {
        while (tabs < count) {
            if (!harness.openTab()) {
                std::fprintf(stderr, "bench_tabs: tab %d did not load\n", tabs + 1);
                return 1;
            }
            ++tabs;
        }
        pumpFor(settleMs);
        std::printf("mgx-pss: %d %ld %d\n", tabs, bench_tree_pss_kb(getpid()), bench_tree_size(getpid()));
        std::fflush(stdout);
        if (std::getenv("BENCH_VERBOSE"))
            bench_tree_report(getpid(), stderr);
    }
    return 0;
}

struct Delays {
    double toPage = -1;    // until the page's getPage started, by the page's clock
    double roundTrip = -1; // until the title it then set reached the frame
};

// Sends one page address, by dispatch or directly.
Delays oneCommand(Harness& harness, int n, bool dispatch)
{
    const int id = 39001;
    const wxString address = wxString::Format("/customers?bench=%d", n);
    harness.benchTitle.clear();
    const int pageTitles = harness.pageTitles;
    auto* view = wxDynamicCast(harness.frame->tabs().currentWebView(), mgx::wxWebViewChromium);
    const double start = wallMs();
    if (dispatch) {
        harness.frame->commands().commandMap()[id] = address;
        harness.frame->commands().dispatchCommand(id);
    } else {
        view->browser()->ExecuteJavaScript(mgx::pageScript(address));
    }
    const wxString expected = " " + address;
    if (!pumpUntil([&] { return harness.benchTitle.EndsWith(expected); }, 10000))
        return Delays();
    Delays delays;
    delays.roundTrip = wallMs() - start;
    double at = 0;
    harness.benchTitle.Mid(6).BeforeFirst(' ').ToCDouble(&at);
    delays.toPage = at - start;
    // The page goes on to show the customers; let it finish first.
    pumpUntil([&] { return harness.pageTitles > pageTitles; }, 5000);
    pumpFor(20);
    return delays;
}

int measureCommands(int count)
{
    Harness harness;
    if (!harness.openTab())
        return 1;
    pumpFor(500);
    auto* view = wxDynamicCast(harness.frame->tabs().currentWebView(), mgx::wxWebViewChromium);
    view->RunScript(wrapper);
    pumpFor(200);
    for (int i = 0; i < count; ++i) {
        // Alternate which goes first, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool dispatch = (i + k) % 2 == 0;
            const Delays delays = oneCommand(harness, 2 * i + k, dispatch);
            if (delays.roundTrip < 0) {
                std::fprintf(stderr, "bench_tabs: the page did not run getPage\n");
                return 1;
            }
            std::printf("%s %.3f %.3f\n", dispatch ? "command" : "baseline", delays.toPage, delays.roundTrip);
        }
    }
    std::fflush(stdout);
    return 0;
}

// --- Growth over repeated work ---------------------------------------------

// The heap's bytes in use, those of its large blocks (mapped one by one) too.
size_t heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024;
}

// "mgx-growth: KIND DONE SHELL_PSS ENGINE_PSS HEAP SHELL_PRIVATE ENGINE_PRIVATE
// SHELL_ANONYMOUS ENGINE_ANONYMOUS", in KB.
void printGrowth(const char* kind, int done)
{
    const long shell = bench_process_pss_kb(getpid());
    const long shellPrivate = bench_process_private_kb(getpid());
    const long shellAnonymous = bench_process_anonymous_kb(getpid());
    std::printf("mgx-growth: %s %d %ld %ld %zu %ld %ld %ld %ld\n", kind, done, shell,
                bench_tree_pss_kb(getpid()) - shell, heapInUseKb(), shellPrivate,
                bench_tree_private_kb(getpid()) - shellPrivate, shellAnonymous,
                bench_tree_anonymous_kb(getpid()) - shellAnonymous);
    std::fflush(stdout);
}

// The same work done again and again: what the memory does after a warm-up.
// step(i) does the i-th piece of work (from 0) and says whether it worked.
int measureGrowth(const char* kind, int warmUp, int count, int every, const std::function<bool(int)>& step)
{
    for (int i = 0; i < warmUp + count; ++i) {
        if (i >= warmUp && (i - warmUp) % every == 0) {
            pumpFor(settleMs);
            printGrowth(kind, i - warmUp);
            if (std::getenv("BENCH_VERBOSE")) {
                std::fprintf(stderr, "bench_tabs: %s %d, %d web views and %d downloads in memory\n", kind,
                             i - warmUp, mgx::engine::liveWebViews(), mgx::engine::liveDownloads());
                bench_tree_report(getpid(), stderr);
            }
        }
        if (!step(i)) {
            std::fprintf(stderr, "bench_tabs: %s %d did not finish\n", kind, i + 1);
            return 1;
        }
    }
    pumpFor(settleMs);
    printGrowth(kind, count);
    return 0;
}

// What the frame does for a key's command: the menu event its accelerator sends.
void sendCommand(mgx::LogicFrame& frame, const char* name)
{
    wxCommandEvent event(wxEVT_MENU, mgx::namedCommand(name)->id);
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
}

int measureTabCycles(int count)
{
    Harness harness;
    if (!harness.openTab())
        return 1;
    wxAuiNotebook* notebook = harness.frame->tabs().notebook();
    return measureGrowth("cycles", 100, count, 50, [&](int) {
        const size_t tabs = notebook->GetPageCount();
        const int loads = harness.loads;
        sendCommand(*harness.frame, "ADD_TAB");
        if (!pumpUntil([&] { return harness.loads > loads && notebook->GetPageCount() == tabs + 1; }, 60000))
            return false;
        sendCommand(*harness.frame, "CLOSE_CURRENT_TAB");
        return pumpUntil([&] { return notebook->GetPageCount() == tabs; }, 60000);
    });
}

int measureRibbons(int count)
{
    Harness harness;
    if (!harness.openTab())
        return 1;
    wxWebView* view = harness.frame->tabs().currentWebView();
    const int loads = harness.loads;
    view->LoadURL(mgx::serverUrl() + "/menus");
    if (!pumpUntil([&] { return harness.loads > loads; }, 60000))
        return 1;
    mgx::Ribbon& ribbon = harness.frame->ribbon();
    return measureGrowth("ribbons", 100, count, 20, [&](int i) {
        const wxString before = ribbon.currentInterface();
        view->RunScript(i % 2 == 0 ? "document.getElementById('menu-simple').click();"
                                   : "document.getElementById('menu-full').click();");
        if (!pumpUntil([&] { return ribbon.currentInterface() != before && !ribbon.readingDescriptions(); }, 30000))
            return false;
        // The replaced pages go at the next idle time.
        pumpFor(20);
        return true;
    });
}

int measureNavigations(int count)
{
    Harness harness;
    if (!harness.openTab())
        return 1;
    wxWebView* view = harness.frame->tabs().currentWebView();
    const char* const pages[] = {"/customers", "/invoices", "/reports", "/menus", "/"};
    return measureGrowth("navigations", 100, count, 100, [&](int i) {
        const int loads = harness.loads;
        view->LoadURL(mgx::serverUrl() + pages[i % 5]);
        return pumpUntil([&] { return harness.loads > loads; }, 30000);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_tabs INSTALL_DIR pss N,N... | INSTALL_DIR commands COUNT\n"
                             "       | INSTALL_DIR cycles|ribbons|navigations COUNT\n");
        return 2;
    }
    mgx::bench::GuiSession gui(argc, argv);
    if (!gui.ok() || !prepare(wxString::FromUTF8(argv[1])))
        return 1;
    const std::string mode = argv[2];
    int status = 2;
    if (mode == "pss") {
        std::vector<long> counts;
        for (const wxString& item : wxStringTokenize(argv[3], ",")) {
            long n = 0;
            if (item.ToLong(&n) && n > 0)
                counts.push_back(n);
        }
        status = measurePss(counts);
    } else if (mode == "commands") {
        status = measureCommands(std::atoi(argv[3]));
    } else if (mode == "cycles") {
        status = measureTabCycles(std::atoi(argv[3]));
    } else if (mode == "ribbons") {
        status = measureRibbons(std::atoi(argv[3]));
    } else if (mode == "navigations") {
        status = measureNavigations(std::atoi(argv[3]));
    }
    mgx::shutdownEngine();
    return status;
}
