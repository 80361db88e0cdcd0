/*
 * Speaks short messages to screen readers through the accessible of a window's top-level parent.
 * Depending on the ATK version it was built with, it emits a "notification" signal or flips the
 * showing state of a hidden notification object kept on the GTK widget. NewsAfterPause sits in
 * front of this: a timer holds the latest words, then a NewsFilter decides whether they are passed
 * on.
 */
#include "screen_reader_news.h"

#include "news_filter.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

// ---- The notification object of a top-level window (older ATK) ------------

struct MgxNews {
    AtkObject parent;
    gboolean shown;
};
struct MgxNewsClass {
    AtkObjectClass parent;
};

G_DEFINE_TYPE(MgxNews, mgx_news, ATK_TYPE_OBJECT)

static void mgx_news_init(MgxNews* self)
{
    self->shown = FALSE;
}

static AtkStateSet* mgx_news_ref_state_set(AtkObject* accessible)
{
    // The caller owns the returned set. It is built without the parent class's states, so only the
    // shown flag decides what it holds.
    AtkStateSet* set = atk_state_set_new();
    if (reinterpret_cast<MgxNews*>(accessible)->shown) {
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    }
    return set;
}

static AtkAttributeSet* mgx_news_get_attributes(AtkObject* WXUNUSED(accessible))
{
    AtkAttributeSet* attributes = nullptr;
    for (const char* name : {"live", "container-live"}) {
        // The list's receiver frees each name and value with the list, so they are heap copies and
        // not the literals themselves.
        auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
        attribute->name = g_strdup(name);
        attribute->value = g_strdup("polite");
        attributes = g_slist_append(attributes, attribute);
    }
    return attributes;
}

static void mgx_news_class_init(MgxNewsClass* klass)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->ref_state_set = mgx_news_ref_state_set;
    atk->get_attributes = mgx_news_get_attributes;
}

namespace mgx {

namespace {

GtkWidget* topWidget(wxWindow* window)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return top ? top->GetHandle() : nullptr;
}

#if !ATK_CHECK_VERSION(2, 50, 0)
GQuark newsQuark()
{
    static const GQuark quark = g_quark_from_static_string("mgx-news");
    return quark;
}

// The window's notification object, made at its first news and dropped
// with the window.
AtkObject* newsOf(GtkWidget* top)
{
    if (auto* news = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(top), newsQuark())))
        return news;
    auto* news = ATK_OBJECT(g_object_new(mgx_news_get_type(), nullptr));
    atk_object_set_role(news, ATK_ROLE_NOTIFICATION);
    atk_object_set_parent(news, gtk_widget_get_accessible(top));
    // The widget takes over the only reference made here and releases it when it is destroyed, so
    // callers of newsOf must not unref the result.
    g_object_set_qdata_full(G_OBJECT(top), newsQuark(), news, g_object_unref);
    return news;
}
#endif

} // namespace

void tellScreenReaders(wxWindow* window, const wxString& words)
{
    GtkWidget* top = topWidget(window);
    if (!top || words.empty())
        return;
    const wxScopedCharBuffer text = words.utf8_str();
#if ATK_CHECK_VERSION(2, 50, 0)
    g_signal_emit_by_name(gtk_widget_get_accessible(top), "notification", text.data(), ATK_LIVE_POLITE);
#else
    // Hidden and shown again with the new words: readers speak a
    // notification as it shows.
    AtkObject* news = newsOf(top);
    auto* state = reinterpret_cast<MgxNews*>(news);
    // The first news skips this step, as the object starts hidden. Later ones need it: without a
    // change from hidden to showing there would be nothing new to announce.
    if (state->shown) {
        state->shown = FALSE;
        atk_object_notify_state_change(news, ATK_STATE_SHOWING, FALSE);
    }
    atk_object_set_name(news, text.data());
    state->shown = TRUE;
    atk_object_notify_state_change(news, ATK_STATE_SHOWING, TRUE);
#endif
}

NewsAfterPause::NewsAfterPause(wxWindow* window, int pauseMs)
    : window_(window), pauseMs_(pauseMs), filter_(std::make_unique<NewsFilter>())
{
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Copied before the clearing, since the same words are still needed for the filter and the
        // telling.
        const wxString words = waiting_;
        waiting_.clear();
        if (filter_->shouldSay(words.utf8_string(), NewsFilter::Clock::now()))
            tellScreenReaders(window_, words);
    });
}

// Defined here because the header only declares NewsFilter, and the unique_ptr needs the full type
// to delete it.
NewsAfterPause::~NewsAfterPause() = default;

void NewsAfterPause::tell(const wxString& words)
{
    waiting_ = words;
    // Starting a running timer restarts it: with a 700 ms pause, counts told at 0, 300 and 600 ms
    // give one message, the last, at about 1300 ms.
    timer_.StartOnce(pauseMs_);
}

void NewsAfterPause::cancel()
{
    timer_.Stop();
    waiting_.clear();
    filter_->forget();
}

} // namespace mgx
