// What WebKitGTK leaves of a web view once the view has gone. WebKitGTK
// 2.50 (GTK 3) gives each view a hidden text view of its own as an internal
// child; when the view is disposed WebKitGTK drops its own reference to it
// but leaves it parented, so the parent's reference keeps it for the rest
// of the run: the text view, its buffer, layout and style nodes, some 18 KB
// each time a tab closes. Those children, known from the view's birth, are
// unparented once the view has let go of them.

#include "engine_private.h"

#include <algorithm>
#include <vector>

namespace mgx::engine::detail {

namespace {

const char* const childrenKey = "mgx-engine-children";

// The view's internal children, each watched by a weak pointer.
struct EngineChildren {
    std::vector<GtkWidget*> widgets;
    ~EngineChildren()
    {
        for (GtkWidget*& widget : widgets)
            if (widget)
                g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
    }
};

void collect(GtkWidget* widget, gpointer data)
{
    static_cast<std::vector<GtkWidget*>*>(data)->push_back(widget);
}

std::vector<GtkWidget*> childrenOf(WebKitWebView* view)
{
    std::vector<GtkWidget*> children;
    gtk_container_forall(GTK_CONTAINER(view), collect, &children);
    return children;
}

} // namespace

void rememberEngineChildren(WebKitWebView* view)
{
    auto* children = new EngineChildren;
    // Reserved first: the weak pointers point into the vector.
    const std::vector<GtkWidget*> found = childrenOf(view);
    children->widgets.reserve(found.size());
    for (GtkWidget* widget : found) {
        children->widgets.push_back(widget);
        g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&children->widgets.back()));
    }
    g_object_set_data_full(G_OBJECT(view), childrenKey, children,
                           [](gpointer data) { delete static_cast<EngineChildren*>(data); });
}

void releaseEngineChildren(WebKitWebView* view)
{
    auto* children = static_cast<EngineChildren*>(g_object_get_data(G_OBJECT(view), childrenKey));
    if (!children)
        return;
    // Only what still names the view its parent while the view no longer
    // lists it among its children: the engine is done with it.
    const std::vector<GtkWidget*> listed = childrenOf(view);
    for (GtkWidget* widget : children->widgets) {
        if (!widget || gtk_widget_get_parent(widget) != GTK_WIDGET(view))
            continue;
        if (std::find(listed.begin(), listed.end(), widget) != listed.end())
            continue;
        // Its last reference: the weak pointer is cleared as it goes.
        gtk_widget_unparent(widget);
    }
    g_object_set_data(G_OBJECT(view), childrenKey, nullptr);
}

} // namespace mgx::engine::detail
