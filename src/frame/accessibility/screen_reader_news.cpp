// One notification object per top-level window, a child of its accessible
// that is not listed among its children (it has nothing to show): each piece
// of news renames it and shows it again, which screen readers say (Orca
// speaks a notification as it becomes showing).
#include "screen_reader_news.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

struct MgxNews {
    AtkObject parent;
};
struct MgxNewsClass {
    AtkObjectClass parent;
};

G_DEFINE_TYPE(MgxNews, mgx_news, ATK_TYPE_OBJECT)

static void mgx_news_init(MgxNews* WXUNUSED(self)) {}

static AtkStateSet* mgx_news_ref_state_set(AtkObject* WXUNUSED(accessible))
{
    AtkStateSet* set = atk_state_set_new();
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
    return set;
}

static void mgx_news_class_init(MgxNewsClass* klass)
{
    ATK_OBJECT_CLASS(klass)->ref_state_set = mgx_news_ref_state_set;
}

namespace mgx {

namespace {

GQuark newsQuark()
{
    static const GQuark quark = g_quark_from_static_string("mgx-screen-reader-news");
    return quark;
}

} // namespace

void tellScreenReaders(wxWindow* window, const wxString& text)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    if (!widget || text.empty())
        return;
    auto* news = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), newsQuark()));
    if (!news) {
        news = ATK_OBJECT(g_object_new(mgx_news_get_type(), nullptr));
        atk_object_set_role(news, ATK_ROLE_NOTIFICATION);
        atk_object_set_parent(news, gtk_widget_get_accessible(widget));
        g_object_set_qdata_full(G_OBJECT(widget), newsQuark(), news, g_object_unref);
    }
    atk_object_set_name(news, text.utf8_str());
    // Shown again for each piece of news: the change is what is said.
    atk_object_notify_state_change(news, ATK_STATE_SHOWING, FALSE);
    atk_object_notify_state_change(news, ATK_STATE_SHOWING, TRUE);
}

} // namespace mgx
