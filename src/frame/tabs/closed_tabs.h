#pragma once
// The tabs closed during the run, newest on top, for Ctrl+Shift+T: at most
// `capacity`, the oldest going first once it is full. Kept for the run only.

#include "saved_tab.h"

#include <deque>
#include <optional>

namespace mgx {

class ClosedTabs {
public:
    static constexpr size_t defaultCapacity = 25;

    explicit ClosedTabs(size_t capacity = defaultCapacity) : capacity_(capacity) {}

    void push(SavedTab tab);
    // The newest closed tab, taken off the stack; null when none is left.
    std::optional<SavedTab> pop();

    size_t size() const { return tabs_.size(); }
    bool empty() const { return tabs_.empty(); }

private:
    size_t capacity_;
    std::deque<SavedTab> tabs_; // oldest first
};

} // namespace mgx
