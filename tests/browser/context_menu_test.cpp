// A right click on a view with its context menu disabled shows no menu.

#include "browser_environment.h"

#include <gtk/gtk.h>
#include <wx/frame.h>

namespace mgx::test {
namespace {

// Visible pop-up windows of this process (a menu lives in one).
int visiblePopups()
{
    int count = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_get_window_type(GTK_WINDOW(w->data)) == GTK_WINDOW_POPUP)
            ++count;
    g_list_free(windows);
    return count;
}

class ContextMenuTest : public WebViewTest {
protected:
    void rightClick()
    {
        const wxPoint at = view->GetScreenPosition() + wxPoint(60, 60);
        runCommand(wxString::Format("xdotool mousemove %d %d click 3", at.x, at.y).utf8_string());
    }
};

TEST_F(ContextMenuTest, DisabledShowsNoMenuEnabledShowsTheEnginesMenu)
{
    ASSERT_TRUE(load("/a.html"));
    pumpFor(300);
    ASSERT_EQ(visiblePopups(), 0);

    view->EnableContextMenu(false);
    rightClick();
    pumpFor(1000);
    EXPECT_EQ(visiblePopups(), 0);

    view->EnableContextMenu(true);
    rightClick();
    EXPECT_TRUE(pumpUntil([] { return visiblePopups() > 0; }, 5000));
    runCommand("xdotool key Escape");
    pumpUntil([] { return visiblePopups() == 0; }, 5000);
}

} // namespace
} // namespace mgx::test
