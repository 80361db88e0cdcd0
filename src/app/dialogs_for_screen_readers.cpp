#include "dialogs_for_screen_readers.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace mgx {

namespace {

void present(GtkWindow* window)
{
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(window));
    if (!accessible)
        return;
    if (GTK_IS_MESSAGE_DIALOG(window)) {
        const gchar* title = gtk_window_get_title(window);
        if (title && *title)
            atk_object_set_name(accessible, title);
        return;
    }
    if (!GTK_IS_DIALOG(window) && gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_DIALOG &&
        atk_object_get_role(accessible) == ATK_ROLE_FRAME)
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
}

gboolean onShow(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    if (GObject* object = static_cast<GObject*>(g_value_get_object(&values[0])); GTK_IS_WINDOW(object))
        present(GTK_WINDOW(object));
    return TRUE; // stays for the next window
}

} // namespace

void presentDialogsToScreenReaders()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, onShow, nullptr, nullptr);
}

void describeDialog(wxWindow* dialog, const wxString& text)
{
    GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
    if (AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr)
        atk_object_set_description(accessible, text.utf8_str());
}

} // namespace mgx
