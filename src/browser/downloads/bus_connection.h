#pragma once
// The program's own connection to the session bus, made when first needed;
// null when there is none. Private, so that the bus going away ends the
// connection and not the program (a shared one exits the process).

typedef struct _GDBusConnection GDBusConnection;

namespace mgx {

GDBusConnection* sessionBus();

} // namespace mgx
