// What screen readers see of the view widget itself. WebKit's accessible of
// the view is a socket into the web process's own tree, with no name and
// none of its widget's states: when the view took the keyboard (F6, a change
// of tab), that empty object was what got the focus, and Orca said only
// "grayed" (43) or nothing at all, keeping the ribbon button F6 had left for
// where it still was (48). It is named here by the page's title and told
// enabled, showing, and focused while the view has the keyboard; the
// document and its content below stay WebKit's.
//
// The accessible is made when the view first takes the keyboard, as the
// toolkit would make it then to report the focus: one made earlier (as the
// view is realized) changes how the page takes its first keys.
#include "engine_private.h"

#include <webkit2/webkit2.h>

#include <cstring>

namespace mgx::engine::detail {

namespace {

GQuark viewQuark()
{
    static const GQuark quark = g_quark_from_static_string("mgx-view-of-accessible");
    return quark;
}

const char* const madeKey = "mgx-accessible-made-for-screen-readers";

bool accessibleMade(gpointer view)
{
    return g_object_get_data(G_OBJECT(view), madeKey) != nullptr;
}

// The view of an accessible, forgotten when the view goes.
struct ViewOfAccessible {
    GtkWidget* view = nullptr;
};

void forgetView(gpointer data)
{
    auto* of = static_cast<ViewOfAccessible*>(data);
    if (of->view)
        g_object_remove_weak_pointer(G_OBJECT(of->view), reinterpret_cast<gpointer*>(&of->view));
    delete of;
}

AtkStateSet* (*webKitStates)(AtkObject*) = nullptr;

AtkStateSet* viewStates(AtkObject* accessible)
{
    AtkStateSet* set = webKitStates ? webKitStates(accessible) : nullptr;
    if (!set)
        set = atk_state_set_new();
    auto* of = static_cast<ViewOfAccessible*>(g_object_get_qdata(G_OBJECT(accessible), viewQuark()));
    if (!of || !of->view || atk_state_set_contains_state(set, ATK_STATE_DEFUNCT))
        return set;
    GtkWidget* view = of->view;
    atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (gtk_widget_is_sensitive(view)) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (gtk_widget_get_visible(view))
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (gtk_widget_get_mapped(view))
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (gtk_widget_has_focus(view))
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    return set;
}

void answerStates(AtkObject* accessible);

void (*embedPlug)(AtkSocket*, const gchar*) = nullptr;

// The accessibility bridge puts its own state function in the socket's
// class each time a plug is embedded, one that answers only the plug's
// states (none, from WebKit's web process): the page was then said
// "grayed". The web process embeds its plug after the view first took the
// keyboard (Debian 13), and again when it is replaced, so ours goes back
// in after each embedding of a view's socket.
void embedThenAnswerStates(AtkSocket* socket, const gchar* plugId)
{
    if (embedPlug)
        embedPlug(socket, plugId);
    if (g_object_get_qdata(G_OBJECT(socket), viewQuark()))
        answerStates(ATK_OBJECT(socket));
}

// The accessible's class (WebKit's own socket class, in 2.50 and 2.52)
// answers with our states, in front of whatever answered before; every
// view's accessible is of that class. Any other object of the class, one
// that is no view's, keeps its states as they were.
void answerStates(AtkObject* accessible)
{
    if (!ATK_IS_SOCKET(accessible))
        return;
    AtkObjectClass* klass = ATK_OBJECT_GET_CLASS(accessible);
    if (klass->ref_state_set != viewStates) {
        webKitStates = klass->ref_state_set;
        klass->ref_state_set = viewStates;
    }
    // atk_socket_embed() calls the embedding of the base class.
    auto* sockets = static_cast<AtkSocketClass*>(g_type_class_peek(ATK_TYPE_SOCKET));
    if (sockets && sockets->embed != embedThenAnswerStates) {
        embedPlug = sockets->embed;
        sockets->embed = embedThenAnswerStates;
    }
}

void nameAfterTitle(WebKitWebView* view)
{
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(view));
    const char* title = webkit_web_view_get_title(view);
    const char* now = atk_object_get_name(accessible);
    if (!title)
        title = "";
    if (!now || std::strcmp(now, title) != 0)
        atk_object_set_name(accessible, title);
}

// A load clears the title until its page has one: readers say the name of
// the focus each time it changes, and the page of a server away, shown
// again after each attempt, would be said at each. So the name changes to
// a new title, and to none only once a page without one has loaded.
const char* const namingKey = "mgx-naming-for-screen-readers";

gboolean nameNow(gpointer data)
{
    auto* view = static_cast<WebKitWebView*>(data);
    g_object_set_data(G_OBJECT(view), namingKey, nullptr);
    nameAfterTitle(view);
    return G_SOURCE_REMOVE;
}

// The name follows the title once it has settled: the page shown in place
// of a failed load comes within a few milliseconds, and would otherwise be
// said again at every attempt.
void nameSoon(WebKitWebView* view)
{
    if (auto id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(view), namingKey)))
        g_source_remove(id);
    const guint id = g_timeout_add_full(G_PRIORITY_DEFAULT, 150, nameNow, g_object_ref(view), g_object_unref);
    g_object_set_data(G_OBJECT(view), namingKey, GUINT_TO_POINTER(id));
}

