/*
 * Opens the connection on the first call and hands the same pointer to every later one. The
 * outcome is kept even when it is null, so a failed first attempt is not repeated.
 */
#include "bus_connection.h"

#include <gio/gio.h>

namespace mgx {

GDBusConnection* sessionBus()
{
    static GDBusConnection* connection = [] {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        GDBusConnection* made = nullptr;
        if (address)
            made = g_dbus_connection_new_for_address_sync(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
        g_free(address);
        // One error variable can serve both calls: the second runs only when the first gave an
        // address and so left it unset.
        g_clear_error(&error);
        if (made)
            g_dbus_connection_set_exit_on_close(made, FALSE);
        return made;
    }();
    return connection;
}

} // namespace mgx
