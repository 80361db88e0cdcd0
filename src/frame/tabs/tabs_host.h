#pragma once
// What the tabs tell the window they are in, and ask of it.

#include <optional>

namespace mgx {

class TabsHost {
public:
    virtual ~TabsHost() = default;

    // A tab was added and selected: its page takes the keyboard.
    virtual void tabAdded() = 0;
    // Tabs were closed: the keyboard goes on where the selection now is
    // (the window around the notebook with no tab left, where the shortcuts
    // still arrive).
    virtual void tabsClosed() = 0;
    // Whether the ribbon shows its panels (the server's pages then hide
    // their own banner); nothing while there is no ribbon.
    virtual std::optional<bool> ribbonPanelsShown() const = 0;
};

} // namespace mgx
