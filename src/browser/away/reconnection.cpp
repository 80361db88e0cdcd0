/*
 * Loads pages again after a failure, when plan_ says so or when the network changes and is
 * available. failed() records the browser and its address; the timer, a network change or loaded()
 * then takes attempts from the plan and hands them to load(). Each of these paths ends with
 * schedule(), which sets the timer for the next due attempt, so new code that changes plan_ must
 * call it too.
 */
#include "reconnection.h"

#include <wx/app.h>

#include <gio/gio.h>

namespace mgx {

namespace {

bool isLoopback(const wxString& host)
{
    return host == "localhost" || host.StartsWith("127.") || host == "[::1]" || host == "::1";
}

void onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer)
{
    if (available)
        Reconnection::instance().retryAll();
}

} // namespace

Reconnection& Reconnection::instance()
{
    static Reconnection* reconnection = new Reconnection; // lives as long as the process
    return *reconnection;
}

void Reconnection::watchNetwork()
{
    if (watchingNetwork_)
        return;
    watchingNetwork_ = true;
    if (GNetworkMonitor* monitor = g_network_monitor_get_default())
        g_signal_connect(monitor, "network-changed", G_CALLBACK(onNetworkChanged), nullptr);
}

bool Reconnection::networkLeadsTo(const wxString& url) const
{
    wxString host = serverNameOf(url);
    // An IPv6 host has colons of its own, so it is cut at its bracket: [::1]:8080 gives [::1],
    // while localhost:80 gives localhost.
    if (host.StartsWith("["))
        host = host.BeforeFirst(']') + "]";
    else
        host = host.BeforeFirst(':');
    // This computer can be reached with no network at all, so the monitor is not asked.
    if (isLoopback(host))
        return true;
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return !monitor || g_network_monitor_get_network_available(monitor);
}

std::optional<LocalServersState> Reconnection::localServers() const
{
    if (!localServersProbe_)
        return std::nullopt;
    return localServersProbe_();
}

int Reconnection::failed(const engine::BrowserRef& browser, const wxString& url)
{
    watchNetwork();
    browsers_[browser->GetIdentifier()] = browser;
    const int seconds = plan_.failed(browser->GetIdentifier(), url, ReconnectionPlan::Clock::now());
    schedule();
    return seconds;
}

void Reconnection::loaded(const engine::BrowserRef& browser, const wxString& url)
{
    const int id = browser->GetIdentifier();
    if (!plan_.waiting(id) && browsers_.empty())
        return;
    // Erased before load() runs, which would thus drop an attempt for this same browser instead of
    // loading its page again.
    browsers_.erase(id);
    load(plan_.loaded(id, url));
    schedule();
}

void Reconnection::retryAll()
{
    load(plan_.all());
    schedule();
}

void Reconnection::Notify()
{
    load(plan_.due(ReconnectionPlan::Clock::now()));
    schedule();
}

void Reconnection::load(const std::vector<ReconnectionPlan::Attempt>& attempts)
{
    for (const ReconnectionPlan::Attempt& attempt : attempts) {
        const auto found = browsers_.find(attempt.id);
        const engine::BrowserRef browser = found == browsers_.end() ? nullptr : found->second.lock();
        if (!browser || browser->IsClosed()) {
            plan_.forget(attempt.id);
            browsers_.erase(attempt.id);
            continue;
        }
        // Not from inside the engine's signal that told of the last load.
        const wxString url = attempt.url;
        // The lambda holds its own browser reference and address, so both last until the event
        // loop runs it.
        wxTheApp->CallAfter([browser, url] { browser->LoadURL(url); });
    }
    if (!attempts.empty())
        wxWakeUpIdle();
}

void Reconnection::schedule()
{
    const auto next = plan_.nextDue();
    if (!next) {
        Stop();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - ReconnectionPlan::Clock::now());
    // The cast drops fractions, so 1 is added to keep the timer from firing just before the
    // attempt is due: 1500.7 ms gives 1501. An overdue attempt has a negative wait and gets 1.
    Start(std::max<long>(1, static_cast<long>(wait.count()) + 1), wxTIMER_ONE_SHOT);
}

} // namespace mgx
