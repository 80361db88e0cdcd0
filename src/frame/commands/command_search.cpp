/*
 * Turns the ribbon's model into search entries and typed text into an ordered list of indices into
 * the entries the caller holds. Both sides of a comparison go through the same folding, so case
 * and accents do not matter. Each entry gets a number, lower being better, and a stable sort on
 * that number alone leaves equals in the order given. With nothing typed, the number comes from
 * the recent keys instead, which are compared with the key each entry builds for itself.
 */
#include "command_search.h"

#include "translations.h"

#include <glib.h>

#include <algorithm>
#include <array>

namespace mgx {

wxString SearchEntry::place() const
{
    switch (kind) {
    case Kind::Ribbon:
        // With one of the two empty, joining them gives the other alone, without a stray
        // separator.
        return page.empty() || panel.empty() ? page + panel : page + L" \u203a " + panel;
    case Kind::Command:
        return translate("Commande");
    case Kind::Tab:
        return translate("Onglet");
    }
    return wxString();
}

wxString SearchEntry::spoken() const
{
    wxString words = label;
    // Built apart from place() for the ribbon, so that a comma stands where the sign would be.
    const wxString where = kind == Kind::Ribbon ? page + (page.empty() || panel.empty() ? "" : ", ") + panel : place();
    if (!where.empty())
        words += ", " + where;
    return words;
}

wxString matchesSpoken(size_t count, const SearchEntry* chosen)
{
    // Returns before chosen is looked at, so chosen plays no part when nothing matches.
    if (count == 0)
        return translate("Aucune commande");
    wxString words;
    if (count == 1) {
        words = translate("1 commande");
    } else {
        // Replaced, not formatted: a translation is no format to trust.
        words = translate("%d commandes");
        words.Replace("%d", wxString::Format("%zu", count));
    }
    if (chosen)
        words += ". " + chosen->spoken();
    return words;
}

wxString SearchEntry::recentKey() const
{
    // The leading word keeps the kinds apart, so a tab and a command can't share a key. Ribbon
    // texts are stored as translated, so a ribbon key holds only for the language it was made in.
    switch (kind) {
    case Kind::Ribbon:
        return "ribbon\n" + page + "\n" + panel + "\n" + label;
    case Kind::Command:
        return "command\n" + name;
    case Kind::Tab:
        return "tab\n" + wxString::Format("%ld", tab);
    }
    return wxString();
}

std::vector<SearchEntry> ribbonSearchEntries(const std::vector<RibbonPageModel>& pages)
{
    std::vector<SearchEntry> entries;
    for (const RibbonPageModel& page : pages) {
        // Pages and panels that are not on show are left out, so the search offers no button the
        // user could not find on the ribbon.
        if (!page.hasVisiblePanel())
            continue;
        const wxString pageLabel = translate(page.label);
        for (const RibbonPanelModel& panel : page.panels) {
            if (panel.empty())
                continue; // not built
            const wxString panelLabel = translate(panel.label);
            const auto add = [&](const wxString& label, int id) {
                SearchEntry entry;
                entry.kind = SearchEntry::Kind::Ribbon;
                entry.label = label;
                entry.page = pageLabel;
                entry.panel = panelLabel;
                entry.id = id;
                entries.push_back(entry);
            };
            for (const RibbonButtonModel& button : panel.buttons)
                if (!button.command.empty())
                    add(translate(button.label), button.id);
            // The dialog corner has no button model of its own: it runs under the panel's id, with
            // a name made from the translated panel label.
            if (panel.hasExtButton())
                add(panelDialogName(panelLabel), panel.id);
        }
    }
    return entries;
}

wxString foldForSearch(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // Decomposing comes first because it splits a letter from its accent: "É" becomes "E" and a
    // combining mark, the loop drops the mark, and case folding leaves "e". The result belongs to
    // this function and is released with g_free.
    gchar* decomposed = g_utf8_normalize(utf8.data(), static_cast<gssize>(utf8.length()), G_NORMALIZE_ALL);
    if (!decomposed)
        return text.Lower(); // not valid UTF-8: compared as it is
    std::string bare;
    for (const gchar* p = decomposed; *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (g_unichar_ismark(c) || c == 0x0640) // marks; the Arabic tatweel
            continue;
        std::array<gchar, 6> bytes{};
        // g_unichar_to_utf8 writes at most six bytes and no terminating null, so the length it
        // returns decides how much is appended.
        bare.append(bytes.data(), static_cast<size_t>(g_unichar_to_utf8(c, bytes.data())));
    }
    g_free(decomposed);
    gchar* folded = g_utf8_casefold(bare.data(), static_cast<gssize>(bare.size()));
    const wxString result = wxString::FromUTF8(folded);
    g_free(folded);
    return result;
}

namespace {

std::vector<wxString> wordsOf(const wxString& text)
{
    std::vector<wxString> words;
    wxString word;
    // Anything that is not a letter or digit ends a word: "l'onglet (2)" gives "l", "onglet" and
    // "2". The last word has no separator after it, hence the check after the loop.
    for (const wxUniChar c : text) {
        if (g_unichar_isalnum(c.GetValue())) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool anyWordBegins(const std::vector<wxString>& words, const wxString& prefix)
{
    return std::any_of(words.begin(), words.end(), [&](const wxString& word) { return word.StartsWith(prefix); });
}

// 0 is the best; -1 for an entry that does not match.
int rank(const SearchEntry& entry, const wxString& query, const std::vector<wxString>& queryWords)
{
    const wxString label = foldForSearch(entry.label);
    const wxString place = foldForSearch(entry.page + " " + entry.panel);
    // Words may be found in different places: "ventes fact" matches the label "Factures" on a
    // panel "Ventes", and ends with rank 3 because the label does not hold both words.
    for (const wxString& word : queryWords)
        if (!label.Contains(word) && !place.Contains(word))
            return -1;
    if (label.StartsWith(query))
        return 0;
    const std::vector<wxString> labelWords = wordsOf(label);
    if (std::all_of(queryWords.begin(), queryWords.end(),
                    [&](const wxString& word) { return anyWordBegins(labelWords, word); }))
        return 1;
    // Reached when some word is only inside a label word, as "ture" in "factures".
    if (std::all_of(queryWords.begin(), queryWords.end(), [&](const wxString& word) { return label.Contains(word); }))
        return 2;
    return 3;
}

} // namespace

std::vector<size_t> searchEntries(const std::vector<SearchEntry>& entries, const wxString& query,
                                  const std::vector<wxString>& recent)
{
    // Trimmed so that a space typed before or after the text does not spoil the test for a label
    // beginning with the query. A query of spaces alone counts as empty.
    const wxString folded = foldForSearch(query).Trim(true).Trim(false);
    std::vector<wxString> queryWords;
    // The '\0' turns off wxSplit's escape character, so a typed backslash stays text. Doubled
    // spaces give empty pieces, which are skipped: an empty word would match everything.
    for (const wxString& word : wxSplit(folded, ' ', '\0'))
        if (!word.empty())
            queryWords.push_back(word);

    std::vector<std::pair<int, size_t>> ranked; // (rank, index)
    if (queryWords.empty()) {
        const auto recentRank = [&](const SearchEntry& entry) {
            const auto at = std::find(recent.begin(), recent.end(), entry.recentKey());
            // An entry not run lately gets the size of the list, one past the last recent place.
            // With two recent keys the ranks are 0 and 1, and 2 for the others.
            return at == recent.end() ? static_cast<int>(recent.size()) : static_cast<int>(at - recent.begin());
        };
        for (size_t i = 0; i < entries.size(); ++i)
            ranked.emplace_back(recentRank(entries[i]), i);
    } else {
        for (size_t i = 0; i < entries.size(); ++i) {
            const int r = rank(entries[i], folded, queryWords);
            if (r >= 0)
                ranked.emplace_back(r, i);
        }
    }
    // Only the rank is compared, and stability does the rest: a plain sort could shuffle entries
    // of equal rank.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> order;
    order.reserve(ranked.size());
    for (const auto& [r, index] : ranked)
        order.push_back(index);
    return order;
}

void RecentCommands::ran(const wxString& key)
{
    // Removing the key first keeps each key in the list once: running C when the list is A, B, C
    // gives C, A, B. The cut below then drops the oldest from the end.
    keys_.erase(std::remove(keys_.begin(), keys_.end(), key), keys_.end());
    keys_.insert(keys_.begin(), key);
    if (keys_.size() > kept)
        keys_.resize(kept);
}

} // namespace mgx
