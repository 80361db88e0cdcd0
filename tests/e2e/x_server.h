#pragma once
// A private X server (Xvfb) for one test program: its windows are the only
// ones on it, so pointer clicks and the keyboard focus go where the test
// sends them, whatever other tests show on the display of the test script.

#include <sys/types.h>

#include <string>

namespace mgx::e2e {

class XServer {
public:
    XServer(); // throws std::runtime_error when Xvfb does not come up
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; } // ":<n>"
    pid_t pid() const { return pid_; }

    static constexpr int width = 1280;
    static constexpr int height = 800;

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace mgx::e2e
