#pragma once
// Start-up and shutdown of the browser engine, once per run.

namespace mgx {

// Sets engineStarted, then starts the engine with engineSettings() and a new
// SimpleApp; true when the engine runs. The cache folder is made first, for
// its owner only. Where pages cannot run in the engine's sandbox, says so
// and why, in one line on standard error. Call it once, after installDir and
// currentLanguage are known and before the first web view.
bool startEngine();

// Has the engine start a web process now, before any page is asked for, so
// that it starts while the rest of start-up runs; the first view takes it.
void warmUpEngine();

// Lets the engine go; nothing happens when it never started. Pages still
// loading are not waited for.
void shutdownEngine();

} // namespace mgx
