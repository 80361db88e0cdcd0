#include "navigation_choice.h"

#include "origin_policy.h"

namespace mgx {

NavigationChoice navigationChoice(const OriginRules& rules, const NavigationStart& start)
{
    // Going back or forward to a form's answer comes from the engine's cache
    // and sends nothing; when it would send, the engine says it resubmits.
    if (start.kind == NavigationKind::FormResubmitted || (start.kind == NavigationKind::Reload && start.sendsForm))
        return NavigationChoice::AskToResend;
    if (start.redirect || !start.userGesture)
        return NavigationChoice::Go;
    if (start.kind == NavigationKind::BackForward || start.kind == NavigationKind::Reload)
        return NavigationChoice::Go;
    if (start.asking.empty() || start.asking != start.page)
        return NavigationChoice::Go;
    if (pageDestination(rules, start.url, start.asking, true) != Destination::DesktopBrowser)
        return NavigationChoice::Go;
    return start.sendsForm ? NavigationChoice::RefuseForm : NavigationChoice::DesktopBrowser;
}

} // namespace mgx
