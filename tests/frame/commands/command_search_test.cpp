// The command search without its window: what the ribbon offers it, how
// typed text is compared, which entries match and in what order.
#include "command_search.h"
#include "frame_fixture.h"
#include "translations.h"

#include <gtest/gtest.h>

using namespace mgx;

namespace {

// Builds a model with just the fields the search tests need; the others keep their defaults.
RibbonButtonModel button(int id, const wxString& label, const wxString& command,
                         RibbonButtonModel::Kind kind = RibbonButtonModel::Kind::Normal)
{
    RibbonButtonModel b;
    b.kind = kind;
    b.id = id;
    b.label = label;
    b.command = command;
    return b;
}

// The command is the panel's own, behind its corner button. The default empty string stands for a
// panel without one.
RibbonPanelModel panel(int id, const wxString& label, std::vector<RibbonButtonModel> buttons,
                       const wxString& command = wxString())
{
    RibbonPanelModel p;
    p.id = id;
    p.label = label;
    p.command = command;
    p.buttons = std::move(buttons);
    return p;
}

// Sets only the texts and leaves kind and id at their defaults, so two entries made from the same
// texts differ in nothing.
SearchEntry ribbonEntry(const wxString& label, const wxString& page, const wxString& panel)
{
    SearchEntry e;
    e.label = label;
    e.page = page;
    e.panel = panel;
    return e;
}

// searchEntries() returns indexes into the entries; turning them into labels makes the order
// readable when a check fails.
std::vector<wxString> labelsOf(const std::vector<SearchEntry>& entries, const std::vector<size_t>& order)
{
    std::vector<wxString> labels;
    for (size_t i : order)
        labels.push_back(entries[i].label);
    return labels;
}

// Folding can change the length: "Straße" has 6 letters and "strasse" 7, so a position in folded
// text is not one in the original.
TEST(CommandSearch, FoldsCaseAccentsAndArabicMarks)
{
    const struct {
        const wchar_t* text;
        const wchar_t* folded;
    } cases[] = {
        {L"Factures", L"factures"},
        {L"ÉCHÉANCIER", L"echeancier"},
        {L"Trésorerie à régler", L"tresorerie a regler"},
        {L"Ça coûte", L"ca coute"},
        {L"Straße", L"strasse"},
        // Decomposed input folds the same as composed.
        {L"e\u0301tat", L"etat"},
        // Vowel signs, shadda and the stretching tatweel are not typed.
        {L"\u0641\u064e\u0627\u062a\u0640\u0648\u0631\u064e\u0629", L"\u0641\u0627\u062a\u0648\u0631\u0629"},
        // Alef with hamza above, below, madda: the bare alef.
        {L"\u0623\u0625\u0622", L"\u0627\u0627\u0627"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldForSearch(c.text), wxString(c.folded)) << wxString(c.text).utf8_string();
}

// For "li", "Liste des clients" begins with the query and comes first. "Nouveau client" and
// "Superclient" have it inside a word and stay in the order of the entries. For "clients",
// "Nouveau client" matches only through its page, so it comes last.
TEST(CommandSearch, MatchesAndRanks)
{
    const std::vector<SearchEntry> entries = {
        ribbonEntry("Nouveau client", "Clients", "Tiers"),          // 0
        ribbonEntry("Liste des clients", "Clients", "Tiers"),       // 1
        ribbonEntry("Factures", "Ventes", "Documents"),             // 2
        ribbonEntry(L"Échéancier", L"Trésorerie", "Suivi"),         // 3
        ribbonEntry("Imprimer", "Ventes", "Sorties"),               // 4
        ribbonEntry("Superclient", "Outils", "Divers"),             // 5
        ribbonEntry(L"Relevé", L"Trésorerie", "Banques"),           // 6
    };
    const struct {
        const wchar_t* query;
        std::vector<const wchar_t*> labels;
    } cases[] = {
        // Label beginning with the query, then a word of it, then inside
        // one, then only the page or panel.
        {L"li", {L"Liste des clients", L"Nouveau client", L"Superclient"}},
        {L"cli", {L"Nouveau client", L"Liste des clients", L"Superclient"}},
        {L"clients", {L"Liste des clients", L"Nouveau client"}},
        {L"nouv", {L"Nouveau client"}},
        // Case and accents ignored both ways.
        {L"ECHE", {L"Échéancier"}},
        {L"écheancier", {L"Échéancier"}},
        {L"tresorerie", {L"Échéancier", L"Relevé"}},
        // Every word must be found, in the label or where the entry is.
        {L"nouveau cl", {L"Nouveau client"}},
        {L"ventes imp", {L"Imprimer"}},
        {L"ventes zzz", {}},
        {L"  fact  ", {L"Factures"}},
        {L"xyz", {}},
    };
    for (const auto& c : cases) {
        std::vector<wxString> expected(c.labels.begin(), c.labels.end());
        // The empty list of recent keys leaves the order to the text and the position of the
        // entries.
        EXPECT_EQ(labelsOf(entries, searchEntries(entries, c.query, {})), expected)
            << wxString(c.query).utf8_string();
    }
}

// Covers the query without text, what identifies an entry among the recent ones, and the limit of
// that list.
TEST(CommandSearch, EmptyQueryPutsTheRecentlyRunFirst)
{
    std::vector<SearchEntry> entries = {
        ribbonEntry("Un", "P", "A"), ribbonEntry("Deux", "P", "A"), ribbonEntry("Trois", "P", "B")};
    SearchEntry reload;
    reload.kind = SearchEntry::Kind::Command;
    reload.label = "Recharger";
    reload.name = "RELOAD";
    entries.push_back(reload);

    RecentCommands recent;
    // With nothing run yet, the entries keep their own order.
    EXPECT_EQ(labelsOf(entries, searchEntries(entries, "", recent.keys())),
              (std::vector<wxString>{"Un", "Deux", "Trois", "Recharger"}));
    recent.ran(entries[2].recentKey());
    recent.ran(entries[3].recentKey());
    recent.ran(entries[1].recentKey());
    recent.ran(entries[3].recentKey()); // again: it moves to the front
    // A query of blanks counts as empty. The runs were Trois, Recharger, Deux, Recharger, so the
    // newest first gives Recharger, Deux, Trois; "Un" was never run and follows.
    EXPECT_EQ(labelsOf(entries, searchEntries(entries, "   ", recent.keys())),
              (std::vector<wxString>{"Recharger", "Deux", "Trois", "Un"}));
    // Typing ranks by the text alone.
    EXPECT_EQ(labelsOf(entries, searchEntries(entries, "d", recent.keys())), (std::vector<wxString>{"Deux"}));

    // A ribbon command is remembered by where it is and what it says, not
    // by its id, which a new description changes.
    SearchEntry again = entries[2];
    // Only the id differs, and the key must not notice.
    again.id += 500;
    EXPECT_EQ(again.recentKey(), entries[2].recentKey());
    // Same label and page but panel "A" instead of "B": this is another command and needs another
    // key.
    EXPECT_NE(ribbonEntry("Trois", "P", "A").recentKey(), entries[2].recentKey());

    // Thirty new keys after the three above make 33 in all, more than the list keeps, so the
    // oldest drop out and the last one run is in front.
    for (int i = 0; i < 30; ++i)
        recent.ran(wxString::Format("k%d", i));
    EXPECT_EQ(recent.keys().size(), RecentCommands::kept);
    EXPECT_EQ(recent.keys().front(), "k29");
}

// Builds three pages that mix offered and left-out controls, collects the entries under a small
// translation table, and compares them in order.
TEST(CommandSearch, OffersTheShownRibbonCommandsTranslated)
{
    mgx::test::TempDir langs;
    // "Imprimer" and "Outils" are missing from the table on purpose: texts without a translation
    // are expected unchanged.
    mgx::test::writeFile(langs / "program.lang",
                         "Ventes = Sales\nDocuments = Documents\nFactures = Invoices\nPlus d'options : %s = More "
                         "options: %s\n");
    // Has to come before ribbonSearchEntries(), which puts the translated texts into the entries.
    retrieveTranslations(langs / "program.lang");

    std::vector<RibbonPageModel> pages(3);
    pages[0].label = "Ventes";
    // Button 3 has no command and is left out. The drop-down has one and is offered like a plain
    // button.
    pages[0].panels.push_back(panel(1, "Documents",
                                    {button(2, "Factures", "/invoices"), button(3, "Sans commande", ""),
                                     button(4, "Imprimer", "PRINT", RibbonButtonModel::Kind::DropDown)},
                                    "#documents"));
    // The corner command "#empty" does not help: a panel without buttons gives no entry at all.
    pages[0].panels.push_back(panel(5, "Vide", {}, "#empty")); // not built
    pages[0].panels.back().buttons.clear();
    // A drop-down's children are never shown: not offered either.
    pages[0].panels[0].buttons[2].children.push_back(button(6, "Enfant", "/child"));
    pages[1].label = "Cachée"; // no panel with buttons: the page is hidden
    pages[1].panels.push_back(panel(7, "Rien", {}));
    pages[2].label = "Outils";
    // This panel has no command of its own, so only its button is expected and no "More options"
    // entry.
    pages[2].panels.push_back(panel(8, "Divers", {button(9, "Calculatrice", "CALC")}));

    const std::vector<SearchEntry> entries = ribbonSearchEntries(pages);
    // The table is shared by the whole program, so it is reset for the tests that follow. The
    // entries checked below must already hold their translated texts.
    loadTranslations(); // the table of the (absent) installation: empty again

    const struct {
        int id;
        const char* label;
        const char* page;
        const char* panel;
    } expected[] = {
        {2, "Invoices", "Sales", "Documents"},
        {4, "Imprimer", "Sales", "Documents"},
        {1, "More options: Documents", "Sales", "Documents"},
        {9, "Calculatrice", "Outils", "Divers"},
    };
    // Asserted, because the loop uses the same index for expected[].
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind, SearchEntry::Kind::Ribbon);
        EXPECT_EQ(entries[i].id, expected[i].id);
        EXPECT_EQ(entries[i].label, expected[i].label);
        EXPECT_EQ(entries[i].page, expected[i].page);
        EXPECT_EQ(entries[i].panel, expected[i].panel);
    }
    EXPECT_EQ(entries[0].place(), L"Sales \u203a Documents");
}

