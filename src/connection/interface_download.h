#pragma once

#include "xml_loading.h" // maxInterfaceBytes

namespace mgx {

// Fetches /default/<lang>/client-<module>.xml from the server into
// interfaceText and interfaceDocument; sets onlineMode. True on success.
bool downloadInterface();

} // namespace mgx
