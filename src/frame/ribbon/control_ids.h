#pragma once
// Ids of ribbon controls. The counter starts at 20000 and is not reset by a
// rebuild: each panel, button and drop-down button takes the next value, so
// ribbon ids stay above the keyboard shortcut ids and a rebuilt ribbon does
// not reuse an id of the pages it replaces, which live until idle time.

namespace mgx {

extern int nextControlId;

// Increments the counter, then hands out its new value. The toolkit refuses
// window ids from 32767 on (an assertion that waits in a dialog): after
// 32766 the counter starts again at 20001. A reused id may still hold the
// command of an older control (a single button, or one earlier in the same
// large description): every control writes its entry, an empty one too.
inline int takeControlId()
{
    if (++nextControlId >= 32767)
        nextControlId = 20001;
    return nextControlId;
}

} // namespace mgx
