#pragma once
// Helpers of the browser tests: pumping the event loop until something has
// happened, the PHP fixture server, and a recorder of a view's events.

#include <wx/string.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include <functional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace mgx::test {

// Runs the toolkit's event loop until done() is true or timeoutMs has
// passed; returns done().
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs the event loop for a while: for checking that nothing more happens.
void pumpFor(int milliseconds);

// php -S on 127.0.0.1 and a free port, serving tests/browser/fixtures.
class FixtureServer {
public:
    explicit FixtureServer(const wxString& logFile);
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    bool isRunning() const { return pid_ > 0; }
    wxString url(const wxString& path) const; // path begins with "/"
    // The recorded requests, one line each (see router.php).
    std::vector<wxString> requests() const;
    bool wasRequested(const wxString& pathAndQuery) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    wxString logFile_;
};

// A TCP port on 127.0.0.1 that is bound but does not listen: connecting to
// it is refused. Held while the object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A listener on 127.0.0.1 that accepts connections and never answers.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    int port() const { return port_; }
    bool acceptOne(); // non-blocking: true once a client has connected
    // Closes the connections accepted, with nothing answered.
    void cutOff();

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

struct RecordedEvent {
    wxEventType type;
    wxString url;
    wxString target;
    wxString string;
    int number = 0;
};

// Records the web view, download and page-closing events that reach a window.
class EventRecorder {
public:
    explicit EventRecorder(wxWindow* window);
    ~EventRecorder();
    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<RecordedEvent> of(wxEventType type) const;
    int count(wxEventType type) const { return static_cast<int>(of(type).size()); }
    bool has(wxEventType type, const wxString& urlEnd) const; // URL or string ends with urlEnd
    void clear() { events_.clear(); }

private:
    void onWebView(wxWebViewEvent& event);
    void onCommand(wxCommandEvent& event);
    wxWeakRef<wxWindow> window_;
    std::vector<RecordedEvent> events_;
};

// Runs a script through RunScriptAsync and waits for its result.
wxString evaluate(wxWebView* view, const wxString& script);

// Loads url and waits for the view's wxEVT_WEBVIEW_LOADED of it.
bool loadAndWait(wxWebView* view, EventRecorder& events, const wxString& url);

std::string runCommand(const std::string& command); // its standard output

// The engine's web processes (WebKitWebProcess) whose parent chain leads to
// this process: inside the sandbox, bwrap stands between.
std::set<int> webProcesses();

} // namespace mgx::test
