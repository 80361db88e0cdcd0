// The letters of the key tips, from the labels of a ribbon page.
#include "key_tip_letters.h"
#include "key_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<wxString> utf8(const std::vector<std::string>& texts)
{
    std::vector<wxString> out;
    for (const std::string& text : texts)
        out.push_back(wxString::FromUTF8(text));
    return out;
}

TEST(KeyTipLetters, FromTheLabels)
{
    const struct {
        const char* what;
        std::vector<std::string> labels, tips;
    } cases[] = {
        {"first letters", {"Clients", "Nouveau client", "Factures", "Rapports"}, {"C", "N", "F", "R"}},
        {"clashes take the next free letter", {"Couper", "Copier", "Coller"}, {"C", "O", "L"}},
        // Every free first letter before any second letter: "Outils" keeps its O.
        {"first letters first", {"Couper", "Copier", "Outils"}, {"C", "P", "O"}},
        {"accents", {"Édition", "Écran", "affichage", "À propos"}, {"E", "C", "A", "P"}},
        {"blanks and signs are no letters", {"Imprimer en PDF", "Imprimer", "- = +"}, {"I", "M", "1"}},
        {"then digits", {"Aide", "Aide", "Aide", "Aide", "Aide", ""}, {"A", "I", "D", "E", "1", "2"}},
        // The article "al-" begins most Arabic labels.
        {"Arabic", {"العملاء", "الفواتير", "الحافظة", "تحرير"}, {"ا", "ل", "ح", "ت"}},
        {"Arabic hamza forms share their letter", {"إغلاق", "أدوات", "آخر"}, {"ا", "د", "خ"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgx::keyTipLetters(utf8(c.labels)), utf8(c.tips)) << c.what;

    // Beyond the letters and the ten digits, a label goes without.
    const std::vector<wxString> many(40, "A");
    const std::vector<wxString> tips = mgx::keyTipLetters(many);
    EXPECT_EQ(tips[10], "0");
    EXPECT_EQ(tips[11], "");
}

TEST(KeyTipLetters, TypedCharacterChoosesATip)
{
    const std::vector<wxString> tips = utf8({"E", "C", "1", "ا", "ل"});
    const struct {
        wchar_t typed;
        int index;
    } cases[] = {
        {L'e', 0}, {L'E', 0}, {L'é', 0}, {L'c', 1}, {L'1', 2}, {L'2', -1},
        {L'ا', 3}, {L'أ', 3}, {L'ل', 4}, {L'x', -1}, {L' ', -1}, {L'\t', -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgx::keyTipMatching(tips, c.typed), c.index) << static_cast<int>(c.typed);
}

// Shortcuts go by the key's place when the layout gives no Latin character.
// A page's tab, a button of its page, a letter missing (no tip left).
TEST(KeyTipLetters, BindingScreenReadersSay)
{
    const struct {
        std::vector<wxString> letters;
        const char* binding;
    } cases[] = {
        {{"G"}, "G;<Alt>G;Alt G"},
        {{"G", "C"}, "C;<Alt>G:C;Alt G C"},
        {{"G", ""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgx::keyTipBinding(c.letters), wxString(c.binding)) << c.binding;
    // Arabic letters stay as they are.
    EXPECT_EQ(mgx::keyTipBinding({L"\u0639", L"\u0642"}), wxString(L"\u0642;<Alt>\u0639:\u0642;Alt \u0639 \u0642"));
}

TEST(KeyPosition, ShortcutKeyCodes)
{
    const unsigned nKey = 57, wKey = 25, zeroKey = 19, equalKey = 21; // X key codes of a PC keyboard
    const unsigned arabicAlefMaksura = 0x5e9, cyrillicTe = 0x6d4;
    const struct {
        const char* what;
        int keyCode;
        unsigned keycode;
        std::vector<unsigned> keysyms;
        int expected;
    } cases[] = {
        {"Latin letter kept", 'N', nKey, {'n'}, 'N'},
        {"AZERTY keeps the printed letter", 'W', 52, {'w'}, 'W'},
        {"named key kept", WXK_F5, 71, {}, WXK_F5},
        {"Arabic only: US place", 0, nKey, {arabicAlefMaksura}, 'N'},
        // The toolkit gives no key code for a character beyond Latin-1.
        {"Russian only: US place", WXK_NONE, nKey, {cyrillicTe}, 'N'},
        {"Arabic over a Latin layout: the Latin one", 0, wKey, {arabicAlefMaksura, 'z'}, 'Z'},
        {"digit", 0, zeroKey, {0x660}, '0'},
        {"sign", 0, equalKey, {0x0635}, '='},
        {"accented Latin-1 character", 0xe0, zeroKey, {0xe0}, '0'},
        {"unknown key", 0, 200, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgx::shortcutKeyCode(c.keyCode, c.keycode, c.keysyms), c.expected) << c.what;
}

} // namespace
