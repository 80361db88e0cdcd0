#pragma once
// Moving among places that go round at either end: the keyboard's walk of
// the ribbon's buttons and pages, and of the tabs.

namespace mgx {

// index moved by step among count places, going round at either end; -1
// when there is no place.
inline int wrappedIndex(int index, int count, int step)
{
    if (count <= 0)
        return -1;
    const int next = (index + step) % count;
    return next < 0 ? next + count : next;
}

} // namespace mgx
