#include "dialogs_for_screen_readers.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <vector>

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

// Whatever the label was told to label before (screen readers keep what
// they asked) labels it no more.
void forgetLabelled(GtkWidget* widget)
{
    AtkObject* label = gtk_widget_get_accessible(widget);
    AtkRelationSet* relations = label ? atk_object_ref_relation_set(label) : nullptr;
    AtkRelation* labelFor =
        relations ? atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR) : nullptr;
    std::vector<AtkObject*> controls;
    if (GPtrArray* targets = labelFor ? atk_relation_get_target(labelFor) : nullptr)
        for (guint i = 0; i < targets->len; ++i)
            controls.push_back(ATK_OBJECT(g_object_ref(g_ptr_array_index(targets, i))));
    for (AtkObject* control : controls) {
        atk_object_remove_relationship(label, ATK_RELATION_LABEL_FOR, control);
        atk_object_remove_relationship(control, ATK_RELATION_LABELLED_BY, label);
        g_object_unref(control);
    }
    if (relations)
        g_object_unref(relations);
}

void onMnemonicWidget(GtkLabel* label, GParamSpec*, gpointer)
{
    if (!gtk_label_get_mnemonic_widget(label))
        return;
    gtk_label_set_mnemonic_widget(label, nullptr);
    forgetLabelled(GTK_WIDGET(label));
}

// The toolkit makes the dialog's text the label of the control below it
// (the frame around a list; after the dialog has the keyboard), which
// readers pass over as the keyboard goes to the list. A text that labels
// nothing is read as its dialog opens, also by Orca 48, which leaves out
// the description of the dialog it presents as the window comes.
void keepLabellingNothing(GtkWidget* widget, gpointer text)
{
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), keepLabellingNothing, text);
    if (!GTK_IS_LABEL(widget) || g_strcmp0(gtk_label_get_text(GTK_LABEL(widget)), static_cast<char*>(text)) != 0)
        return;
    g_signal_connect(widget, "notify::mnemonic-widget", G_CALLBACK(onMnemonicWidget), nullptr);
    onMnemonicWidget(GTK_LABEL(widget), nullptr, nullptr);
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
    if (description.empty())
        return;
    const wxScopedCharBuffer text = description.utf8_str();
    atk_object_set_description(accessible, text.data());
    keepLabellingNothing(widget, const_cast<char*>(text.data()));
}

} // namespace mgx
