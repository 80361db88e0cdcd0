#pragma once
// The letters of the key tips: typed after Alt (or F10) to reach a ribbon
// page, then one of its buttons. They come from the labels, so that they
// stay the same from one start to the next while the labels do not change:
// first each label's first letter while it is free, then the next free
// letter of each label without a tip, then the digits 1 to 9 and 0. Letters
// are shown and matched in upper case and without accents, so that "Édition"
// is reached with E; letters of other scripts (Arabic) stay as they are.

#include <wx/string.h>

#include <vector>

namespace mgx {

// The letter c is shown and matched as; 0 when c is no letter.
wchar_t keyTipLetter(wchar_t c);

// One tip per label, in order; empty for a label left without one (all
// letters and digits taken).
std::vector<wxString> keyTipLetters(const std::vector<wxString>& labels);

// The index of the tip that a typed character chooses, -1 for none.
int keyTipMatching(const std::vector<wxString>& tips, wchar_t typed);

// What screen readers say reaches a control with the tips: the letters
// typed after Alt (a page's, then its button's), as ATK's key binding
// "mnemonic;sequence;shortcut": the last letter, the sequence in the
// toolkit's notation ("<Alt>G:C"), and the keys as said, one by one
// ("Alt G C"). Empty when a letter is missing.
wxString keyTipBinding(const std::vector<wxString>& letters);

} // namespace mgx
