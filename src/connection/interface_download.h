#pragma once

#include <cstddef>

namespace mgx {

// A description larger than this is refused rather than held in memory.
constexpr std::size_t maxInterfaceBytes = 8 * 1024 * 1024;

// Fetches /default/<lang>/client-<module>.xml from the server into
// interfaceText and interfaceDocument; sets onlineMode. True on success.
bool downloadInterface();

} // namespace mgx
