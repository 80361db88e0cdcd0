#pragma once
// The desktop portal's Inhibit interface on the session bus
// (org.freedesktop.portal.Desktop): a monitor of the session's state, and a
// logout inhibitor taken and let go on request. Without a portal on the bus
// (or without a bus) it does nothing and says nothing.
//
// Calls go out without waiting; flush() sends what is queued before the
// program ends.

#include <functional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace mgx {

class PortalInhibit {
public:
    // stateChanged: the monitor's "session-state" each time it changes
    // (1 running, 2 query-end, 3 ending). bus may be null.
    PortalInhibit(GDBusConnection* bus, std::function<void(unsigned)> stateChanged);
    ~PortalInhibit();
    PortalInhibit(const PortalInhibit&) = delete;
    PortalInhibit& operator=(const PortalInhibit&) = delete;

    // A logout inhibitor with the reason shown by the session manager; once
    // for as long as one is held.
    void inhibit(const std::string& reason);
    void release();
    // The program has done what query-end asked of it.
    void answerQueryEnd();
    void flush();

private:
    std::string nextToken();
    std::string requestPath(const std::string& token) const;
    static void onStateChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                               GVariant* parameters, void* data);
    static void onMonitorResponse(GDBusConnection*, const char*, const char*, const char*, const char*,
                                  GVariant* parameters, void* data);

    GDBusConnection* bus_ = nullptr;
    std::function<void(unsigned)> stateChanged_;
    std::string sender_; // the unique name, as the portal's paths write it
    unsigned tokens_ = 0;
    std::string session_; // the monitor's session handle
    unsigned stateSubscription_ = 0, responseSubscription_ = 0;
    std::string inhibitor_; // the held inhibitor's request handle; empty: none
};

} // namespace mgx
