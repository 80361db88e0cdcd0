#include "save_dialog.h"

#include "dialog_placement.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <libintl.h>

#include <algorithm>

namespace mgx {

namespace {

// The dialog is GTK's file chooser: its title in GTK's own words, so that it
// reads in the language of the rest of the dialog.
wxString dialogTitle()
{
    return wxString::FromUTF8(dgettext("gtk30", "Select a File"));
}

// Whether windows can be moved by their program: on X11, not under Wayland,
// where the compositor places every window (a dialog over its parent).
bool programPlacesWindows(GtkWindow* window)
{
#ifdef GDK_WINDOWING_X11
    return GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)));
#else
    (void)window;
    return false;
#endif
}

// The part of the parent's screen a dialog may take. Wayland tells the
// output's size but not what its panels take: a margin stands in for them.
wxRect usableArea(wxFileDialog& dialog, wxWindow* parent, bool movable)
{
    int index = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        index = wxDisplay::GetFromWindow(&dialog);
    wxRect workArea = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    if (!movable)
        workArea.Deflate(workArea.width / 20, workArea.height / 20);
    return workArea;
}

// GTK sizes its file chooser for 40 lines of text, whatever the screen, and
// may do so after the dialog shows: a largest size set beforehand holds it
// inside the screen (under Wayland nothing else does). What a window
// manager's frame adds is left for it.
void limitSize(wxFileDialog& dialog, wxWindow* parent)
{
    GtkWindow* window = GTK_WINDOW(dialog.GetHandle());
    if (!window)
        return;
    const wxRect area = usableArea(dialog, parent, programPlacesWindows(window));
    GdkGeometry hints{};
    hints.max_width = std::max(200, area.width * 9 / 10);
    hints.max_height = std::max(200, area.height * 9 / 10);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MAX_SIZE);
}

// Centred on the parent and inside the work area of the parent's screen.
// The file chooser takes its size from GTK when it is mapped, and wxWidgets
// does not follow it (it still holds its initial 20x20), so the chooser is
// measured and moved through GTK; this runs once it shows. Under Wayland it
// is only made to fit the output: the compositor places it, transient for
// the main window.
void place(wxFileDialog& dialog, wxWindow* parent)
{
    GtkWindow* window = GTK_WINDOW(dialog.GetHandle());
    if (!window)
        return;
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    // What the window manager's frame adds around it.
    int frameWidth = 0;
    int frameHeight = 0;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window))) {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdkWindow, &frame);
        frameWidth = std::max(0, frame.width - gdk_window_get_width(gdkWindow));
        frameHeight = std::max(0, frame.height - gdk_window_get_height(gdkWindow));
    }
    const bool movable = programPlacesWindows(window);
    const wxRect workArea = usableArea(dialog, parent, movable);
    const wxRect parentRect = parent ? parent->GetScreenRect() : wxRect();
    const wxSize outer(width + frameWidth, height + frameHeight);
    const wxRect rect = placeDialog(outer, parentRect, workArea);
    if (rect.GetSize() != outer)
        gtk_window_resize(window, rect.width - frameWidth, rect.height - frameHeight);
    if (movable)
        gtk_window_move(window, rect.x, rect.y);
}

wxString showFileDialog(const SaveDialogRequest& request)
{
    const wxString wildcard = request.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : request.wildcard;
    wxFileDialog dialog(request.parent, dialogTitle(), request.folder, request.proposedName, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxWindow* parent = request.parent;
    limitSize(dialog, parent);
    dialog.Bind(wxEVT_SHOW, [&dialog, parent](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            dialog.CallAfter([&dialog, parent] { place(dialog, parent); });
    });
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

SaveDialogFunction& current()
{
    static SaveDialogFunction function;
    return function;
}

} // namespace

wxString askSavePath(SaveDialogRequest request)
{
    request.folder = saveFolders().startFolder(request.kind);
    const wxString path = current() ? current()(request) : showFileDialog(request);
    if (!path.empty())
        saveFolders().remember(request.kind, wxFileName(path).GetPath());
    return path;
}

void setSaveDialogFunction(SaveDialogFunction function)
{
    current() = std::move(function);
}

} // namespace mgx