// Label, page and panel are joined with commas and an empty part is skipped, so "Aide" ends after
// its page. An entry of kind Tab says "Onglet" as its place.
TEST(CommandSearch, SpeaksTheCountAndTheChosenEntryWithItsPlace)
{
    const SearchEntry invoices = ribbonEntry("Factures", "Gestion commerciale", "Ventes");
    const SearchEntry pageOnly = ribbonEntry("Aide", "Serveur", "");
    SearchEntry tab;
    tab.kind = SearchEntry::Kind::Tab;
    tab.label = "Accueil";
    EXPECT_EQ(invoices.spoken(), "Factures, Gestion commerciale, Ventes");
    EXPECT_EQ(pageOnly.spoken(), "Aide, Serveur");
    EXPECT_EQ(tab.spoken(), "Accueil, Onglet");

    // None and one have their own wording. A null entry ends the sentence after the count, as with
    // 2 below.
    EXPECT_EQ(matchesSpoken(0, nullptr), "Aucune commande");
    EXPECT_EQ(matchesSpoken(1, &invoices), "1 commande. Factures, Gestion commerciale, Ventes");
    EXPECT_EQ(matchesSpoken(12, &tab), "12 commandes. Accueil, Onglet");
    EXPECT_EQ(matchesSpoken(2, nullptr), "2 commandes");
}

} // namespace
