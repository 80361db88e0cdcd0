#pragma once
// Tabs that wait for a server that could not be reached try again by
// themselves (ReconnectionPlan says when), at once when the machine's
// network comes back (the system's network monitor), and all together once
// a page of their server loads. GUI thread only.

#include "engine.h"
#include "load_failure_page.h"
#include "reconnection_plan.h"

#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mgx {

class Reconnection : public wxTimer {
public:
    static Reconnection& instance();

    // The browser could not reach the server of url; it waits for it. The
    // seconds until it is tried again.
    int failed(const engine::BrowserRef& browser, const wxString& url);
    // The browser loaded a page of url: the others waiting for that server load now.
    void loaded(const engine::BrowserRef& browser, const wxString& url);
    // Every waiting browser loads now.
    void retryAll();

    // Whether the machine has a network that leads to the server of url; a
    // server on this machine always has one.
    bool networkLeadsTo(const wxString& url) const;

    // On a server installation: the state of the local servers, for the page.
    void setLocalServersProbe(std::function<LocalServersState()> probe) { localServersProbe_ = std::move(probe); }
    std::optional<LocalServersState> localServers() const;

    void Notify() override;

private:
    Reconnection() = default;
    void load(const std::vector<ReconnectionPlan::Attempt>& attempts);
    void schedule();
    void watchNetwork();

    ReconnectionPlan plan_;
    std::map<int, std::weak_ptr<engine::Browser>> browsers_;
    std::function<LocalServersState()> localServersProbe_;
    bool watchingNetwork_ = false;
};

} // namespace mgx
