#include "dialogs_for_screen_readers.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace mgx {

namespace {

// Runs as each widget shows: the message dialogs of the toolkit are made
// inside its ShowModal, with no moment in between for the caller.
gboolean onShow(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    auto* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_MESSAGE_DIALOG(object)) {
        const gchar* title = gtk_window_get_title(GTK_WINDOW(object));
        if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(object)); accessible && title && *title)
            atk_object_set_name(accessible, title);
    }
    return TRUE; // stays for the next one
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

void presentAsDialog(wxWindow* dialog, const wxString& description)
{
    GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    if (!accessible)
        return;
    atk_object_set_role(accessible, ATK_ROLE_DIALOG);
    if (!description.empty())
        atk_object_set_description(accessible, description.utf8_str());
}

} // namespace mgx
