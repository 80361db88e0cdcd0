/*
 * Grants notifications and the password prompt to the server's pages, and refuses everything else.
 */
#include "permission_rules.h"

namespace mgx {

bool permitted(engine::Permission permission, OriginKind site)
{
    if (site != OriginKind::Server)
        return false;
    return permission == engine::Permission::Notifications || permission == engine::Permission::PasswordPrompt;
}

} // namespace mgx
