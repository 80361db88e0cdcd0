/*
 * Starts a private dbus-daemon in a temporary folder and answers calls on it from a thread of its
 * own, which runs a GLib main loop. The constructor returns once that thread has connected,
 * registered its objects and taken its names. Incoming calls enter through onCall(), which records
 * them or hands portal ones to callPortal(). The records are shared with the test's thread under
 * mutex_, and the getters return copies of them. Signals go the other way: invoke() and
 * tellSessionState() emit them from the calling thread over the same connection.
 */
#include "desktop_bus.h"

#include <gio/gio.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace mgx::e2e {

namespace {

// The code picks these interfaces by position: 0 notifications, 1 file manager, 2 Inhibit, 3
// Request, 4 Session, so a new one belongs at the end. GDBus checks a call's arguments against
// these signatures before onCall() runs, so the g_variant_get formats there must change together
// with them.
const char* const servicesXml =
    "<node>"
    "<interface name='org.freedesktop.Notifications'>"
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
    "</interface>"
    "<interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "<method name='ShowFolders'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "</interface>"
    "<interface name='org.freedesktop.portal.Inhibit'>"
    "<method name='Inhibit'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "<method name='CreateMonitor'><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='o' direction='out'/></method>"
    "<method name='QueryEndResponse'><arg type='o' direction='in'/></method>"
    "<signal name='StateChanged'><arg type='o'/><arg type='a{sv}'/></signal>"
    "</interface>"
    "<interface name='org.freedesktop.portal.Request'><method name='Close'/>"
    "<signal name='Response'><arg type='u'/><arg type='a{sv}'/></signal></interface>"
    "<interface name='org.freedesktop.portal.Session'><method name='Close'/></interface>"
    "</node>";

// Serves both as the path of the Inhibit object and as the prefix of every request and session
// handle.
const char* const portalPath = "/org/freedesktop/portal/desktop";

// The portal's handles are made from the caller's unique name and its token.
std::string portalHandle(const char* kind, const char* sender, const char* token)
{
    // Sender ":1.42" with kind "request" and token "t1" gives
    // /org/freedesktop/portal/desktop/request/1_42/t1. The colon and the dots have to go because
    // an object path allows only letters, digits and underscores between its slashes. A client can
    // work out the same path before it calls, and so subscribe to the answer in time.
    std::string name = sender && *sender == ':' ? sender + 1 : (sender ? sender : "");
    for (char& c : name)
        if (c == '.')
            c = '_';
    return std::string(portalPath) + "/" + kind + "/" + name + "/" + (token ? token : "");
}

std::string option(GVariant* options, const char* key)
{
    // "&s" lends a pointer into the dictionary; the returned string is a copy, so callers may
    // unref the options afterwards. A missing key, or a value that is not a string, gives an empty
    // string.
    const gchar* value = nullptr;
    return g_variant_lookup(options, key, "&s", &value) ? value : "";
}

// Anyone on this machine may connect: the bus lives as long as the test.
const char* const configXml =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:path=@SOCKET@</listen><auth>EXTERNAL</auth>\n"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";

// Flag 4 tells the bus not to queue the request, so a name someone else holds fails at once
// instead of being granted later. Only reply 1, primary owner, counts: asking again for a name
// this connection already has would give false too.
bool own(GDBusConnection* connection, const char* name)
{
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply)
        return false;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;
}

} // namespace

DesktopBus::DesktopBus(bool portal) : portal_(portal)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/mgx-bus-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("no folder for the bus");
    folder_ = folder;
    const std::string socket = folder_ + "/bus";
    std::string config = configXml;
    // 8 is the length of "@SOCKET@".
    config.replace(config.find("@SOCKET@"), 8, socket);
    // The temporary stream is closed at the end of this statement, so the configuration is
    // completely on disk before the daemon starts and reads it.
    std::ofstream(folder_ + "/bus.conf") << config;
    SpawnOptions options;
    // With --nofork the daemon remains the very process spawned here, the one daemon_ stands for,
    // rather than leaving a detached one behind.
    options.argv = {"dbus-daemon", "--config-file=" + folder_ + "/bus.conf", "--nofork"};
    options.outputFile = folder_ + "/daemon.log";
    daemon_ = std::make_unique<ChildProcess>(options);
    struct stat st {};
    // The daemon creates the socket file itself, so its appearance is the sign that there is
    // something to connect to.
    if (!waitUntil([&] { return ::stat(socket.c_str(), &st) == 0; }, 10000ms))
        throw std::runtime_error("dbus-daemon did not start");
    address_ = "unix:path=" + socket;

    // A context of its own keeps the services answering while the test's thread is blocked, and
    // independent of any loop on the default context.
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    std::promise<bool> started;
    std::future<bool> served = started.get_future();
    thread_ = std::thread([this, &started] {
        // Must come before serve(): GDBus delivers an object's calls to the context that was the
        // thread's default when the object was registered.
        g_main_context_push_thread_default(context_);
        // The constructor is released before the loop runs. Calls that arrive in between wait in
        // the context and are dispatched as soon as it does.
        started.set_value(serve());
        g_main_loop_run(loop_);
        // Closed here, once the loop has ended, while the context is still this thread's default.
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_main_context_pop_thread_default(context_);
    });
    if (!served.get())
        throw std::runtime_error("the stand-in services could not take their names on the bus");
}

