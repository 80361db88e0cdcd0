#pragma once
// The demo application's access log (php/web1.1/var/log/access.log): one line
// per request, "<time> REQ GET <uri>", and one per function of the page that
// the shell called, "<time> CALL getPage <arg>". The tests compare entries,
// the text after the time.

#include "wait_until.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {

class AccessLog {
public:
    explicit AccessLog(std::string path) : path_(std::move(path)) {}

    std::vector<std::string> entries() const;
    // The number of entries so far: later searches start there.
    size_t mark() const { return entries().size(); }

    std::optional<size_t> find(const std::string& entry, size_t from = 0) const;
    size_t count(const std::string& entry, size_t from = 0) const;
    // Waits until `entry` appears at or after `from`; its index, or nothing on time-out.
    std::optional<size_t> waitFor(const std::string& entry, size_t from, Millis limit = 30000ms) const;
    // The entries from `from` on, one per line, for failure messages.
    std::string since(size_t from) const;

private:
    std::string path_;
};

} // namespace mgx::e2e
