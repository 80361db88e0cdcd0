#pragma once
// What pages may use, by the site they come from. The server's pages may
// show desktop notifications and have the engine ask for their password
// (HTTP authentication); nothing else is granted, to any site: the
// application needs no location, camera, microphone, pointer lock or
// clipboard reading, and the pages of other sites (a framed map, a listed
// sign-in service) get none of the server's powers.

#include "engine.h"
#include "origins.h"

namespace mgx {

bool permitted(engine::Permission permission, OriginKind site);

} // namespace mgx