DesktopBus::~DesktopBus()
{
    // The thread uses the loop and the context up to its last statement, so it is joined before
    // either is released.
    if (thread_.joinable()) {
        g_main_loop_quit(loop_);
        thread_.join();
    }
    if (loop_)
        g_main_loop_unref(loop_);
    if (context_)
        g_main_context_unref(context_);
    // The daemon goes before its files do. The folder must be emptied first, as rmdir removes only
    // an empty one.
    daemon_.reset();
    ::unlink((folder_ + "/bus").c_str());
    ::unlink((folder_ + "/bus.conf").c_str());
    ::unlink((folder_ + "/daemon.log").c_str());
    ::rmdir(folder_.c_str());
}

// Runs on the bus thread, from the constructor. False means that the connection failed or that a
// wanted name was not obtained.
bool DesktopBus::serve()
{
    // The message-bus flag makes GDBus say Hello to the daemon, which gives the connection its
    // unique name; without it no name could be requested.
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_)
        return false;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(servicesXml, nullptr);
    static const GDBusInterfaceVTable vtable = {&DesktopBus::onCall, nullptr, nullptr, {}};
    // The objects are registered before the names are taken, so a client that sees a name appear
    // finds its object already there. `this` comes back as onCall()'s last argument.
    g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                      this, nullptr, nullptr);
    g_dbus_connection_register_object(connection_, "/org/freedesktop/FileManager1", node->interfaces[1], &vtable,
                                      this, nullptr, nullptr);
    g_dbus_connection_register_object(connection_, portalPath, node->interfaces[2], &vtable, this, nullptr, nullptr);
    // The registrations hold their own references to the interface descriptions.
    g_dbus_node_info_unref(node);
    // Without the portal only its name is left out: its object stays registered, but nobody can
    // reach it through the well-known name.
    return own(connection_, "org.freedesktop.Notifications") && own(connection_, "org.freedesktop.FileManager1") &&
           (!portal_ || own(connection_, "org.freedesktop.portal.Desktop"));
}

