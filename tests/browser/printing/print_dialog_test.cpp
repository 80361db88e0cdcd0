// Print goes through the engine's own print dialog.

#include "browser_environment.h"

#include <gtk/gtk.h>
#include <wx/timer.h>

namespace mgx::test {
namespace {

using PrintDialogTest = WebViewTest;

TEST_F(PrintDialogTest, PrintShowsThePrintDialogAndReturnsWhenItCloses)
{
    ASSERT_TRUE(load("/print.html"));
    // Print returns only once the dialog is closed: close it from a timer,
    // which the dialog's own loop runs.
    wxString seen;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            if (GTK_IS_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
                seen = wxString::FromUTF8(G_OBJECT_TYPE_NAME(w->data));
                gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
            }
        }
        g_list_free(windows);
    });
    timer.Start(100);
    view->Print();
    timer.Stop();
    EXPECT_EQ(seen, "GtkPrintUnixDialog");
}

} // namespace
} // namespace mgx::test
