/*
 * Sends a notification as an asynchronous D-Bus call and leads the service's later signals back to
 * the caller's actions. notifyDesktop() hands the actions to the call; onNotified() takes them
 * over and files them under the id in the reply; onSignal() finds them there when a button is
 * pressed and drops them when the notification closes. The signals are subscribed to before the
 * first call, so that an early press is not missed.
 */
#include "desktop_notifications.h"

#include "bus_connection.h"
#include "globals.h"

#include <gio/gio.h>

#include <map>
#include <memory>

namespace mgx {

namespace {

const char* const service = "org.freedesktop.Notifications";
const char* const objectPath = "/org/freedesktop/Notifications";

// The actions of each notification still shown, by the service's id.
std::map<guint32, std::vector<NotificationAction>>& shownActions()
{
    // Not deleted at exit, so a signal handled late cannot meet a destroyed map.
    static auto* shown = new std::map<guint32, std::vector<NotificationAction>>;
    return *shown;
}

void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
              GVariant* parameters, gpointer)
{
    const std::string name = signal;
    if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        guint32 id = 0;
        const gchar* key = nullptr;
        // The "&s" lends a pointer into parameters: key is not to be freed and lasts only as long
        // as they do.
        g_variant_get(parameters, "(u&s)", &id, &key);
        auto it = shownActions().find(id);
        if (it == shownActions().end())
            return;
        for (const NotificationAction& action : it->second)
            if (action.key == wxString::FromUTF8(key) && action.run) {
                // A copy, because the action may run an event loop in which NotificationClosed
                // erases the vector that holds the original.
                const std::function<void()> run = action.run;
                run();
                return;
            }
    } else if (name == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0, reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        shownActions().erase(id);
    }
}

void subscribeOnce(GDBusConnection* bus)
{
    static bool subscribed = false;
    if (subscribed)
        return;
    subscribed = true;
    g_dbus_connection_signal_subscribe(bus, nullptr, service, nullptr, objectPath, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, onSignal, nullptr, nullptr);
}

void onNotified(GObject* source, GAsyncResult* result, gpointer data)
{
    // Takes ownership first, so the actions are freed on the failure path too.
    std::unique_ptr<std::vector<NotificationAction>> actions(static_cast<std::vector<NotificationAction>*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    g_clear_error(&error);
    if (!reply)
        return;
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    if (!actions->empty())
        shownActions()[id] = std::move(*actions);
}

} // namespace

bool notifyDesktop(const wxString& summary, const wxString& body, std::vector<NotificationAction> actions)
{
    GDBusConnection* bus = sessionBus();
    if (!bus)
        return false;
    subscribeOnce(bus);
    // Keys and labels alternate in one flat array: "open", "Ouvrir", "show", and so on.
    GVariantBuilder keys;
    g_variant_builder_init(&keys, G_VARIANT_TYPE("as"));
    for (const NotificationAction& action : actions) {
        g_variant_builder_add(&keys, "s", action.key.utf8_str().data());
        g_variant_builder_add(&keys, "s", action.label.utf8_str().data());
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // 0 replaces no earlier notification, the empty string names no icon, and -1 leaves the
    // display time to the service. g_variant_new() uses up both builders.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", appName.utf8_str().data(), 0u, "",
                                         summary.utf8_str().data(), body.utf8_str().data(), &keys, &hints, -1);
    // Returns at once; the reply, or an error after at most ten seconds, reaches onNotified().
    g_dbus_connection_call(bus, service, objectPath, service, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, onNotified,
                           new std::vector<NotificationAction>(std::move(actions)));
    return true;
}

} // namespace mgx