// Runs on the bus thread for every registered object. Each branch must answer its invocation
// exactly once, as the caller waits for the reply. Portal interfaces are told apart by prefix
// first, so the names compared below belong to the other two services.
void DesktopBus::onCall(GDBusConnection*, const char*, const char*, const char* interface, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, void* data)
{
    auto* self = static_cast<DesktopBus*>(data);
    const std::string name = method;
    if (std::string(interface).rfind("org.freedesktop.portal.", 0) == 0) {
        self->callPortal(name, parameters, invocation);
    } else if (name == "Notify") {
        Notification n;
        const gchar *app = nullptr, *summary = nullptr, *body = nullptr;
        GVariantIter* actions = nullptr;
        // The "&s" strings point into the parameters and are copied into the record below. The
        // null places skip the id of the notification to replace, the icon, the hints and the
        // timeout, so a replacement is recorded as one more notification.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, nullptr, nullptr, &summary, &body, &actions,
                      nullptr, nullptr);
        n.appName = app;
        n.summary = summary;
        n.body = body;
        const gchar* action = nullptr;
        while (g_variant_iter_loop(actions, "&s", &action))
            n.actions.push_back(action);
        g_variant_iter_free(actions);
        {
            // Reading the size and appending happen under one lock. Ids count from 1 and stay
            // unique because records are never removed: the third notification gets 3.
            std::lock_guard<std::mutex> lock(self->mutex_);
            n.id = unsigned(self->notifications_.size() + 1);
            self->notifications_.push_back(n);
        }
        // Sent after the record is stored, so a caller that has its id can be sure notifications()
        // lists it.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", n.id));
    } else if (name == "ShowItems" || name == "ShowFolders") {
        // Both methods are recorded alike, one entry for each call, even when its list is empty.
        // The startup id is skipped.
        std::vector<std::string> uris;
        GVariantIter* items = nullptr;
        g_variant_get(parameters, "(ass)", &items, nullptr);
        const gchar* uri = nullptr;
        while (g_variant_iter_loop(items, "&s", &uri))
            uris.push_back(uri);
        g_variant_iter_free(items);
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->shownItems_.push_back(uris);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "GetCapabilities") {
        const gchar* capabilities[] = {"body", "actions", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "mgx", "1", "1.2"));
    } else {
        // CloseNotification ends here: it gets an empty reply, its record stays and no
        // NotificationClosed is sent.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

void DesktopBus::callPortal(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation)
{
    const char* sender = g_dbus_method_invocation_get_sender(invocation);
    const std::string path = g_dbus_method_invocation_get_object_path(invocation);
    if (method == "CreateMonitor") {
        GVariant* options = nullptr;
        // "@a{sv}" hands over a reference of our own, hence the unref once both tokens are read.
        g_variant_get(parameters, "(&s@a{sv})", nullptr, &options);
        const std::string request = portalHandle("request", sender, option(options, "handle_token").c_str());
        const std::string session = portalHandle("session", sender, option(options, "session_handle_token").c_str());
        g_variant_unref(options);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(servicesXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&DesktopBus::onCall, nullptr, nullptr, {}};
        // The session object exists before the client learns its handle, so a Close sent right
        // away finds it.
        g_dbus_connection_register_object(connection_, session.c_str(), node->interfaces[4], &vtable, this, nullptr,
                                          nullptr);
        g_dbus_node_info_unref(node);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        // As the portal does: the request's answer, then the state as it is.
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&results, "{sv}", "session_handle", g_variant_new_string(session.c_str()));
        // Sent to the caller alone; response code 0 means success. g_variant_new consumes the
        // builder, so it needs no clearing.
        g_dbus_connection_emit_signal(connection_, sender, request.c_str(), "org.freedesktop.portal.Request",
                                      "Response", g_variant_new("(ua{sv})", 0u, &results), nullptr);
        GVariantBuilder state;
        g_variant_builder_init(&state, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&state, "{sv}", "screensaver-active", g_variant_new_boolean(FALSE));
        g_variant_builder_add(&state, "{sv}", "session-state", g_variant_new_uint32(1));
        g_dbus_connection_emit_signal(connection_, sender, portalPath, "org.freedesktop.portal.Inhibit",
                                      "StateChanged", g_variant_new("(oa{sv})", session.c_str(), &state), nullptr);
        // Recorded last: once monitors() shows the handle, the first state has already been
        // queued, and a later tellSessionState() follows it on the same connection.
        std::lock_guard<std::mutex> lock(mutex_);
        monitors_.push_back(session);
    } else if (method == "Inhibit") {
        Inhibition inhibition;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&su@a{sv})", nullptr, &inhibition.flags, &options);
        inhibition.reason = option(options, "reason");
        inhibition.handle = portalHandle("request", sender, option(options, "handle_token").c_str());
        g_variant_unref(options);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(servicesXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&DesktopBus::onCall, nullptr, nullptr, {}};
        // Registered at the handle's own path, which is how a later Close says which inhibition it
        // ends.
        g_dbus_connection_register_object(connection_, inhibition.handle.c_str(), node->interfaces[3], &vtable, this,
                                          nullptr, nullptr);
        g_dbus_node_info_unref(node);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", inhibition.handle.c_str()));
        // The reply leaves before the record is stored, so a client may have its handle a moment
        // before inhibitions() lists it.
        std::lock_guard<std::mutex> lock(mutex_);
        inhibitions_.push_back(inhibition);
    } else if (method == "QueryEndResponse") {
        const gchar* session = nullptr;
        g_variant_get(parameters, "(&o)", &session);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queryEndResponses_.push_back(session);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (method == "Close") {
        {
            // Requests and sessions share this method. A session's path equals no inhibition's
            // handle, so closing one changes no record. A closed inhibition is marked rather than
            // erased, which lets a test see both that it was made and that it was released.
            std::lock_guard<std::mutex> lock(mutex_);
            for (Inhibition& inhibition : inhibitions_)
                if (inhibition.handle == path)
                    inhibition.released = true;
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

std::vector<std::string> DesktopBus::monitors() const
{
    // The copy is made under the lock, so the caller can walk it while the bus thread goes on
    // recording.
    std::lock_guard<std::mutex> lock(mutex_);
    return monitors_;
}

std::vector<DesktopBus::Inhibition> DesktopBus::inhibitions() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return inhibitions_;
}

std::vector<std::string> DesktopBus::queryEndResponses() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queryEndResponses_;
}

bool DesktopBus::tellSessionState(unsigned state)
{
    bool told = true;
    // monitors() returns a copy, so mutex_ is not held while the signals go out. Each signal is
    // broadcast and carries one session handle, by which a client knows its own.
    for (const std::string& session : monitors()) {
        GVariantBuilder values;
        g_variant_builder_init(&values, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&values, "{sv}", "screensaver-active", g_variant_new_boolean(FALSE));
        g_variant_builder_add(&values, "{sv}", "session-state", g_variant_new_uint32(state));
        // The emission stands before `&& told`, so one failure does not keep the remaining
        // monitors from being told. With no monitors the result is true.
        told = g_dbus_connection_emit_signal(connection_, nullptr, portalPath, "org.freedesktop.portal.Inhibit",
                                             "StateChanged", g_variant_new("(oa{sv})", session.c_str(), &values),
                                             nullptr) &&
               told;
    }
    return told;
}

std::vector<DesktopBus::Notification> DesktopBus::notifications() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return notifications_;
}

std::vector<std::vector<std::string>> DesktopBus::shownItems() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shownItems_;
}

bool DesktopBus::invoke(unsigned id, const std::string& key)
{
    // The key is an action's key, not its label, and neither it nor the id is checked against the
    // recorded notifications. True means the signal was queued, not that a client has handled it.
    return g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", "ActionInvoked",
                                         g_variant_new("(us)", id, key.c_str()), nullptr);
}

} // namespace mgx::e2e
