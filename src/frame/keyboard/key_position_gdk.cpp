// The display's key map, through GDK: what each layout gives for a key.
#include "key_position.h"

#include <gdk/gdk.h>

#include <map>

namespace mgx {

namespace {

// The entries of a key in the key map, in the order of the layouts.
template <typename Take>
void forEachEntry(unsigned keycode, Take take)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    GdkKeymapKey* keys = nullptr;
    guint* keyvals = nullptr;
    gint count = 0;
    if (!gdk_keymap_get_entries_for_keycode(gdk_keymap_get_for_display(display), keycode, &keys, &keyvals, &count))
        return;
    std::multimap<std::pair<int, int>, guint> ordered; // (layout, level) -> key symbol
    for (gint i = 0; i < count; ++i)
        ordered.emplace(std::make_pair(keys[i].group, keys[i].level), keyvals[i]);
    g_free(keys);
    g_free(keyvals);
    for (const auto& [place, keyval] : ordered)
        take(place.second, keyval);
}

} // namespace

std::vector<unsigned> keysymsOfKey(unsigned keycode)
{
    std::vector<unsigned> keysyms;
    forEachEntry(keycode, [&](int level, guint keyval) {
        if (level == 0)
            keysyms.push_back(keyval);
    });
    return keysyms;
}

std::vector<wchar_t> charactersOfKey(unsigned keycode)
{
    std::vector<wchar_t> characters;
    forEachEntry(keycode, [&](int level, guint keyval) {
        if (level > 1)
            return;
        if (const gunichar c = gdk_keyval_to_unicode(keyval))
            characters.push_back(static_cast<wchar_t>(c));
    });
    return characters;
}

} // namespace mgx
