/*
 * Turns labels into one-character key tips and finds the tip a typed character chooses. Labels and
 * typed letters go through the same folding to an unaccented upper-case letter, so a change to it
 * affects both sides. Nothing is kept between calls: the same labels in the same order give the
 * same tips.
 */
#include "key_tip_letters.h"

#include <glib.h>

#include <set>

namespace mgx {

wchar_t keyTipLetter(wchar_t c)
{
    gunichar character = static_cast<gunichar>(c);
    if (!g_unichar_validate(character))
        return 0;
    // The base letter of a letter with accents (or hamza).
    gunichar decomposed[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    if (g_unichar_fully_decompose(character, FALSE, decomposed, G_UNICHAR_MAX_DECOMPOSITION_LENGTH) > 0)
        character = decomposed[0];
    if (!g_unichar_isalpha(character))
        return 0;
    return static_cast<wchar_t>(g_unichar_toupper(character));
}

std::vector<wxString> keyTipLetters(const std::vector<wxString>& labels)
{
    std::vector<wxString> tips(labels.size());
    std::set<wchar_t> taken;
    // Fails on no letter, a label already served or a taken letter. The insert is tested last, so
    // a served label reserves nothing more. Copier, Couper, Coller end with C, O, L.
    const auto take = [&](size_t i, wchar_t letter) {
        if (letter == 0 || tips[i].length() > 0 || !taken.insert(letter).second)
            return false;
        tips[i] = wxString(letter);
        return true;
    };
    // Each label's first letter, while free.
    for (size_t i = 0; i < labels.size(); ++i)
        for (wxUniChar c : labels[i])
            if (const wchar_t letter = keyTipLetter(static_cast<wchar_t>(c.GetValue()))) {
                take(i, letter);
                // Stops even when the letter was taken, so that no label's second letter is
                // claimed before a later label's first.
                break;
            }
    // Then the next letters of the labels still without one.
    for (size_t i = 0; i < labels.size(); ++i)
        for (wxUniChar c : labels[i])
            if (take(i, keyTipLetter(static_cast<wchar_t>(c.GetValue()))))
                break;
    // Then digits.
    for (size_t i = 0; i < labels.size(); ++i)
        for (wchar_t digit : L"1234567890")
            if (digit != 0 && take(i, digit))
                break;
    return tips;
}

int keyTipMatching(const std::vector<wxString>& tips, wchar_t typed)
{
    // Digits skip the folding, which gives 0 for them.
    const wchar_t wanted = (typed >= L'0' && typed <= L'9') ? typed : keyTipLetter(typed);
    if (wanted == 0)
        return -1;
    for (size_t i = 0; i < tips.size(); ++i)
        if (tips[i].length() == 1 && static_cast<wchar_t>(tips[i][0].GetValue()) == wanted)
            return static_cast<int>(i);
    return -1;
}

wxString keyTipBinding(const std::vector<wxString>& letters)
{
    if (letters.empty())
        return wxString();
    wxString sequence = "<Alt>";
    wxString said = "Alt";
    for (size_t i = 0; i < letters.size(); ++i) {
        // One missing tip breaks the path, so no partial binding is returned.
        if (letters[i].empty())
            return wxString();
        sequence += (i ? ":" : "") + letters[i];
        said += " " + letters[i];
    }
    return letters.back() + ";" + sequence + ";" + said;
}

} // namespace mgx
