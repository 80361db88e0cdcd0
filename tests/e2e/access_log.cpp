/*
 * Parses the log file afresh on every call, so the searches, the wait and the failure text see
 * lines added since the last one.
 */
#include "access_log.h"

#include <fstream>

namespace mgx::e2e {

std::vector<std::string> AccessLog::entries() const
{
    std::vector<std::string> out;
    // A file that cannot be opened yields no entries, not an error.
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
        // "10:15:02 REQ GET /" becomes "REQ GET /"; a line without a space stays whole.
        const size_t space = line.find(' ');
        out.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return out;
}

std::optional<size_t> AccessLog::find(const std::string& entry, size_t from) const
{
    const std::vector<std::string> all = entries();
    // The index returned counts from the file's start, not from `from`.
    for (size_t i = from; i < all.size(); ++i)
        if (all[i] == entry)
            return i;
    return std::nullopt;
}

size_t AccessLog::count(const std::string& entry, size_t from) const
{
    const std::vector<std::string> all = entries();
    size_t n = 0;
    for (size_t i = from; i < all.size(); ++i)
        n += all[i] == entry;
    return n;
}

std::optional<size_t> AccessLog::waitFor(const std::string& entry, size_t from, Millis limit) const
{
    std::optional<size_t> at;
    // Each poll overwrites `at`, so a time-out leaves it empty.
    waitUntil([&] { return (at = find(entry, from)).has_value(); }, limit);
    return at;
}

std::string AccessLog::since(size_t from) const
{
    const std::vector<std::string> all = entries();
    std::string text;
    for (size_t i = from; i < all.size(); ++i)
        text += "  " + all[i] + "\n";
    return text.empty() ? "  (nothing)\n" : text;
}

} // namespace mgx::e2e
