// The toolkit draws its generic windows into a GTK widget of its own kind
// ("wxPizza"), whose accessible is GTK's plain container accessible: a
// nameless panel listing only real child widgets. That kind is given an
// accessible of ours instead: for a window with a source it takes the
// source's name and role, and lists the source's controls after the real
// children (GTK numbers those itself as they come and go); for any other
// window it is GTK's own.
#include "drawn_accessible.h"

#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <string>

namespace mgx {
namespace {

struct ItemState;

// What a window with a source holds, kept on its widget.
struct Exposed {
    wxWindow* window = nullptr;
    GtkWidget* widget = nullptr;
    std::unique_ptr<AccessibleSource> source;
    std::string name; // UTF-8, as ATK hands it out
    std::optional<long> focusKey;
    // Made the first time an assistive technology asked for the children.
    bool materialized = false;
    std::vector<AtkObject*> items; // one reference each
    bool refreshQueued = false;
};

GQuark exposedQuark()
{
    static const GQuark quark = g_quark_from_static_string("mgx-drawn-controls");
    return quark;
}

Exposed* exposedOfWidget(GtkWidget* widget)
{
    return widget ? static_cast<Exposed*>(g_object_get_qdata(G_OBJECT(widget), exposedQuark())) : nullptr;
}

Exposed* exposedOfAccessible(AtkObject* accessible)
{
    return exposedOfWidget(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)));
}

// The states assistive technologies are told about when they change.
struct ItemStates {
    bool showing = false, enabled = false, selected = false, focused = false;
};

struct ItemState {
    Exposed* owner = nullptr; // null once the control or its window is gone
    AccessibleItem item;
    ItemStates states;
    std::string keyBinding; // UTF-8, as ATK hands it out
};

AtkRole atkRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::PageTab:
        return ATK_ROLE_PAGE_TAB;
    case AccessibleRole::MenuButton:
        return ATK_ROLE_PUSH_BUTTON_MENU;
    case AccessibleRole::PushButton:
        break;
    }
    return ATK_ROLE_PUSH_BUTTON;
}

AtkRole atkRole(WindowRole role)
{
    switch (role) {
    case WindowRole::PageTabList:
        return ATK_ROLE_PAGE_TAB_LIST;
    case WindowRole::ToolBar:
        return ATK_ROLE_TOOL_BAR;
    case WindowRole::Panel:
        break;
    }
    return ATK_ROLE_PANEL;
}

ItemStates statesOf(const Exposed& exposed, const AccessibleItem& item)
{
    ItemStates states;
    states.showing = exposed.window->IsShownOnScreen() && !item.rect.IsEmpty();
    states.enabled = item.enabled;
    states.selected = item.selected;
    states.focused = exposed.focusKey && *exposed.focusKey == item.key;
    return states;
}

} // namespace
} // namespace mgx

// ---- The accessible of one drawn control ---------------------------------

struct MgxDrawnItem {
    AtkObject parent;
    mgx::ItemState* state;
};
struct MgxDrawnItemClass {
    AtkObjectClass parent;
};

static void mgx_drawn_item_component_init(AtkComponentIface* iface);
static void mgx_drawn_item_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(MgxDrawnItem, mgx_drawn_item, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, mgx_drawn_item_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, mgx_drawn_item_action_init))

static mgx::ItemState* itemState(gpointer object)
{
    return reinterpret_cast<MgxDrawnItem*>(object)->state;
}

static void mgx_drawn_item_init(MgxDrawnItem* self)
{
    self->state = new mgx::ItemState;
}

static void mgx_drawn_item_finalize(GObject* object)
{
    delete itemState(object);
    G_OBJECT_CLASS(mgx_drawn_item_parent_class)->finalize(object);
}

static gint mgx_drawn_item_get_index_in_parent(AtkObject* accessible)
{
    const mgx::ItemState* state = itemState(accessible);
    if (!state->owner)
        return -1;
    const std::vector<AtkObject*>& items = state->owner->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == accessible) {
            AtkObject* parent = gtk_widget_get_accessible(state->owner->widget);
            const gint all = atk_object_get_n_accessible_children(parent);
            return all - static_cast<gint>(items.size()) + static_cast<gint>(i);
        }
    return -1;
}

