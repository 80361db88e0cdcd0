/*
 * Lets words through unless they are empty or repeated too soon; a refusal leaves the time
 * unchanged.
 */
#include "news_filter.h"

namespace mgx {

bool NewsFilter::shouldSay(const std::string& words, Clock::time_point now)
{
    if (words.empty())
        return false;
    if (words == last_ && now - saidAt_ < repeatAfter_)
        return false;
    last_ = words;
    saidAt_ = now;
    return true;
}

} // namespace mgx
