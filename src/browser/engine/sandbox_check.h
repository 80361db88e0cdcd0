#pragma once
// Whether WebKit's bubblewrap sandbox can run on this system. Once the
// sandbox is on, WebKit starts every web process through bwrap, and when
// bwrap is missing or cannot make its namespaces (a kernel or security
// policy without unprivileged user namespaces) the whole program aborts at
// its first page. So bwrap is tried first, the way WebKit uses it.

#include <string>

namespace mgx {

struct SandboxCheck {
    bool available = false;
    std::string reason; // why not, in English, for the log; "" when available
};

// The bwrap WebKit runs: its own fixed path, whatever PATH says.
inline const char* const webkitBwrapPath = "/usr/bin/bwrap";

// Runs bwrap at bwrapPath with the namespaces of WebKit's web processes
// (their own process ids, network and host name) around /bin/true, and
// reports whether that worked. WebKit's own switch
// WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS, set to anything but "0", also
// means no sandbox.
SandboxCheck checkSandbox(const std::string& bwrapPath = webkitBwrapPath);

// Starts checkSandbox() on a thread of its own, so that bwrap runs while the
// toolkit starts; sandboxCheckResult() then waits for its answer. Without a
// check started ahead, sandboxCheckResult() checks there and then.
void checkSandboxAhead();
SandboxCheck sandboxCheckResult();

} // namespace mgx