static AtkStateSet* mgx_drawn_item_ref_state_set(AtkObject* accessible)
{
    AtkStateSet* set = atk_state_set_new();
    const mgx::ItemState* state = itemState(accessible);
    if (!state->owner) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // Asked now: a hidden window is not repainted, its controls not refreshed.
    mgx::ItemStates now = state->states;
    now.showing = mgx::statesOf(*state->owner, state->item).showing;
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (now.showing)
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (now.enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (now.focused)
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (state->item.role == mgx::AccessibleRole::PageTab) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        if (now.selected)
            atk_state_set_add_state(set, ATK_STATE_SELECTED);
    }
    return set;
}

static void mgx_drawn_item_class_init(MgxDrawnItemClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = mgx_drawn_item_finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_index_in_parent = mgx_drawn_item_get_index_in_parent;
    atk->ref_state_set = mgx_drawn_item_ref_state_set;
}

static void mgx_drawn_item_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                       AtkCoordType coordinates)
{
    *x = *y = *width = *height = 0;
    const mgx::ItemState* state = itemState(component);
    if (!state->owner || state->item.rect.IsEmpty())
        return;
    const wxRect& rect = state->item.rect;
    *width = rect.width;
    *height = rect.height;
    if (coordinates == ATK_XY_PARENT) {
        *x = rect.x;
        *y = rect.y;
        return;
    }
    const wxPoint screen = state->owner->window->ClientToScreen(rect.GetTopLeft());
    *x = screen.x;
    *y = screen.y;
    if (coordinates == ATK_XY_WINDOW) {
        GtkWidget* top = gtk_widget_get_toplevel(state->owner->widget);
        if (GdkWindow* window = top ? gtk_widget_get_window(top) : nullptr) {
            gint originX = 0, originY = 0;
            gdk_window_get_origin(window, &originX, &originY);
            *x -= originX;
            *y -= originY;
        }
    }
}

static void mgx_drawn_item_component_init(AtkComponentIface* iface)
{
    iface->get_extents = mgx_drawn_item_get_extents;
}

static gint mgx_drawn_item_get_n_actions(AtkAction* action)
{
    const mgx::ItemState* state = itemState(action);
    if (!state->owner)
        return 0;
    return state->item.closable ? 2 : 1;
}

static const gchar* mgx_drawn_item_get_action_name(AtkAction* action, gint i)
{
    if (i == 0)
        return "click";
    return i == 1 && itemState(action)->item.closable ? "close" : nullptr;
}

// Run from the event loop, not inside the assistive technology's call: the
// command may open a dialog.
static gboolean mgx_drawn_item_do_action(AtkAction* action, gint i)
{
    const mgx::ItemState* state = itemState(action);
    const bool closing = i == 1 && state->item.closable;
    if ((i != 0 && !closing) || !state->owner || !state->item.enabled || !wxTheApp)
        return FALSE;
    wxWeakRef<wxWindow> window(state->owner->window);
    const long key = state->item.key;
    wxTheApp->CallAfter([window, key, closing] {
        if (!window)
            return;
        if (mgx::AccessibleSource* source = mgx::drawnControlsSource(window.get())) {
            if (closing)
                source->close(key);
            else
                source->activate(key);
        }
    });
    return TRUE;
}

static const gchar* mgx_drawn_item_get_keybinding(AtkAction* action, gint i)
{
    const mgx::ItemState* state = itemState(action);
    return i == 0 && state->owner && !state->keyBinding.empty() ? state->keyBinding.c_str() : nullptr;
}

static void mgx_drawn_item_action_init(AtkActionIface* iface)
{
    iface->get_keybinding = mgx_drawn_item_get_keybinding;
    iface->get_n_actions = mgx_drawn_item_get_n_actions;
    iface->get_name = mgx_drawn_item_get_action_name;
    iface->get_localized_name = mgx_drawn_item_get_action_name;
    iface->do_action = mgx_drawn_item_do_action;
}

// ---- The accessible of a drawn window ---------------------------------------

struct MgxDrawnWindow {
    GtkContainerAccessible parent;
};
struct MgxDrawnWindowClass {
    GtkContainerAccessibleClass parent;
};

G_DEFINE_TYPE(MgxDrawnWindow, mgx_drawn_window, GTK_TYPE_CONTAINER_ACCESSIBLE)

static void mgx_drawn_window_init(MgxDrawnWindow* WXUNUSED(self)) {}

