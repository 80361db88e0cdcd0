#pragma once

namespace mgx::test {

// A TCP port on 127.0.0.1 that nothing listens on right now.
int freePort();

// Waits (bounded) until something accepts connections on 127.0.0.1:port.
bool waitForPort(int port, int seconds);

} // namespace mgx::test
