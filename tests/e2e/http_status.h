#pragma once
#include <string>

namespace mgx::e2e {

// The status of a GET of `url` (0 when nothing answered), with a short time-out.
long httpStatus(const std::string& url);

} // namespace mgx::e2e
