#include "control_ids.h"

namespace mgx {

int nextControlId = 20000;

} // namespace mgx
