#pragma once
// With MGX_TRACE_STARTUP set, each step of start-up and the first page's load
// are written to stderr as "mgx-startup: STEP SECONDS" (CLOCK_MONOTONIC), so
// that a benchmark can tell where the time goes. Without it, nothing.

namespace mgx {

void traceStartup(const char* step);

} // namespace mgx
