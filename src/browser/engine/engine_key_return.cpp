// A key the page leaves unhandled comes back to the toolkit: the engine marks
// its view to let the next key event through untouched and sends the event to
// the window again, which hands it to whichever widget has the focus then.
// When the focus moved in between (Alt in the page shows the key tips and
// moves it to the ribbon), another widget gets that event and the mark stays:
// the next key typed in the page (Tab, a letter) then skips the page and goes
// to the toolkit, and Tab moves the focus out of the page. So an event of a
// view's that comes back while another widget has the focus is also handed to
// that view, with nobody else hearing it there, and the engine takes its mark
// back; the widget with the focus gets it as before.
#include "engine_private.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace mgx::engine::detail {

namespace {

struct SeenKey {
    GdkEventType type;
    guint32 time;
    guint keyval;
    guint16 hardwareKeycode;
    guint state;

    bool operator==(const SeenKey& other) const
    {
        return type == other.type && time == other.time && keyval == other.keyval &&
               hardwareKeycode == other.hardwareKeycode && state == other.state;
    }
};

// The page's answers come back in a few milliseconds: a few dozen keys cover
// any burst typed meanwhile.
constexpr size_t keptKeys = 32;

struct ViewKeys {
    WebKitWebView* view;
    std::deque<SeenKey> seen; // sent to the page, its answer not back yet
};

std::vector<ViewKeys>& views()
{
    static std::vector<ViewKeys> all;
    return all;
}

SeenKey seenKey(const GdkEventKey* event)
{
    return {event->type, event->time, event->keyval, event->hardware_keycode, event->state};
}

ViewKeys* keysOf(WebKitWebView* view)
{
    for (ViewKeys& keys : views())
        if (keys.view == view)
            return &keys;
    return nullptr;
}

// The view's own handler, ahead of the toolkit's and the engine's: a key
// seen for the first time goes to the page, one seen before is its return.
gboolean onViewKey(GtkWidget* widget, GdkEventKey* event, gpointer)
{
    ViewKeys* keys = keysOf(WEBKIT_WEB_VIEW(widget));
    if (!keys)
        return FALSE;
    const SeenKey key = seenKey(event);
    const auto found = std::find(keys->seen.begin(), keys->seen.end(), key);
    if (found != keys->seen.end()) {
        keys->seen.erase(found);
        return FALSE;
    }
    keys->seen.push_back(key);
    if (keys->seen.size() > keptKeys)
        keys->seen.pop_front();
    return FALSE;
}

void handBack(WebKitWebView* view, GdkEventKey* event)
{
    const guint signal = g_signal_lookup(event->type == GDK_KEY_PRESS ? "key-press-event" : "key-release-event",
                                         GTK_TYPE_WIDGET);
    const guint anySignal = g_signal_lookup("event", GTK_TYPE_WIDGET);
    g_signal_handlers_block_matched(view, G_SIGNAL_MATCH_ID, signal, 0, nullptr, nullptr, nullptr);
    g_signal_handlers_block_matched(view, G_SIGNAL_MATCH_ID, anySignal, 0, nullptr, nullptr, nullptr);
    gtk_widget_event(GTK_WIDGET(view), reinterpret_cast<GdkEvent*>(event));
    g_signal_handlers_unblock_matched(view, G_SIGNAL_MATCH_ID, anySignal, 0, nullptr, nullptr, nullptr);
    g_signal_handlers_unblock_matched(view, G_SIGNAL_MATCH_ID, signal, 0, nullptr, nullptr, nullptr);
}

// Before anyone of the window hears a key event (the toolkit's own handler of
// the window passes it on to the focus itself): an emission hook.
gboolean onWidgetKey(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 2)
        return TRUE;
    GObject* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(instance))
        return TRUE;
    auto* event = static_cast<GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (!event)
        return TRUE;
    GtkWidget* window = GTK_WIDGET(instance);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    const SeenKey key = seenKey(event);
    for (ViewKeys& keys : views()) {
        if (GTK_WIDGET(keys.view) == focus || gtk_widget_get_toplevel(GTK_WIDGET(keys.view)) != window)
            continue;
        const auto found = std::find(keys.seen.begin(), keys.seen.end(), key);
        if (found == keys.seen.end())
            continue;
        keys.seen.erase(found);
        handBack(keys.view, event);
        break;
    }
    return TRUE;
}

void watchWindows()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    for (const char* name : {"key-press-event", "key-release-event"})
        g_signal_add_emission_hook(g_signal_lookup(name, GTK_TYPE_WIDGET), 0, onWidgetKey, nullptr, nullptr);
}

void onViewDestroyed(GtkWidget* widget, gpointer)
{
    auto& all = views();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [widget](const ViewKeys& keys) { return GTK_WIDGET(keys.view) == widget; }),
              all.end());
}

} // namespace

void returnUnhandledKeysToTheView(WebKitWebView* view)
{
    views().push_back({view, {}});
    g_signal_connect(view, "key-press-event", G_CALLBACK(onViewKey), nullptr);
    g_signal_connect(view, "key-release-event", G_CALLBACK(onViewKey), nullptr);
    g_signal_connect(view, "destroy", G_CALLBACK(onViewDestroyed), nullptr);
    watchWindows();
}

} // namespace mgx::engine::detail
