#pragma once
// Controls the toolkit draws itself (the ribbon's page tabs and buttons, the
// tab strip's tabs) are no widgets of their own: screen readers would see
// only the nameless window they are drawn in. A window given an
// AccessibleSource shows each of them as an accessible object of its own
// (ATK, seen over AT-SPI): a name, a role, its place on the screen, its
// states and a "click" action that runs it (and "close" for what closes).
//
// Nothing is built until an assistive technology asks; afterwards every
// repaint of the window brings the objects in line with what it shows.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <vector>

class wxWindow;

namespace mgx {

enum class AccessibleRole { PageTab, PushButton, MenuButton };
enum class WindowRole { Panel, PageTabList, ToolBar };

// One drawn control.
struct AccessibleItem {
    long key = 0; // the same control keeps the same key from one look to the next
    AccessibleRole role = AccessibleRole::PushButton;
    wxString name;
    wxRect rect; // in the window's client coordinates; empty when not drawn
    bool enabled = true;
    bool selected = false; // the active page tab
    // The keys that reach it, as ATK gives them with its "click":
    // "mnemonic;sequence;shortcut" (see keyTipBinding); empty for none.
    wxString keyBinding;
    bool closable = false; // has a "close" action besides "click" (a tab)

    bool operator==(const AccessibleItem& other) const
    {
        return key == other.key && role == other.role && name == other.name && rect == other.rect &&
               enabled == other.enabled && selected == other.selected && keyBinding == other.keyBinding &&
               closable == other.closable;
    }
};

class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    // The window's own name and role; an empty name keeps the toolkit's.
    virtual wxString name() const = 0;
    virtual WindowRole role() const = 0;
    // The controls as the window draws them now, in reading order.
    virtual std::vector<AccessibleItem> items() const = 0;
    // Runs the control (the action "click"); called from the event loop.
    virtual void activate(long key) = 0;
    // Closes the control (the action "close" of a closable one); called from
    // the event loop.
    virtual void close(long WXUNUSED(key)) {}
};

// Drawn windows show the accessible objects of their source from now on.
// Called before such windows exist (an accessible made before keeps the
// toolkit's kind); later calls do nothing.
void installDrawnAccessibility();

// The window shows the source's controls; it owns the source from now on
// and replaces any earlier one. Does nothing for a window that is not drawn
// by the toolkit.
void exposeDrawnControls(wxWindow* window, std::unique_ptr<AccessibleSource> source);

// The source of the window, or null.
AccessibleSource* drawnControlsSource(wxWindow* window);

// Tells assistive technologies at once what changed in the window's
// controls (repaints do it on their own a moment later).
void drawnControlsChanged(wxWindow* window);

// The control of the window that holds the keyboard focus, reported as
// focused (with an event, which screen readers follow); the control
// reported before, in this window or another, loses it. A null window or
// no key clears it. The keyboard handling calls it whenever the focus moves
// among drawn controls, and with nothing when it leaves them.
void setAccessibleFocus(wxWindow* window, std::optional<long> key);

// The name screen readers give a native widget that has no label of its own.
void setAccessibleName(wxWindow* window, const wxString& name);

} // namespace mgx
