#pragma once
// Which tabs wait for a server that could not be reached, and when each
// server is tried again. Tabs of one server wait together: an attempt loads
// every one of them again, and once any page of the server loads, the tabs
// still waiting for it load at once. The back-off (retry_schedule.h) grows
// with each attempt that fails, not with each tab.
//
// No window and no clock of its own: the caller says what happened and
// when, and loads what comes back.

#include <wx/string.h>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace mgx {

class ReconnectionPlan {
public:
    using Clock = std::chrono::steady_clock;

    // A tab (by id) to load again at the address it was on.
    struct Attempt {
        int id;
        wxString url;
        bool operator==(const Attempt& other) const { return id == other.id && url == other.url; }
    };

    // Tab id could not reach the server of url: it waits for it. Returns the
    // seconds until that server is tried again.
    int failed(int id, const wxString& url, Clock::time_point now);
    // Tab id loaded a page of url's server: it waits no longer, and the tabs
    // waiting for that server are returned, to load now.
    std::vector<Attempt> loaded(int id, const wxString& url);
    // The tabs of every server whose time has come; their attempts are then
    // under way.
    std::vector<Attempt> due(Clock::time_point now);
    // Every waiting tab at once (the network came back, the servers started).
    std::vector<Attempt> all();
    // The tab has gone.
    void forget(int id);

    bool waiting(int id) const { return tabs_.count(id) != 0; }
    // When the next server is due; none when no server waits for its time.
    std::optional<Clock::time_point> nextDue() const;

private:
    struct Server {
        int failures = 0;
        std::optional<Clock::time_point> due; // none while an attempt is under way
    };
    struct Tab {
        wxString server;
        wxString url;
    };
    std::vector<Attempt> tabsOf(const wxString& server) const;

    std::map<int, Tab> tabs_;
    std::map<wxString, Server> servers_;
};

} // namespace mgx
