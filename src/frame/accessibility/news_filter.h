#pragma once
// Which of the shell's own news screen readers are told: each once. The same
// words again within a short while (a count found twice, a status repeated
// by a refresh) are not said again; anything else is.

#include <chrono>
#include <string>

namespace mgx {

class NewsFilter {
public:
    using Clock = std::chrono::steady_clock;

    explicit NewsFilter(std::chrono::milliseconds repeatAfter = std::chrono::milliseconds(3000))
        : repeatAfter_(repeatAfter)
    {
    }

    // Whether the words are to be said now; if so they are the last said.
    // Empty words are never said.
    bool shouldSay(const std::string& words, Clock::time_point now);
    // What was said is forgotten: the next words are said even if the same
    // (the place they were said about has changed, a new search began).
    void forget() { last_.clear(); }

private:
    std::chrono::milliseconds repeatAfter_;
    std::string last_;
    Clock::time_point saidAt_{};
};

} // namespace mgx
