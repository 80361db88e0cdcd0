#pragma once
// A desktop's session bus of the test's own (dbus-daemon on a private
// configuration), with stand-ins for two of the desktop's services on it:
// the notification service (org.freedesktop.Notifications), which records
// what it is asked to show and presses a notification's buttons on request,
// the file manager (org.freedesktop.FileManager1), which records the files it
// is asked to show, and the desktop portal's Inhibit interface
// (org.freedesktop.portal.Desktop), which records the monitors, inhibitors
// and answers it gets and tells the monitors the session's state on request.
// They answer from a thread of their own.

#include "child_process.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GVariant GVariant;

namespace mgx::e2e {

class DesktopBus {
public:
    struct Notification {
        unsigned id = 0;
        std::string appName, summary, body;
        std::vector<std::string> actions; // key, label, key, label…
    };

    struct Inhibition {
        unsigned flags = 0;
        std::string reason;
        std::string handle; // the request's
        bool released = false;
    };

    // portal: false leaves the portal's name free, as on a desktop without one.
    explicit DesktopBus(bool portal = true); // throws std::runtime_error
    ~DesktopBus();
    DesktopBus(const DesktopBus&) = delete;
    DesktopBus& operator=(const DesktopBus&) = delete;

    // For DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return address_; }

    std::vector<Notification> notifications() const;
    // The uris of every ShowItems call, in order.
    std::vector<std::vector<std::string>> shownItems() const;
    // The user presses a notification's button (ActionInvoked).
    bool invoke(unsigned id, const std::string& key);

    // The session handles of the monitors made (CreateMonitor).
    std::vector<std::string> monitors() const;
    std::vector<Inhibition> inhibitions() const;
    // The session handle of each QueryEndResponse, in order.
    std::vector<std::string> queryEndResponses() const;
    // The session's state (1 running, 2 query-end, 3 ending), told to every
    // monitor (StateChanged).
    bool tellSessionState(unsigned state);

private:
    bool serve();
    void callPortal(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation);
    static void onCall(GDBusConnection*, const char*, const char*, const char* interface, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, void* data);

    bool portal_ = true;
    std::string folder_, address_;
    std::unique_ptr<ChildProcess> daemon_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* connection_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Notification> notifications_;
    std::vector<std::vector<std::string>> shownItems_;
    std::vector<std::string> monitors_, queryEndResponses_;
    std::vector<Inhibition> inhibitions_;
};

} // namespace mgx::e2e
