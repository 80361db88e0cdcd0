// The first text field of a run: the main window as the program builds it,
// its start page loaded from a demo installation whose stack already
// answers; then a field of the page is clicked and typed in, as a person
// would (xdotool), while a 1 ms timer stamps each return of the GUI thread
// to its event loop. One run of the process is one first field.
//
//   bench_first_field INSTALL_DIR thread   the program's way: the spell
//       checker's dictionary is read when the field takes the keyboard, on
//       a thread of its own
//   bench_first_field INSTALL_DIR gui      the baseline: the same languages
//       given to the engine on the GUI thread when the field is clicked
//
// Writes "stall MS" (the widest gap between stamps, from the click until the
// typing is done and the checker is on), "ready MS" (click to the checker
// on) and "pss-before-kb KB" (this process and the engine's, before the
// click).
#include "gui_main.h"
#include "process_memory.h"

#include "descriptor.h"
#include "engine.h"
#include "engine_startup.h"
#include "globals.h"
#include "interface_download.h"
#include "logic_frame.h"
#include "process.h"
#include "server_connection.h"
#include "tabs.h"
#include "webview_chromium3.h"
#include "webview_factory_chromium.h"

#include <wx/webview.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using mgx::bench::pumpFor;
using mgx::bench::pumpUntil;

const std::vector<std::string> languages{"fr_FR"};

bool prepare(const wxString& install)
{
    mgx::installDir = install;
    if (!mgx::changeDir(install) || !mgx::readDescriptor())
        return false;
    mgx::serverMode = true;
    mgx::onlineMode = false;
    mgx::serverAddress = wxString::Format("127.0.0.1:%ld", mgx::webServerPort);
    if (!mgx::probeServer() || !mgx::downloadInterface())
        return false;
    wxWebView::RegisterFactory(mgx::wxWebViewBackendChromium,
                               wxSharedPtr<wxWebViewFactory>(new mgx::wxWebViewFactoryChromium));
    return mgx::startEngine();
}

// xdotool with these arguments, started now; the event loop goes on meanwhile.
pid_t startXdotool(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>("xdotool")};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    return pid;
}

// The toolkit's child handler may have reaped it already.
bool finished(pid_t pid)
{
    const pid_t got = waitpid(pid, nullptr, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::string(argv[2]) != "thread" && std::string(argv[2]) != "gui")) {
        std::fprintf(stderr, "usage: bench_first_field INSTALL_DIR thread|gui\n");
        return 2;
    }
    const bool onGuiThread = std::string(argv[2]) == "gui";
    mgx::bench::GuiSession gui(argc, argv);
    if (!gui.ok() || !prepare(wxString::FromUTF8(argv[1]))) {
        std::fprintf(stderr, "bench_first_field: %s is not an installation whose server answers\n", argv[1]);
        return 1;
    }
    if (onGuiThread)
        mgx::engine::setSpellCheckingLanguages({});
    else
        mgx::engine::setSpellCheckingLanguagesWhenNeeded(languages);

    int status = 1;
    {
        auto* frame = new mgx::LogicFrame(nullptr, wxString());
        int loads = 0;
        frame->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& event) {
            ++loads;
            event.Skip();
        });
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        frame->tabs().addTab(wxString(), wxString(), true);
        wxWebView* view = nullptr;
        if (pumpUntil([&] { return loads > 0; }, 60000) && (view = frame->tabs().currentWebView())) {
            pumpFor(1500);
            // A field at the top left of the page, over whatever the page shows.
            view->RunScript(
                "var t = document.createElement('textarea'); t.id = 'benchField';"
                "t.style = 'position:fixed;left:10px;top:10px;width:400px;height:80px;z-index:2147483647';"
                "document.body.appendChild(t); 1");
            frame->Raise();
            view->SetFocus();
            pumpFor(300);
            std::printf("pss-before-kb %ld\n", bench_tree_pss_kb(getpid()));
            const wxPoint at = view->ClientToScreen(wxPoint(60, 40));

            Clock::time_point last = Clock::now();
            double stall = 0;
            wxTimer stamp;
            stamp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                const Clock::time_point now = Clock::now();
                stall = std::max(stall, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            });
            stamp.Start(1);
            const Clock::time_point start = Clock::now();
            const pid_t click = startXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
            pumpUntil([&] { return finished(click); }, 10000);
            if (onGuiThread)
                mgx::engine::setSpellCheckingLanguages(languages);
            const pid_t typing = startXdotool({"type", "--delay", "25", "clinet satisfait "});
            double ready = -1;
            const bool on = pumpUntil([&] {
                if (ready < 0 && !mgx::engine::spellCheckingLanguages().empty())
                    ready = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                return ready >= 0 && finished(typing);
            }, 20000);
            pumpFor(300);
            stamp.Stop();
            if (on) {
                std::printf("stall %.1f\nready %.1f\n", stall, ready);
                status = 0;
            } else {
                std::fprintf(stderr, "bench_first_field: the spell checker did not come on\n");
            }
        } else {
            std::fprintf(stderr, "bench_first_field: the start page did not load\n");
        }
        frame->Destroy();
        pumpFor(300);
    }
    mgx::shutdownEngine();
    return status;
}