namespace mgx {
namespace {

AtkObject* makeItem(Exposed& exposed, const AccessibleItem& item)
{
    auto* accessible = ATK_OBJECT(g_object_new(mgx_drawn_item_get_type(), nullptr));
    ItemState* state = itemState(accessible);
    state->owner = &exposed;
    state->item = item;
    state->states = statesOf(exposed, item);
    state->keyBinding = item.keyBinding.utf8_string();
    atk_object_set_parent(accessible, gtk_widget_get_accessible(exposed.widget));
    atk_object_set_role(accessible, atkRole(item.role));
    atk_object_set_name(accessible, item.name.utf8_str());
    return accessible;
}

void materialize(Exposed& exposed)
{
    if (exposed.materialized)
        return;
    exposed.materialized = true;
    for (const AccessibleItem& item : exposed.source->items())
        exposed.items.push_back(makeItem(exposed, item));
}

gint realChildCount(AtkObject* accessible)
{
    return ATK_OBJECT_CLASS(mgx_drawn_window_parent_class)->get_n_children(accessible);
}

// The control is gone: what still holds its object learns it is defunct.
void retire(AtkObject* item)
{
    itemState(item)->owner = nullptr;
    atk_object_notify_state_change(item, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(item);
}

void notifyIfChanged(AtkObject* item, AtkStateType type, bool before, bool now)
{
    if (before != now)
        atk_object_notify_state_change(item, type, now);
}

// The window whose control was last reported focused.
wxWeakRef<wxWindow>& focusedWindow()
{
    static wxWeakRef<wxWindow> window;
    return window;
}

bool drawnByToolkit(GtkWidget* widget)
{
    const GType drawn = g_type_from_name("wxPizza");
    return widget && drawn && G_TYPE_CHECK_INSTANCE_TYPE(widget, drawn);
}

// The control of the window that holds the keyboard, or null.
AtkObject* focusedItem(const Exposed& exposed)
{
    if (!exposed.focusKey)
        return nullptr;
    for (AtkObject* item : exposed.items)
        if (itemState(item)->item.key == *exposed.focusKey)
            return item;
    return nullptr;
}

// The toolkit tells of its widgets' focus a moment after the keyboard moved
// (from an idle callback), naming the widget that holds it: the ribbon or
// the tab strip, not the control drawn in it. GTK names instead the object
// an accessible keeps as "gail-focus-object" (the way its own tree view
// names the focused cell), so the screen reader stays on the control rather
// than going back to the window and speaking it again. Set on the drawn
// windows from the control's up to its top-level window: the widget that
// holds the focus is one of them. Null clears it.
void pointToolkitFocus(wxWindow* window, AtkObject* item)
{
    for (wxWindow* w = window; w; w = w->GetParent()) {
        GtkWidget* widget = w->GetHandle();
        if (drawnByToolkit(widget)) {
            GObject* accessible = G_OBJECT(gtk_widget_get_accessible(widget));
            if (item)
                g_object_set_data_full(accessible, "gail-focus-object", g_object_ref(item), g_object_unref);
            else
                g_object_set_data(accessible, "gail-focus-object", nullptr);
        }
        if (w->IsTopLevel())
            break;
    }
}

// The control has the keyboard: its focused state first, then its window's
// active descendant, the order screen readers follow (the window itself is
// not spoken again at each move within it).
void announceFocus(Exposed& exposed, AtkObject* item)
{
    atk_object_notify_state_change(item, ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(gtk_widget_get_accessible(exposed.widget), "active-descendant-changed", item);
}

// Brings the objects in line with the source, telling what changed.
void refresh(Exposed& exposed)
{
    exposed.refreshQueued = false;
    if (!exposed.materialized)
        return;
    std::vector<AccessibleItem> now = exposed.source->items();
    bool sameControls = now.size() == exposed.items.size();
    for (size_t i = 0; sameControls && i < now.size(); ++i)
        sameControls = itemState(exposed.items[i])->item.key == now[i].key &&
                       itemState(exposed.items[i])->item.role == now[i].role;

    AtkObject* parent = gtk_widget_get_accessible(exposed.widget);
    if (!sameControls) {
        const gint first = realChildCount(parent);
        for (size_t i = exposed.items.size(); i-- > 0;) {
            g_signal_emit_by_name(parent, "children-changed::remove", first + static_cast<gint>(i),
                                  exposed.items[i]);
            retire(exposed.items[i]);
        }
        exposed.items.clear();
        for (const AccessibleItem& item : now) {
            exposed.items.push_back(makeItem(exposed, item));
            g_signal_emit_by_name(parent, "children-changed::add",
                                  first + static_cast<gint>(exposed.items.size() - 1), exposed.items.back());
        }
        // A focused control that came with the change is announced too.
        for (AtkObject* item : exposed.items)
            if (itemState(item)->states.focused)
                announceFocus(exposed, item);
        if (exposed.window == focusedWindow().get())
            pointToolkitFocus(exposed.window, focusedItem(exposed));
        return;
    }

    for (size_t i = 0; i < now.size(); ++i) {
        AtkObject* item = exposed.items[i];
        ItemState* state = itemState(item);
        const ItemStates before = state->states;
        const wxString oldName = state->item.name;
        state->item = now[i];
        state->states = statesOf(exposed, now[i]);
        state->keyBinding = now[i].keyBinding.utf8_string();
        if (oldName != now[i].name)
            atk_object_set_name(item, now[i].name.utf8_str());
        notifyIfChanged(item, ATK_STATE_SHOWING, before.showing, state->states.showing);
        notifyIfChanged(item, ATK_STATE_ENABLED, before.enabled, state->states.enabled);
        notifyIfChanged(item, ATK_STATE_SENSITIVE, before.enabled, state->states.enabled);
        notifyIfChanged(item, ATK_STATE_SELECTED, before.selected, state->states.selected);
    }
}

void queueRefresh(Exposed& exposed)
{
    if (!exposed.materialized || exposed.refreshQueued || !wxTheApp)
        return;
    exposed.refreshQueued = true;
    wxWeakRef<wxWindow> window(exposed.window);
    wxTheApp->CallAfter([window] {
        if (window)
            if (Exposed* exposed = exposedOfWidget(window->GetHandle()))
                refresh(*exposed);
    });
}

void forget(GtkWidget* widget)
{
    Exposed* exposed = exposedOfWidget(widget);
    if (!exposed)
        return;
    g_object_set_qdata(G_OBJECT(widget), exposedQuark(), nullptr);
    for (AtkObject* item : exposed->items)
        retire(item);
    delete exposed;
}

} // namespace
} // namespace mgx

static gint mgx_drawn_window_get_n_children(AtkObject* accessible)
{
    gint count = mgx::realChildCount(accessible);
    if (mgx::Exposed* exposed = mgx::exposedOfAccessible(accessible)) {
        mgx::materialize(*exposed);
        count += static_cast<gint>(exposed->items.size());
    }
    return count;
}

static AtkObject* mgx_drawn_window_ref_child(AtkObject* accessible, gint i)
{
    const gint real = mgx::realChildCount(accessible);
    if (i < real)
        return ATK_OBJECT_CLASS(mgx_drawn_window_parent_class)->ref_child(accessible, i);
    mgx::Exposed* exposed = mgx::exposedOfAccessible(accessible);
    if (!exposed)
        return nullptr;
    mgx::materialize(*exposed);
    const size_t index = static_cast<size_t>(i - real);
    return index < exposed->items.size() ? ATK_OBJECT(g_object_ref(exposed->items[index])) : nullptr;
}

static const gchar* mgx_drawn_window_get_name(AtkObject* accessible)
{
    mgx::Exposed* exposed = mgx::exposedOfAccessible(accessible);
    if (exposed && !exposed->name.empty())
        return exposed->name.c_str();
    return ATK_OBJECT_CLASS(mgx_drawn_window_parent_class)->get_name(accessible);
}

static AtkRole mgx_drawn_window_get_role(AtkObject* accessible)
{
    if (mgx::Exposed* exposed = mgx::exposedOfAccessible(accessible))
        return mgx::atkRole(exposed->source->role());
    return ATK_OBJECT_CLASS(mgx_drawn_window_parent_class)->get_role(accessible);
}

// A tab's place is said among what its list holds ("2 of 3"), and a list
// of tabs holds buttons too (the strip's list and close buttons, the
// ribbon's own): it names its tabs as the nodes it is parent of, which
// screen readers count instead (Orca 43 counts every child otherwise).
static AtkRelationSet* mgx_drawn_window_ref_relation_set(AtkObject* accessible)
{
    AtkRelationSet* set = ATK_OBJECT_CLASS(mgx_drawn_window_parent_class)->ref_relation_set(accessible);
    mgx::Exposed* exposed = mgx::exposedOfAccessible(accessible);
    if (!set || !exposed || exposed->source->role() != mgx::WindowRole::PageTabList)
        return set;
    mgx::materialize(*exposed);
    std::vector<AtkObject*> tabs;
    for (AtkObject* item : exposed->items)
        if (itemState(item)->item.role == mgx::AccessibleRole::PageTab)
            tabs.push_back(item);
    // The set is the object's own, kept from one call to the next.
    if (AtkRelation* before = atk_relation_set_get_relation_by_type(set, ATK_RELATION_NODE_PARENT_OF))
        atk_relation_set_remove(set, before);
    if (!tabs.empty()) {
        AtkRelation* relation =
            atk_relation_new(tabs.data(), static_cast<gint>(tabs.size()), ATK_RELATION_NODE_PARENT_OF);
        atk_relation_set_add(set, relation);
        g_object_unref(relation);
    }
    return set;
}

static void mgx_drawn_window_class_init(MgxDrawnWindowClass* klass)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->ref_relation_set = mgx_drawn_window_ref_relation_set;
    atk->get_n_children = mgx_drawn_window_get_n_children;
    atk->ref_child = mgx_drawn_window_ref_child;
    atk->get_name = mgx_drawn_window_get_name;
    atk->get_role = mgx_drawn_window_get_role;
}

namespace mgx {

void installDrawnAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    const GType drawn = g_type_from_name("wxPizza");
    if (!drawn)
        return; // no window yet: the next call tries again
    auto* widgetClass = GTK_WIDGET_CLASS(g_type_class_ref(drawn));
    gtk_widget_class_set_accessible_type(widgetClass, mgx_drawn_window_get_type());
    installed = true;
}

void exposeDrawnControls(wxWindow* window, std::unique_ptr<AccessibleSource> source)
{
    installDrawnAccessibility();
    GtkWidget* widget = window->GetHandle();
    if (!drawnByToolkit(widget) || !source)
        return;
    Exposed* exposed = exposedOfWidget(widget);
    if (!exposed) {
        exposed = new Exposed;
        exposed->window = window;
        exposed->widget = widget;
        g_object_set_qdata(G_OBJECT(widget), exposedQuark(), exposed);
        window->Bind(wxEVT_PAINT, [exposed](wxPaintEvent& event) {
            event.Skip();
            queueRefresh(*exposed);
        });
        window->Bind(wxEVT_DESTROY, [window, widget](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == window)
                forget(widget);
        });
    }
    exposed->source = std::move(source);
    exposed->name = exposed->source->name().utf8_string();
    refresh(*exposed);
}

