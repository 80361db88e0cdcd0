/*
 * Drives a web view from a test and gives it local servers to talk to. pumpUntil runs a temporary
 * event loop while polling a condition; evaluate and loadAndWait are built on it, so the view's
 * callbacks arrive while they wait. EventRecorder keeps copies of a window's events, and
 * loadAndWait compares them before and after a load. The server classes get a loopback port from
 * boundSocket and give up their sockets or child process when destroyed. webProcesses reads /proc,
 * so it depends on Linux.
 */
#include "browser_test_support.h"

#include "download_events.h"
#include "page_close_events.h"
#include "test_support.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <fstream>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mgx::test {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    // The deadline is only looked at when the timer fires, so a wait can overrun by a tick, or by
    // as long as a handler or nested loop blocks.
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    wxEventLoop loop;
    wxTimer timer;
    // The timer also fires inside a nested loop (a modal dialog's): this loop
    // can only be left once that one has ended and it runs again.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if ((done() || wxGetLocalTimeMillis() > deadline) && loop.IsRunning())
            loop.Exit();
    });
    timer.Start(10);
    loop.Run();
    timer.Stop();
    // Asked afresh, so a condition met just at the deadline still counts; done() is called many
    // times and must bear it.
    return done();
}

void pumpFor(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}

namespace {

int boundSocket(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back which one, in network
    // byte order.
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Connecting succeeds only when something listens on the port; a bound socket that does not listen
// refuses, so this tells when php is ready.
bool answers(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

} // namespace

FixtureServer::FixtureServer(const wxString& logFile) : logFile_(logFile)
{
    // A free port: bind port 0, read it, let it go for php.
    const int probe = boundSocket(port_);
    if (probe < 0)
        return;
    close(probe);

    // The strings are built before the fork, so the child only has to use them.
    const std::string folder = (sourceDir() + "/tests/browser/fixtures").utf8_string();
    const std::string address = "127.0.0.1:" + std::to_string(port_);
    const std::string log = logFile.utf8_string();
    pid_ = fork();
    if (pid_ == 0) {
        // Goes with the test process, also when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("MGX_FIXTURE_LOG", log.c_str(), 1);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("php", "php", "-S", address.c_str(), "-t", folder.c_str(), "router.php", static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit leaves out the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    // Up to 200 tries 50 ms apart, so php gets about 10 seconds to start listening.
    for (int i = 0; i < 200 && !answers(port_); ++i)
        usleep(50 * 1000);
    if (!answers(port_)) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // Back to -1 once the child is reaped: isRunning() says false and the destructor does not
        // signal a pid that is no longer ours.
        pid_ = -1;
    }
}

FixtureServer::~FixtureServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

wxString FixtureServer::url(const wxString& path) const
{
    return wxString::Format("http://127.0.0.1:%d", port_) + path;
}

std::vector<wxString> FixtureServer::requests() const
{
    std::vector<wxString> lines;
    const wxString text = wxString::FromUTF8(readFile(logFile_).c_str());
    // The '\0' escape character turns escaping off, so a backslash in a logged line stays as it
    // is.
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

bool FixtureServer::wasRequested(const wxString& pathAndQuery) const
{
    // Reads the log again on each call, so it can serve as a pumpUntil condition. The text before
    // the first tab must match exactly, query included.
    for (const wxString& line : requests())
        if (line.BeforeFirst('\t') == pathAndQuery)
            return true;
    return false;
}

RefusingPort::RefusingPort()
{
    fd_ = boundSocket(port_);
}

RefusingPort::~RefusingPort()
{
    if (fd_ >= 0)
        close(fd_);
}

SilentServer::SilentServer()
{
    fd_ = boundSocket(port_);
    if (fd_ >= 0) {
        // The kernel completes connections into this backlog by itself, so a client can be
        // connected before acceptOne() is called.
        listen(fd_, 8);
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
}

SilentServer::~SilentServer()
{
    for (int client : clients_)
        close(client);
    if (fd_ >= 0)
        close(fd_);
}

bool SilentServer::acceptOne()
{
    // Takes at most one waiting client and returns at once when there is none. The result stays
    // true while a client is held, and is false again after cutOff() until the next one.
    const int client = accept(fd_, nullptr, nullptr);
    if (client >= 0)
        clients_.push_back(client);
    return !clients_.empty();
}

void SilentServer::cutOff()
{
    for (int client : clients_)
        close(client);
    clients_.clear();
}

namespace {
const wxEventTypeTag<wxWebViewEvent> webViewEvents[] = {wxEVT_WEBVIEW_NAVIGATING, wxEVT_WEBVIEW_NAVIGATED,
    wxEVT_WEBVIEW_LOADED, wxEVT_WEBVIEW_ERROR, wxEVT_WEBVIEW_NEWWINDOW, wxEVT_WEBVIEW_TITLE_CHANGED};
// Made when first asked for: the event types are numbered as the program starts.
std::vector<wxEventTypeTag<wxCommandEvent>> commandEvents()
{
    return {EVT_DOWNLOAD_STARTED, EVT_DOWNLOAD_COMPLETED, EVT_PAGE_MAY_CLOSE, EVT_PAGE_STAYS, EVT_PAGE_ASKS};
}
}

EventRecorder::EventRecorder(wxWindow* window) : window_(window)
{
    for (const auto& type : webViewEvents)
        window_->Bind(type, &EventRecorder::onWebView, this);
    for (const auto& type : commandEvents())
        window_->Bind(type, &EventRecorder::onCommand, this);
}

EventRecorder::~EventRecorder()
{
    // The weak reference is null once the window is destroyed; its bindings went with it.
    if (!window_)
        return;
    for (const auto& type : webViewEvents)
        window_->Unbind(type, &EventRecorder::onWebView, this);
    for (const auto& type : commandEvents())
        window_->Unbind(type, &EventRecorder::onCommand, this);
}

void EventRecorder::onWebView(wxWebViewEvent& event)
{
    events_.push_back({event.GetEventType(), event.GetURL(), event.GetTarget(), event.GetString(), event.GetInt()});
    // Skipped so that the window's other handlers still get the event: recording must not change
    // what is tested.
    event.Skip();
}

void EventRecorder::onCommand(wxCommandEvent& event)
{
    // Command events carry no URL or target here; has() finds them by their string.
    events_.push_back({event.GetEventType(), wxString(), wxString(), event.GetString(), event.GetInt()});
    event.Skip();
}

std::vector<RecordedEvent> EventRecorder::of(wxEventType type) const
{
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events_)
        if (e.type == type)
            out.push_back(e);
    return out;
}

bool EventRecorder::has(wxEventType type, const wxString& end) const
{
    for (const RecordedEvent& e : events_)
        if (e.type == type && (e.url.EndsWith(end) || e.string.EndsWith(end)))
            return true;
    return false;
}

namespace {

struct ScriptWaiter : wxEvtHandler {
    bool done = false;
    wxString result;
    void onResult(wxWebViewEvent& event)
    {
        done = true;
        result = event.GetString();
    }
};

} // namespace

wxString evaluate(wxWebView* view, const wxString& script)
{
    ScriptWaiter waiter;
    // Bound before the script is run, so its result cannot be missed. The waiter lives on the
    // stack and must be unbound before returning. On a timeout the result is still empty.
    view->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, &ScriptWaiter::onResult, &waiter);
    view->RunScriptAsync(script);
    pumpUntil([&] { return waiter.done; });
    view->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, &ScriptWaiter::onResult, &waiter);
    return waiter.result;
}

bool loadAndWait(wxWebView* view, EventRecorder& events, const wxString& url)
{
    // Counts the earlier loads, so one of the same URL is not taken for this one: with 2 before, a
    // third must come. The last must also report exactly this URL, so a redirect elsewhere ends in
    // a timeout.
    const size_t before = events.of(wxEVT_WEBVIEW_LOADED).size();
    view->LoadURL(url);
    return pumpUntil([&] {
        const auto loaded = events.of(wxEVT_WEBVIEW_LOADED);
        return loaded.size() > before && loaded.back().url == url;
    });
}

std::string runCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // Blocks until the command closes its output; no events are handled meanwhile. The exit
        // status is not reported.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::set<int> webProcesses()
{
    std::set<int> found;
    DIR* proc = opendir("/proc");
    while (dirent* entry = proc ? readdir(proc) : nullptr) {
        // atoi gives 0 for entries that are not processes, such as "self", and they are passed
        // over.
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        // The kernel cuts comm to 15 characters, so the last "s" of WebKitWebProcess is missing.
        if (name.rfind("WebKitWebProces", 0) != 0)
            continue;
        // Climbs from parent to parent until this process is met, or until pid 1 or 0 ends the
        // chain. A process that vanishes meanwhile gives an empty line, which ends the climb too.
        for (int ancestor = pid; ancestor > 1;) {
            std::ifstream stat("/proc/" + std::to_string(ancestor) + "/stat");
            std::string line;
            std::getline(stat, line);
            // The last ")" is searched because the process name may itself hold parentheses or
            // spaces. In "812 (bwrap) S 640" the parent, 640, begins four characters after it.
            const size_t close = line.rfind(')');
            if (close == std::string::npos)
                break;
            ancestor = std::atoi(line.c_str() + close + 4); // ") S ppid"
            if (ancestor == getpid()) {
                found.insert(pid);
                break;
            }
        }
    }
    if (proc)
        closedir(proc);
    return found;
}

} // namespace mgx::test
