/*
 * Starts the program as a child process with a controlled environment, finds its windows by
 * polling the session's desktop, and ends it together with the servers it started. The session's
 * desktop is needed from construction on, since its display goes into the child's environment.
 * Output goes to a file that describe() reads back for failure messages. The destructor calls
 * stop(), which learns the servers' ids from the profile's settings.
 */
#include "mgx_run.h"

#include "demo_install.h"
#include "process_sweep.h"
#include "session.h"
#include "user_profile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace mgx::e2e {

namespace {

// Counts the runs of the whole test process, so that each has its own output file: mgx-1.out, then
// mgx-2.out.
int runCounter = 0;

} // namespace

MgxRun::MgxRun(const DemoInstall& install, const UserProfile& profile, std::vector<std::string> arguments,
               std::vector<std::string> launcher, const Environment& environment)
    : install_(install), profile_(profile)
{
    outputFile_ = install.scratch("mgx-" + std::to_string(++runCounter) + ".out");
    SpawnOptions options;
    // The launcher comes first: {"env", "LC_ALL=C"} gives the command line env LC_ALL=C, then the
    // path of mgx and its arguments.
    options.argv = std::move(launcher);
    options.argv.push_back(install.path("mgx"));
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.environment = profile.environment();
    options.environment["DISPLAY"] = Session::desktop().display();
    // The engine draws without its compositing mode under Xvfb; no
    // accessibility bus, no dconf writes through a session bus that is not there.
    options.environment["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1";
    options.environment["NO_AT_BRIDGE"] = "1";
    options.environment["GSETTINGS_BACKEND"] = "memory";
    // The demo web server the shell starts listens on loopback only.
    options.environment["MGX_LISTEN_HOST"] = "127.0.0.1";
    // Applied last, so a test can override any of the values above.
    for (const auto& [name, value] : environment)
        options.environment[name] = value;
    options.workingDir = install.root();
    options.outputFile = outputFile_;
    child_ = std::make_unique<ChildProcess>(options);
}

MgxRun::~MgxRun()
{
    stop();
}

std::vector<WindowId> MgxRun::visibleWindows() const
{
    return Session::desktop().visibleWindowsOf(child_->pid());
}

std::optional<WindowId> MgxRun::waitForFrame(Millis limit)
{
    const Desktop& desktop = Session::desktop();
    const bool found = waitUntil(
        [&] {
            // A program that has ended will show no frame, so the wait stops early; frame_ still
            // at 0 then gives nullopt below.
            if (!child_->running())
                return true;
            for (WindowId id : visibleWindows()) {
                const std::optional<Geometry> g = desktop.geometry(id);
                // Both limits must hold: a window of 800 by 250 is passed over.
                if (g && g->width >= 600 && g->height >= 400) {
                    frame_ = id;
                    return true;
                }
            }
            return false;
        },
        limit, 200ms);
    if (!found || frame_ == 0)
        return std::nullopt;
    return frame_;
}

bool MgxRun::isStartupWindow(WindowId window) const
{
    const Desktop& desktop = Session::desktop();
    const std::optional<Geometry> g = desktop.geometry(window);
    // The title alone is not enough; the height tells this window from a taller one with the same
    // title.
    return desktop.title(window) == install_.name() && g && g->height < 300;
}

std::optional<WindowId> MgxRun::waitForStartupWindow(Millis limit)
{
    std::optional<WindowId> found;
    waitUntil(
        [&] {
            for (WindowId id : visibleWindows())
                if (isStartupWindow(id)) {
                    found = id;
                    return true;
                }
            return false;
        },
        limit, 50ms);
    // Polled every 50 ms, against 200 ms for the other windows, so that one shown briefly is less
    // likely to be missed.
    return found;
}

std::optional<WindowId> MgxRun::waitForWindowOtherThan(const std::vector<WindowId>& known, Millis limit)
{
    std::optional<WindowId> other;
    waitUntil(
        [&] {
            // The startup window is passed over even when the caller did not list it as known. Of
            // several new windows, the first in the list is taken.
            for (WindowId id : visibleWindows())
                if (std::find(known.begin(), known.end(), id) == known.end() && !isStartupWindow(id)) {
                    other = id;
                    return true;
                }
            return false;
        },
        limit, 200ms);
    return other;
}

std::string MgxRun::describe() const
{
    std::ifstream in(outputFile_);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The toolkit's settings warnings say nothing about the test.
    std::string kept;
    size_t start = 0;
    while (start < output.size()) {
        // A last line without a newline ends at the end of the text, and start then moves past it
        // and ends the loop.
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (!line.empty() && line.find("dconf") == std::string::npos)
            kept += "  " + line + "\n";
        start = end + 1;
    }
    // The end of the output is kept: of 4500 bytes the first 500 go, which may cut a line in two.
    if (kept.size() > 4000)
        kept = "  ...\n" + kept.substr(kept.size() - 4000);
    return "mgx output:\n" + kept + "windows:\n" + Session::desktop().tree();
}

void MgxRun::stop()
{
    child_->end();
    // Servers it started have their ids in the settings. The ids may be stale
    // and the numbers reused: only processes of this installation are ended.
    for (const char* key : {"mysqlServerId", "phpServerId"}) {
        const std::optional<std::string> value = profile_.setting(install_, key);
        // A missing or non-numeric id becomes 0 and is skipped below. Process calls such as kill
        // give 0 and negative numbers a meaning of their own, so they must not get through.
        const pid_t pid = value ? static_cast<pid_t>(std::atol(value->c_str())) : 0;
        if (pid > 0 && belongsTo(pid, install_.dir())) {
            // The children are listed while their parent still runs; once it has ended they get
            // another parent and could not be found from its id.
            std::vector<pid_t> family = childrenOf(pid);
            family.push_back(pid);
            endProcesses(family);
        }
    }
}

} // namespace mgx::e2e
