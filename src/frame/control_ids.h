#pragma once
// Ids of ribbon controls. The counter starts at 20000 and is never reset:
// each panel, button and drop-down button takes the next value, so ribbon ids
// stay above the keyboard shortcut ids and a rebuilt ribbon never reuses an
// id that an older (hidden) control still carries.

namespace mgx {

extern int nextControlId;

// Increments the counter, then hands out its new value.
inline int takeControlId() { return ++nextControlId; }

} // namespace mgx
