// The server's pages show desktop notifications; another site's show none.
// The desktop's notification service is a stand-in on a D-Bus session bus of
// the test's own, which records what it is asked to show. A process of its
// own: the bus of the run is taken when the engine first needs it.

#include "browser_environment.h"
#include "origins.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/prctl.h>
#include <unistd.h>

namespace mgx::test {
namespace {

const char* const serviceXml =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='Notify'>"
    "<arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>"
    "</method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetServerInformation'>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/></method>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "</interface></node>";

// A session bus (dbus-daemon) and a notification service on it. The service
// answers from a thread of its own: the engine asks it synchronously.
class NotificationDesktop {
public:
    NotificationDesktop()
    {
        // The bus goes with this process: the engine's connection to it would
        // end the process (SIGTERM) if the bus went first.
        int out[2];
        if (pipe(out) != 0)
            return;
        if (fork() == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* daemon = fdopen(out[0], "r");
        char line[512] = {};
        if (daemon && std::fgets(line, sizeof line, daemon))
            address_ = std::string(line).substr(0, std::string(line).find('\n'));
        if (daemon)
            std::fclose(daemon);
        if (address_.empty())
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);

        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        std::promise<bool> started;
        std::future<bool> owner = started.get_future();
        thread_ = std::thread([this, &started] {
            g_main_context_push_thread_default(context_);
            started.set_value(serve());
            g_main_loop_run(loop_);
            if (connection_) {
                g_dbus_connection_close_sync(connection_, nullptr, nullptr);
                g_object_unref(connection_);
            }
            g_main_context_pop_thread_default(context_);
        });
        running_ = owner.get();
    }
    ~NotificationDesktop()
    {
        if (thread_.joinable()) {
            g_main_loop_quit(loop_);
            thread_.join();
        }
        if (loop_)
            g_main_loop_unref(loop_);
        if (context_)
            g_main_context_unref(context_);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    bool isRunning() const { return running_; }
    // "summary | body" of every notification asked for.
    std::vector<std::string> shown() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }

private:
    // On the service's thread: connects, exports the service, takes its name.
    bool serve()
    {
        connection_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                 | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!connection_)
            return false;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(serviceXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&NotificationDesktop::onCall, nullptr, nullptr, {}};
        g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                          this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (!reply)
            return false;
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        return result == 1; // the primary owner
    }

    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* self = static_cast<NotificationDesktop*>(data);
        const std::string name = method;
        if (name == "Notify") {
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            guint32 id = 0;
            {
                std::lock_guard<std::mutex> lock(self->mutex_);
                self->shown_.push_back(std::string(summary) + " | " + body);
                id = guint32(self->shown_.size());
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (name == "GetCapabilities") {
            const gchar* capabilities[] = {"body", "actions", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "mgx", "1", "1.2"));
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::string address_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* connection_ = nullptr;
    bool running_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> shown_;
};

class Notifications : public WebViewTest {};

TEST_F(Notifications, TheServersPagesShowThemOnTheDesktopAndNoOtherSiteDoes)
{
    NotificationDesktop desktop;
    ASSERT_TRUE(desktop.isRunning()) << "no session bus with a notification service";
    TempDir logs;
    FixtureServer other(logs / "other.log");
    ASSERT_TRUE(other.isRunning());
    // A site the descriptor lists, so that its page may show in the tab: it
    // gets none of the server's powers all the same.
    const OriginRules savedOrigins = trustedOrigins;
    ASSERT_TRUE(trustedOrigins.setListed(other.url("")).empty());
    ASSERT_EQ(trustedOrigins.kindOf(other.url("/")), OriginKind::Listed);

    const wxString show = "Notification.requestPermission().then(function () {"
                          "  new Notification('Facture 12', {body: 'payée'}); });";
    ASSERT_TRUE(loadAndWait(view, *events, other.url("/a.html")));
    view->RunScript(show);
    pumpFor(1000);
    ASSERT_TRUE(load("/a.html"));
    view->RunScript(show);
    ASSERT_TRUE(pumpUntil([&] { return !desktop.shown().empty(); }, 10000));
    pumpFor(500);
    EXPECT_EQ(desktop.shown(), std::vector<std::string>{"Facture 12 | payée"});
    trustedOrigins = savedOrigins;
}

} // namespace
} // namespace mgx::test
