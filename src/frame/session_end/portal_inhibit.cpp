/*
 * Asks the desktop portal over D-Bus to hold back a logout, and passes on the session states it
 * announces. The constructor subscribes to the signals and then requests a monitor; state changes
 * for that monitor's session reach the callback given there. Inhibiting and releasing open and
 * close one request at a time, whose path is worked out locally because no method reply is read.
 * With a null bus every public call does nothing.
 */
#include "portal_inhibit.h"

#include <gio/gio.h>

#include <utility>

namespace mgx {

namespace {

const char* const portalName = "org.freedesktop.portal.Desktop";
const char* const portalPath = "/org/freedesktop/portal/desktop";
const char* const inhibitInterface = "org.freedesktop.portal.Inhibit";
const unsigned logoutFlag = 1;

// Sent without waiting for the reply: a portal that is not there, or that
// refuses, changes nothing the user sees.
void send(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
          GVariant* parameters)
{
    // The call consumes the floating reference of parameters, so callers pass a fresh
    // g_variant_new result and never unref it.
    g_dbus_connection_call(bus, portalName, path.c_str(), interface, method, parameters, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

} // namespace

PortalInhibit::PortalInhibit(GDBusConnection* bus, std::function<void(unsigned)> stateChanged)
    : bus_(bus), stateChanged_(std::move(stateChanged))
{
    if (!bus_)
        return;
    g_object_ref(bus_);
    // The portal names its requests and sessions after the caller: ":1.42"
    // is written "1_42".
    const char* unique = g_dbus_connection_get_unique_name(bus_);
    // Only a leading colon is dropped; a missing unique name gives an empty sender.
    sender_ = unique && *unique == ':' ? unique + 1 : (unique ? unique : "");
    for (char& c : sender_)
        if (c == '.')
            c = '_';

    const std::string monitorToken = nextToken();
    const std::string sessionToken = nextToken();
    // Provisional handle, so that states can be matched at once; onMonitorResponse may replace it.
    session_ = std::string(portalPath) + "/session/" + sender_ + "/" + sessionToken;
    // Subscribed before asking, so that nothing the portal says at once is missed.
    stateSubscription_ = g_dbus_connection_signal_subscribe(bus_, nullptr, inhibitInterface, "StateChanged",
                                                            portalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            &PortalInhibit::onStateChanged, this, nullptr);
    responseSubscription_ = g_dbus_connection_signal_subscribe(
        bus_, nullptr, "org.freedesktop.portal.Request", "Response", requestPath(monitorToken).c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &PortalInhibit::onMonitorResponse, this, nullptr);

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(monitorToken.c_str()));
    g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(sessionToken.c_str()));
    // Building the tuple also ends the options builder, which therefore needs no clearing.
    send(bus_, portalPath, inhibitInterface, "CreateMonitor", g_variant_new("(sa{sv})", "", &options));
}

PortalInhibit::~PortalInhibit()
{
    if (!bus_)
        return;
    g_dbus_connection_signal_unsubscribe(bus_, stateSubscription_);
    // Zero once the monitor's response has come, as onMonitorResponse has then unsubscribed
    // already.
    if (responseSubscription_)
        g_dbus_connection_signal_unsubscribe(bus_, responseSubscription_);
    release();
    send(bus_, session_, "org.freedesktop.portal.Session", "Close", nullptr);
    // Calls are only queued when made, so the two closing messages are pushed out before the
    // reference to the bus goes.
    flush();
    g_object_unref(bus_);
}

void PortalInhibit::inhibit(const std::string& reason)
{
    // While an inhibitor is held a further call is ignored, its reason included; release() must
    // come first to change it.
    if (!bus_ || !inhibitor_.empty())
        return;
    // The request's handle is known before the reply: the portal makes it
    // from the caller and the token.
    const std::string token = nextToken();
    inhibitor_ = requestPath(token);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(reason.c_str()));
    send(bus_, portalPath, inhibitInterface, "Inhibit", g_variant_new("(sua{sv})", "", logoutFlag, &options));
}

void PortalInhibit::release()
{
    if (!bus_ || inhibitor_.empty())
        return;
    // The member is emptied as its path is handed over, so a second release sends nothing and
    // inhibit() can ask again.
    send(bus_, std::exchange(inhibitor_, std::string()), "org.freedesktop.portal.Request", "Close", nullptr);
}

void PortalInhibit::answerQueryEnd()
{
    if (bus_)
        send(bus_, portalPath, inhibitInterface, "QueryEndResponse", g_variant_new("(o)", session_.c_str()));
}

void PortalInhibit::flush()
{
    if (bus_)
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
}

std::string PortalInhibit::nextToken()
{
    // Counting starts at the first call: the constructor takes the first two tokens for monitor
    // and session, and each inhibit() that goes through takes the next.
    return "mgx" + std::to_string(++tokens_);
}

std::string PortalInhibit::requestPath(const std::string& token) const
{
    // For sender "1_42" and token "mgx3" this gives
    // "/org/freedesktop/portal/desktop/request/1_42/mgx3".
    return std::string(portalPath) + "/request/" + sender_ + "/" + token;
}

void PortalInhibit::onStateChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                                   GVariant* parameters, void* data)
{
    auto* self = static_cast<PortalInhibit*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oa{sv})")))
        return;
    const char* session = nullptr;
    GVariant* state = nullptr;
    // The session string is borrowed from parameters and must not be freed, while state is a new
    // reference, released below.
    g_variant_get(parameters, "(&o@a{sv})", &session, &state);
    guint32 value = 0;
    const bool known = g_variant_lookup(state, "session-state", "u", &value);
    g_variant_unref(state);
    // Another program's monitor on the same portal.
    if (!known || self->session_ != session)
        return;
    self->stateChanged_(value);
}

// The monitor made: the portal says its session's handle (the one expected,
// unless the portal is older than handles made from tokens).
void PortalInhibit::onMonitorResponse(GDBusConnection*, const char*, const char*, const char*, const char*,
                                      GVariant* parameters, void* data)
{
    auto* self = static_cast<PortalInhibit*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})")))
        return;
    guint32 response = 0;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    GVariant* handle = g_variant_lookup_value(results, "session_handle", nullptr);
    // Zero means the request succeeded; otherwise the expected handle stays. Both string and
    // object path types are accepted for it.
    if (response == 0 && handle &&
        (g_variant_is_of_type(handle, G_VARIANT_TYPE_STRING) ||
         g_variant_is_of_type(handle, G_VARIANT_TYPE_OBJECT_PATH)))
        self->session_ = g_variant_get_string(handle, nullptr);
    if (handle)
        g_variant_unref(handle);
    g_variant_unref(results);
    // A request answers once. Zeroing the id keeps the destructor from unsubscribing it again.
    g_dbus_connection_signal_unsubscribe(self->bus_, std::exchange(self->responseSubscription_, 0u));
}

} // namespace mgx