AccessibleSource* drawnControlsSource(wxWindow* window)
{
    Exposed* exposed = window ? exposedOfWidget(window->GetHandle()) : nullptr;
    return exposed ? exposed->source.get() : nullptr;
}

void drawnControlsChanged(wxWindow* window)
{
    if (Exposed* exposed = window ? exposedOfWidget(window->GetHandle()) : nullptr)
        refresh(*exposed);
}

namespace {

void setFocusKey(Exposed* exposed, std::optional<long> key);

} // namespace

void setAccessibleFocus(wxWindow* window, std::optional<long> key)
{
    Exposed* exposed = window ? exposedOfWidget(window->GetHandle()) : nullptr;
    wxWeakRef<wxWindow>& before = focusedWindow();
    if (before && before.get() != window) {
        setFocusKey(exposedOfWidget(before->GetHandle()), std::nullopt);
        pointToolkitFocus(before.get(), nullptr);
    }
    before = key && exposed ? window : nullptr;
    setFocusKey(exposed, key);
    if (exposed)
        pointToolkitFocus(window, focusedItem(*exposed));
}

namespace {

void setFocusKey(Exposed* exposed, std::optional<long> key)
{
    if (!exposed || exposed->focusKey == key)
        return;
    exposed->focusKey = key;
    // Told now, in the turn of the key that moved it, not at the next paint:
    // a control the objects do not show yet (a tab just opened) is brought
    // in first.
    if (key)
        materialize(*exposed);
    if (!exposed->materialized)
        return;
    const auto shown = [&] {
        for (AtkObject* item : exposed->items)
            if (itemState(item)->item.key == *key)
                return true;
        return false;
    };
    if (key && !shown())
        refresh(*exposed);
    std::vector<AtkObject*> gained;
    for (AtkObject* item : exposed->items) {
        ItemState* state = itemState(item);
        const bool focused = key && *key == state->item.key;
        if (state->states.focused && !focused) {
            state->states.focused = false;
            atk_object_notify_state_change(item, ATK_STATE_FOCUSED, FALSE);
        } else if (!state->states.focused && focused) {
            state->states.focused = true;
            gained.push_back(item);
        }
    }
    for (AtkObject* item : gained)
        announceFocus(*exposed, item);
}

} // namespace

void setAccessibleName(wxWindow* window, const wxString& name)
{
    if (GtkWidget* widget = window->GetConnectWidget())
        atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
}

} // namespace mgx
