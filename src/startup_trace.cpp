#include "startup_trace.h"

#include <cstdio>
#include <cstdlib>

#include <time.h>

namespace mgx {

namespace {

// Read once, before main(), while no other thread can change the environment.
const bool enabled = std::getenv("MGX_TRACE_STARTUP") != nullptr;

} // namespace

void traceStartup(const char* step)
{
    if (!enabled)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "mgx-startup: %s %ld.%06ld\n", step, static_cast<long>(now.tv_sec), now.tv_nsec / 1000);
}

} // namespace mgx
