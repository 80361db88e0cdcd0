// The view's accessible is the engine's own: a socket the page's objects are
// plugged into, which tells none of its widget's states. The toolkit reports
// its focus when the page gets the keyboard, but a screen reader that asks
// finds it neither focused nor showing and stays on the window: it never
// learns the page has the keyboard, and Orca 48, seeing a key pressed in a
// window with nothing focused, takes the control the key moves to for where
// it already was and does not say it (F6 into the ribbon). The socket's
// states are completed from its widget.
#include "engine_private.h"

namespace mgx::engine::detail {

namespace {

GQuark viewQuark()
{
    static const GQuark quark = g_quark_from_static_string("mgx-view-of-accessible");
    return quark;
}

AtkStateSet* (*socketStates)(AtkObject*) = nullptr;

// The view, cleared when it goes (its accessible may stay a while).
struct ViewOf {
    GtkWidget* view = nullptr;
};

void forgetView(gpointer data)
{
    auto* of = static_cast<ViewOf*>(data);
    if (of->view)
        g_object_remove_weak_pointer(G_OBJECT(of->view), reinterpret_cast<gpointer*>(&of->view));
    delete of;
}

AtkStateSet* viewStates(AtkObject* accessible)
{
    AtkStateSet* set = socketStates(accessible);
    const auto* of = static_cast<const ViewOf*>(g_object_get_qdata(G_OBJECT(accessible), viewQuark()));
    if (!set || !of || !of->view || atk_state_set_contains_state(set, ATK_STATE_DEFUNCT))
        return set;
    GtkWidget* view = of->view;
    atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (gtk_widget_has_focus(view))
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (gtk_widget_is_sensitive(view)) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (gtk_widget_get_visible(view))
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (gtk_widget_get_mapped(view))
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    return set;
}

// As the view gets the keyboard, when the toolkit reports its focus to
// screen readers and asks for its accessible anyway. (One made earlier, say
// as the view is realized, changes how the page takes the keyboard; one
// made before the view is in its window has no parent.)
gboolean completeStates(GtkWidget* view, GdkEvent*, gpointer)
{
    AtkObject* accessible = gtk_widget_get_accessible(view);
    if (!accessible || GTK_IS_ACCESSIBLE(accessible))
        return FALSE; // the toolkit's own kind tells them already
    // The engine's class, changed once: every view's accessible is of it.
    AtkObjectClass* klass = ATK_OBJECT_GET_CLASS(accessible);
    if (klass->ref_state_set != viewStates) {
        if (socketStates)
            return FALSE; // another class than the one changed: left as it is
        socketStates = klass->ref_state_set;
        klass->ref_state_set = viewStates;
    }
    if (!g_object_get_qdata(G_OBJECT(accessible), viewQuark())) {
        auto* of = new ViewOf{view};
        g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&of->view));
        g_object_set_qdata_full(G_OBJECT(accessible), viewQuark(), of, forgetView);
    }
    return FALSE;
}

} // namespace

void tellViewStates(WebKitWebView* view)
{
    g_signal_connect_after(view, "focus-in-event", G_CALLBACK(completeStates), nullptr);
}

} // namespace mgx::engine::detail
