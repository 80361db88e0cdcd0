// The big page's rows on the program's side, in-process as bench_tabs: the
// main window as the program builds it, its first tab on the start page,
// then the big page asked for in that tab. Writes what bench_floor --big
// writes: "view W H", "load MS" (the request to wxEVT_WEBVIEW_LOADED), then
// the screen probe's "scroll MS" and "key MS" lines.
//
//   bench_bigpage INSTALL_DIR BIG_URL PROBE
#include "gui_main.h"
#include "probe_child.h"

#include "descriptor.h"
#include "engine_startup.h"
#include "globals.h"
#include "interface_download.h"
#include "logic_frame.h"
#include "process.h"
#include "server_connection.h"
#include "tabs.h"
#include "webview_chromium3.h"
#include "webview_factory_chromium.h"

#include <wx/evtloop.h>
#include <wx/webview.h>

#include <glib-unix.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <time.h>

namespace {

using mgx::bench::pumpFor;
using mgx::bench::pumpUntil;

// As bench_floor --big.
const int settleMs = 500;
const char* const keysTyped = "20";

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool prepare(const wxString& install)
{
    mgx::installDir = install;
    if (!mgx::changeDir(install) || !mgx::readDescriptor()) {
        std::fprintf(stderr, "bench_bigpage: %s is not an installation\n", static_cast<const char*>(install.utf8_str()));
        return false;
    }
    mgx::serverMode = true;
    mgx::onlineMode = false;
    mgx::serverAddress = wxString::Format("127.0.0.1:%ld", mgx::webServerPort);
    if (!mgx::probeServer() || !mgx::downloadInterface()) {
        std::fprintf(stderr, "bench_bigpage: the server of %s does not answer\n",
                     static_cast<const char*>(install.utf8_str()));
        return false;
    }
    wxWebView::RegisterFactory(mgx::wxWebViewBackendChromium,
                               wxSharedPtr<wxWebViewFactory>(new mgx::wxWebViewFactoryChromium));
    return mgx::startEngine();
}

// Runs the probe while the window goes on drawing; its lines, or "" when it
// failed. The loop wakes for the probe's output alone: a timer polling it
// would keep the toolkit's idle processing running, which the program does
// not do while nothing happens.
std::string probe(const char* path, const char* what, wxPoint at, wxSize size, const char* count)
{
    const std::string x = std::to_string(at.x), y = std::to_string(at.y), w = std::to_string(size.x),
                      h = std::to_string(size.y);
    const char* args[] = {what, x.c_str(), y.c_str(), w.c_str(), h.c_str(), count, nullptr};
    struct Watch {
        pid_t pid;
        int fd;
        char out[4096] = "";
        int done = 0;
        wxEventLoop loop;
    } watch;
    watch.pid = bench_probe_spawn(path, args, &watch.fd);
    if (watch.pid < 0)
        return std::string();
    g_unix_fd_add(
        watch.fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](gint, GIOCondition, gpointer data) -> gboolean {
            auto* watch = static_cast<Watch*>(data);
            watch->done = bench_probe_poll(watch->pid, watch->fd, watch->out, sizeof watch->out);
            if (watch->done == 0)
                return G_SOURCE_CONTINUE;
            watch->loop.Exit();
            return G_SOURCE_REMOVE;
        },
        &watch);
    watch.loop.Run();
    return watch.done > 0 ? std::string(watch.out) : std::string();
}

// What SCRIPT gives in the page of VIEW; "" when it failed.
wxString pageSays(wxWebView* view, const char* script)
{
    wxString said;
    bool answered = false;
    wxDynamicCast(view, mgx::wxWebViewChromium)->browser()->EvaluateJavaScript(
        script, [&](bool ok, const wxString& result) {
            answered = true;
            if (ok)
                said = result;
        });
    pumpUntil([&] { return answered; }, 10000);
    return said;
}

int run(const char* bigUrl, const char* probePath)
{
    auto* frame = new mgx::LogicFrame(nullptr, wxString());
    int loads = 0;
    frame->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& event) {
        ++loads;
        event.Skip();
    });
    frame->Show();
    frame->tabs().addTab(wxString(), wxString(), true);
    if (!pumpUntil([&] { return loads > 0; }, 60000)) {
        std::fprintf(stderr, "bench_bigpage: the start page did not load\n");
        return 1;
    }
    wxWebView* view = frame->tabs().currentWebView();
    // The floor's view size, whatever the ribbon takes.
    pumpFor(100);
    frame->SetSize(frame->GetSize() + wxSize(BENCH_VIEW_WIDTH, BENCH_VIEW_HEIGHT) - view->GetSize());
    pumpFor(settleMs);
    std::printf("view %d %d\n", view->GetSize().x, view->GetSize().y);

    const int before = loads;
    const double start = nowMs();
    view->LoadURL(wxString::FromUTF8(bigUrl));
    if (!pumpUntil([&] { return loads > before; }, 60000)) {
        std::fprintf(stderr, "bench_bigpage: the big page did not load\n");
        return 1;
    }
    std::printf("load %.2f\n", nowMs() - start);
    std::fflush(stdout);
    view->SetFocus();
    pumpFor(settleMs);

    const std::string scrolled = probe(probePath, "scroll", view->GetScreenPosition(), view->GetSize(), nullptr);
    if (scrolled.empty())
        return 1;
    std::fputs(scrolled.c_str(), stdout);
    // The field asked for again when the keys did not reach it: the page may
    // have moved under the probe since (each time said in the log).
    std::string typed;
    for (int attempt = 1; attempt <= 3 && typed.empty(); ++attempt) {
        wxString field = pageSays(view, "benchField()");
        for (int waited = 0; field == "scrolling" && waited < 5000; waited += 50) {
            pumpFor(50);
            field = pageSays(view, "benchField()");
        }
        int fx = 0, fy = 0, fw = 0, fh = 0;
        if (std::sscanf(field.utf8_str(), "%d %d %d %d", &fx, &fy, &fw, &fh) != 4) {
            std::fprintf(stderr, "bench_bigpage: the page has no field in view\n");
            return 1;
        }
        const wxPoint at = view->GetScreenPosition();
        typed = probe(probePath, "type", at + wxPoint(fx, fy), wxSize(fw, fh), keysTyped);
        if (typed.empty())
            std::fprintf(stderr, "bench_bigpage: typing %d failed, the field at %d,%d in the view at %d,%d (%dx%d); the page: %s\n",
                         attempt, fx, fy, at.x, at.y, view->GetSize().x, view->GetSize().y,
                         static_cast<const char*>(pageSays(view, "benchState()").utf8_str()));
    }
    if (typed.empty())
        return 1;
    std::fputs(typed.c_str(), stdout);
    std::fflush(stdout);
    frame->Destroy();
    pumpFor(300);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_bigpage INSTALL_DIR BIG_URL PROBE\n");
        return 2;
    }
    mgx::bench::GuiSession gui(argc, argv);
    if (!gui.ok() || !prepare(wxString::FromUTF8(argv[1])))
        return 1;
    const int status = run(argv[2], argv[3]);
    mgx::shutdownEngine();
    return status;
}
