#pragma once
// A desktop's session bus of the test's own (dbus-daemon on a private
// configuration), with stand-ins for two of the desktop's services on it:
// the notification service (org.freedesktop.Notifications), which records
// what it is asked to show and presses a notification's buttons on request,
// and the file manager (org.freedesktop.FileManager1), which records the
// files it is asked to show. They answer from a thread of their own.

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

    DesktopBus(); // throws std::runtime_error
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

private:
    bool serve();
    static void onCall(GDBusConnection*, const char*, const char*, const char* interface, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, void* data);

    std::string folder_, address_;
    std::unique_ptr<ChildProcess> daemon_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* connection_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Notification> notifications_;
    std::vector<std::vector<std::string>> shownItems_;
};

} // namespace mgx::e2e
