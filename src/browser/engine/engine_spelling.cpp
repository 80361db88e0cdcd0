// Spell checking of the pages' text fields and editable areas, with the
// engine's checker (Enchant, over the system's Hunspell dictionaries).

#include "engine_private.h"

#include <optional>

namespace mgx::engine {

namespace {

// Languages waiting for a first page to be drawn; none once applied.
std::optional<std::vector<std::string>>& pendingLanguages()
{
    static std::optional<std::vector<std::string>> languages;
    return languages;
}

bool applyQueued = false;

gboolean applyPendingLanguages(gpointer)
{
    applyQueued = false;
    if (pendingLanguages()) {
        const std::vector<std::string> languages = *pendingLanguages(); // reset by the call
        setSpellCheckingLanguages(languages);
    }
    return G_SOURCE_REMOVE;
}

// After the draw of a page that has loaded: at low priority, behind the
// frame's paint and whatever input is waiting.
gboolean onDrawnAfterLoad(GtkWidget* widget, cairo_t*, gpointer)
{
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(onDrawnAfterLoad), nullptr);
    if (pendingLanguages() && !applyQueued) {
        applyQueued = true;
        g_idle_add_full(G_PRIORITY_LOW, applyPendingLanguages, nullptr, nullptr);
    }
    return FALSE;
}

void watchDraw(WebKitWebView* view)
{
    g_signal_connect_after(view, "draw", G_CALLBACK(onDrawnAfterLoad), nullptr);
}

// A failed load ends with this too, its error page shown.
void onLoadChangedForSpelling(WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChangedForSpelling), nullptr);
    if (pendingLanguages())
        watchDraw(view);
}

} // namespace

namespace detail {

void spellCheckAfterFirstPaint(WebKitWebView* view)
{
    if (!pendingLanguages())
        return;
    // A preloaded page may have loaded before its tab took it.
    if (webkit_web_view_get_uri(view) && !webkit_web_view_is_loading(view))
        watchDraw(view);
    else
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChangedForSpelling), nullptr);
}

} // namespace detail

void setSpellCheckingLanguagesAfterFirstPaint(const std::vector<std::string>& languages)
{
    pendingLanguages() = languages;
}

void setSpellCheckingLanguages(const std::vector<std::string>& languages)
{
    pendingLanguages().reset();
    WebKitWebContext* context = detail::state().context;
    if (!context)
        return;
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    // A language whose dictionary is missing is left out by the engine; with
    // none left, nothing is underlined.
    webkit_web_context_set_spell_checking_languages(context, list.data());
    webkit_web_context_set_spell_checking_enabled(context, !languages.empty());
}

std::vector<std::string> spellCheckingLanguages()
{
    WebKitWebContext* context = detail::state().context;
    std::vector<std::string> languages;
    if (!context || !webkit_web_context_get_spell_checking_enabled(context))
        return languages;
    // The engine names the dictionaries it could load.
    if (const gchar* const* loaded = webkit_web_context_get_spell_checking_languages(context))
        for (; *loaded; ++loaded)
            languages.emplace_back(*loaded);
    return languages;
}

} // namespace mgx::engine
