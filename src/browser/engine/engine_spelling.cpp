// Spelling in the pages' text fields and editable areas, with the engine's
// checker (Enchant, over the system's Hunspell dictionaries).
//
// The engine reads a language's dictionary into the UI process when it is
// given the language (some 13 MB and 90 ms for French, 190 ms for Arabic),
// in the calling thread; turning the checker on afterwards only tells the web
// processes. So start-up's languages wait until a page's text field first
// takes the keyboard, are then given on a thread of their own, and the
// checker is turned on from the GUI thread once they are read: the GUI thread
// never holds still for the dictionary. While that thread runs the checker
// is off, so nothing of the engine reads the dictionaries it is filling; the
// words typed meanwhile are checked once it is on.

#include "engine_private.h"

#include <optional>

namespace mgx::engine {

namespace {

struct Spelling {
    // Languages waiting for a field to take the keyboard; none once given.
    std::optional<std::vector<std::string>> waiting;
    // The thread giving the engine its languages, until it has been joined.
    GThread* loader = nullptr;
    std::vector<std::string> loading;
    // Bumped when a load's result is no longer wanted (shutdown, languages
    // set directly meanwhile).
    unsigned generation = 0;
    // The view whose field took the keyboard (a weak pointer).
    WebKitWebView* typingIn = nullptr;
};

Spelling& spelling()
{
    static Spelling s;
    return s;
}

std::vector<const gchar*> nullTerminated(const std::vector<std::string>& languages)
{
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    return list;
}

void watchTypingIn(WebKitWebView* view)
{
    Spelling& s = spelling();
    if (s.typingIn)
        g_object_remove_weak_pointer(G_OBJECT(s.typingIn), reinterpret_cast<gpointer*>(&s.typingIn));
    s.typingIn = view;
    if (view)
        g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&s.typingIn));
}

// Joins the loading thread, if any; its result then stands as it is, off.
void joinLoader()
{
    Spelling& s = spelling();
    if (!s.loader)
        return;
    g_thread_join(s.loader);
    s.loader = nullptr;
    ++s.generation;
    watchTypingIn(nullptr);
}

// The engine checks what is typed while the checker is on. What the field
// being typed in held before, or got while the dictionary was read, is
// checked when its checking is turned off and back as it was. (A field in a
// frame of another site is out of reach.)
const char* const recheckScript =
    "(function () {"
    "  var d = document, a = d.activeElement;"
    "  while (a && a.contentDocument) { d = a.contentDocument; a = d.activeElement; }"
    "  if (!a || !(a.isContentEditable || a.localName === 'textarea' || a.localName === 'input')) return;"
    "  var had = a.hasAttribute('spellcheck'), was = a.getAttribute('spellcheck');"
    "  a.setAttribute('spellcheck', 'false');"
    "  if (had) a.setAttribute('spellcheck', was); else a.removeAttribute('spellcheck');"
    "})();";

gboolean onLoaded(gpointer data)
{
    Spelling& s = spelling();
    const unsigned generation = GPOINTER_TO_UINT(data);
    if (generation != s.generation || !s.loader)
        return G_SOURCE_REMOVE;
    g_thread_join(s.loader);
    s.loader = nullptr;
    if (WebKitWebContext* context = detail::state().context)
        webkit_web_context_set_spell_checking_enabled(context, TRUE);
    if (s.typingIn)
        webkit_web_view_evaluate_javascript(s.typingIn, recheckScript, -1, detail::scriptWorld, nullptr, nullptr,
                                            nullptr, nullptr);
    watchTypingIn(nullptr);
    return G_SOURCE_REMOVE;
}

gpointer loadLanguages(gpointer data)
{
    Spelling& s = spelling();
    // s.loading and the context stay as they are until this thread is joined.
    std::vector<const gchar*> list = nullTerminated(s.loading);
    webkit_web_context_set_spell_checking_languages(detail::state().context, list.data());
    g_idle_add(onLoaded, data);
    return nullptr;
}

} // namespace

namespace detail {

void fieldTookKeyboard(WebKitWebView* view)
{
    Spelling& s = spelling();
    if (!s.waiting || s.loader || !state().context)
        return;
    watchTypingIn(view);
    s.loading = std::move(*s.waiting);
    s.waiting.reset();
    s.loader = g_thread_new("mgx-spelling", loadLanguages, GUINT_TO_POINTER(s.generation));
}

void stopSpelling()
{
    joinLoader();
    spelling().waiting.reset();
}

} // namespace detail

void setSpellCheckingLanguagesWhenNeeded(const std::vector<std::string>& languages)
{
    joinLoader();
    if (languages.empty()) {
        setSpellCheckingLanguages(languages);
        return;
    }
    if (WebKitWebContext* context = detail::state().context)
        webkit_web_context_set_spell_checking_enabled(context, FALSE);
    spelling().waiting = languages;
}

void setSpellCheckingLanguages(const std::vector<std::string>& languages)
{
    joinLoader();
    spelling().waiting.reset();
    WebKitWebContext* context = detail::state().context;
    if (!context)
        return;
    if (languages.empty()) {
        // An empty list would make the engine read its default language's
        // dictionary.
        webkit_web_context_set_spell_checking_enabled(context, FALSE);
        return;
    }
    // A language whose dictionary is missing is left out by the engine; with
    // none left, nothing is underlined.
    std::vector<const gchar*> list = nullTerminated(languages);
    webkit_web_context_set_spell_checking_languages(context, list.data());
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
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
