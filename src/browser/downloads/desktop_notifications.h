#pragma once
// Notifications on the desktop, through its notification service
// (org.freedesktop.Notifications on the session bus), called directly: the
// program needs no registered application or desktop file for it. A button
// the user presses on a notification runs its action in the toolkit's loop.

#include <wx/string.h>

#include <functional>
#include <vector>

namespace mgx {

struct NotificationAction {
    wxString key;   // the service's name for it
    wxString label; // what the button says
    std::function<void()> run;
};

// Asks the service to show it; false when there is no session bus. A
// service that is missing or refuses is left at that: a notification is
// never worth a message box.
bool notifyDesktop(const wxString& summary, const wxString& body, std::vector<NotificationAction> actions);

} // namespace mgx
