/*
 * Keeps two maps: waiting tabs by id, each with its server's name, and servers by name, each with
 * a failure count and a due time. failed() fills both. due() and all() clear the due time, and
 * that empty time is what lets the next failed() count a failure and set a new wait. Tabs stay
 * listed through an attempt, until loaded() or forget() removes them.
 */
#include "reconnection_plan.h"

#include "load_failure_page.h"
#include "retry_schedule.h"

#include <cmath>

namespace mgx {

int ReconnectionPlan::failed(int id, const wxString& url, Clock::time_point now)
{
    const wxString server = serverNameOf(url);
    tabs_[id] = Tab{server, url};
    Server& s = servers_[server];
    // The first failure of an attempt (or the very first) sets the next one;
    // other tabs failing meanwhile wait for the same time.
    if (!s.due) {
        ++s.failures;
        s.due = now + std::chrono::seconds(retryDelaySeconds(s.failures));
    }
    const double left = std::chrono::duration<double>(*s.due - now).count();
    // Rounded up, so 1.2 seconds left gives 2; a time already past gives 0, not a negative number.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

std::vector<ReconnectionPlan::Attempt> ReconnectionPlan::tabsOf(const wxString& server) const
{
    std::vector<Attempt> attempts;
    for (const auto& [id, tab] : tabs_)
        if (tab.server == server)
            attempts.push_back({id, tab.url});
    return attempts;
}

std::vector<ReconnectionPlan::Attempt> ReconnectionPlan::loaded(int id, const wxString& url)
{
    tabs_.erase(id);
    const wxString server = serverNameOf(url);
    // Collected after the erase above, so the tab that has just loaded is not told to load again.
    std::vector<Attempt> attempts = tabsOf(server);
    // The server answers: should it go away again, the waiting starts afresh.
    servers_.erase(server);
    return attempts;
}

std::vector<ReconnectionPlan::Attempt> ReconnectionPlan::due(Clock::time_point now)
{
    std::vector<Attempt> attempts;
    for (auto s = servers_.begin(); s != servers_.end();) {
        const std::vector<Attempt> tabs = tabsOf(s->first);
        // forget() removes only the tab; a server nobody waits for is dropped here, its failure
        // count with it.
        if (tabs.empty()) {
            s = servers_.erase(s);
            continue;
        }
        if (s->second.due && *s->second.due <= now) {
            s->second.due.reset();
            attempts.insert(attempts.end(), tabs.begin(), tabs.end());
        }
        ++s;
    }
    return attempts;
}

std::vector<ReconnectionPlan::Attempt> ReconnectionPlan::all()
{
    // The failure counts stay: if these loads fail too, the back-off goes on from where it was.
    for (auto& [name, server] : servers_)
        server.due.reset();
    std::vector<Attempt> attempts;
    for (const auto& [id, tab] : tabs_)
        attempts.push_back({id, tab.url});
    return attempts;
}

void ReconnectionPlan::forget(int id)
{
    tabs_.erase(id);
}

std::optional<ReconnectionPlan::Clock::time_point> ReconnectionPlan::nextDue() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [name, server] : servers_)
        if (server.due && (!next || *server.due < *next) && !tabsOf(name).empty())
            next = server.due;
    return next;
}

} // namespace mgx