// A view closed lets go at once.
void onDestroyForScreenReaders(GtkWidget* view, gpointer)
{
    if (auto id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(view), namingKey))) {
        g_object_set_data(G_OBJECT(view), namingKey, nullptr);
        g_source_remove(id);
    }
}

void onTitleForScreenReaders(WebKitWebView* view, GParamSpec*, gpointer)
{
    const char* title = webkit_web_view_get_title(view);
    if (title && *title && accessibleMade(view))
        nameSoon(view);
}

// Told again as the view takes the keyboard, before the toolkit reports the
// focus: a reader may have dropped what it knew of the object.
void makeAccessible(WebKitWebView* view);

gboolean onFocusInForScreenReaders(GtkWidget* widget, GdkEvent*, gpointer)
{
    makeAccessible(WEBKIT_WEB_VIEW(widget));
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
        atk_object_notify_state_change(accessible, state, TRUE);
    return FALSE;
}

const char* const failedKey = "mgx-load-failed-for-screen-readers";

// The end of a failed load has no title either: the page shown in its
// place brings one.
gboolean onLoadFailedForScreenReaders(WebKitWebView* view, WebKitLoadEvent, gchar*, GError*, gpointer)
{
    g_object_set_data(G_OBJECT(view), failedKey, GINT_TO_POINTER(1));
    return FALSE;
}

void onLoadForScreenReaders(WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    if (g_object_get_data(G_OBJECT(view), failedKey))
        g_object_set_data(G_OBJECT(view), failedKey, nullptr);
    else if (accessibleMade(view))
        nameSoon(view);
}

// The accessible made before the view was in its window has no parent:
// the toolkit sets one only for its own kinds of accessible.
void onMapForScreenReaders(GtkWidget* widget, gpointer)
{
    if (!accessibleMade(widget))
        return;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (accessible && parent && atk_object_get_parent(accessible) != gtk_widget_get_accessible(parent))
        atk_object_set_parent(accessible, gtk_widget_get_accessible(parent));
}

void makeAccessible(WebKitWebView* view)
{
    if (accessibleMade(view))
        return;
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(view));
    if (!accessible)
        return;
    g_object_set_data(G_OBJECT(view), madeKey, GINT_TO_POINTER(1));
    auto* of = new ViewOfAccessible;
    of->view = GTK_WIDGET(view);
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&of->view));
    g_object_set_qdata_full(G_OBJECT(accessible), viewQuark(), of, forgetView);
    answerStates(accessible);
    nameAfterTitle(view);
}

} // namespace

void exposeViewToScreenReaders(WebKitWebView* view)
{
    g_signal_connect(view, "map", G_CALLBACK(onMapForScreenReaders), nullptr);
    g_signal_connect(view, "notify::title", G_CALLBACK(onTitleForScreenReaders), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadForScreenReaders), nullptr);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailedForScreenReaders), nullptr);
    g_signal_connect(view, "destroy", G_CALLBACK(onDestroyForScreenReaders), nullptr);
    g_signal_connect(view, "focus-in-event", G_CALLBACK(onFocusInForScreenReaders), nullptr);
}

} // namespace mgx::engine::detail
