// FrameKeyboard's key tips: Alt alone or F10 shows letters over the ribbon's
// page tabs, a letter chooses a page and shows letters over its buttons, a
// letter runs a button; Escape steps back.
#include "frame_keyboard.h"

#include "key_position.h"
#include "key_tip_letters.h"
#include "keyboard_marks.h"
#include "keyboard_host.h"
#include "translations.h"

#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>

#include <map>

namespace mgx {

namespace {

// The tips in words: "Touches d'accès : G Gestion commerciale, E Édition".
wxString tipsSaid(const wxString& heading, const std::vector<wxString>& labels, const std::vector<wxString>& tips)
{
    wxString said = heading + " :";
    bool first = true;
    for (size_t i = 0; i < labels.size() && i < tips.size(); ++i) {
        if (tips[i].empty())
            continue;
        said += (first ? " " : ", ") + tips[i] + " " + labels[i];
        first = false;
    }
    return said;
}

} // namespace

void FrameKeyboard::showKeyTips()
{
    wxRibbonBar* ribbon = host_.ribbonBar();
    tipPages_ = shownRibbonPages(ribbon);
    if (tipPages_.empty())
        return;
    if (tipState_ == TipState::None)
        areaBeforeTips_ = area_;
    // The letters typed next are the ribbon's, not the page's.
    area_ = Area::Ribbon;
    focusWindow(ribbon);
    KeyboardMarks::get().setFocus({});
    std::vector<wxString> labels;
    for (wxRibbonPage* page : tipPages_)
        labels.push_back(page->GetLabel());
    tips_ = keyTipLetters(labels);
    std::map<MarkedPart, wxString> shown;
    for (size_t i = 0; i < tipPages_.size(); ++i)
        if (!tips_[i].empty())
            shown[{tipPages_[i], 0}] = tips_[i];
    tipState_ = TipState::Pages;
    KeyboardMarks::get().setTips(std::move(shown), tipsSaid(translate("Touches d'accès"), labels, tips_));
    ribbon->Refresh(false); // draws the page tabs
}

void FrameKeyboard::showButtonTips(wxRibbonPage* page)
{
    wxRibbonBar* ribbon = host_.ribbonBar();
    ribbon->SetActivePage(page);
    tipItems_ = ribbonItems(page);
    std::vector<wxString> labels;
    for (const RibbonItem& item : tipItems_)
        labels.push_back(item.label);
    tips_ = keyTipLetters(labels);
    std::map<MarkedPart, wxString> shown;
    for (size_t i = 0; i < tipItems_.size(); ++i)
        if (!tips_[i].empty())
            shown[{tipItems_[i].window, tipItems_[i].id}] = tips_[i];
    tipState_ = TipState::Buttons;
    KeyboardMarks::get().setTips(std::move(shown), tipsSaid(page->GetLabel(), labels, tips_));
    ribbon->Refresh(false); // the page tabs lose theirs
}

void FrameKeyboard::hideKeyTips()
{
    if (tipState_ == TipState::None)
        return;
    tipState_ = TipState::None;
    tipPages_.clear();
    tipItems_.clear();
    tips_.clear();
    KeyboardMarks::get().setTips({});
    if (wxRibbonBar* ribbon = host_.ribbonBar())
        ribbon->Refresh(false);
}

int FrameKeyboard::typedTip(const wxKeyEvent& event, const std::vector<wxString>& tips) const
{
    const wxChar typed = event.GetUnicodeKey();
    if (typed != WXK_NONE) {
        const int found = keyTipMatching(tips, static_cast<wchar_t>(typed));
        if (found >= 0)
            return found;
    }
    // Arabic letters typed on a Latin layout, or the reverse: what the key
    // gives in the keyboard's other layouts.
    for (wchar_t c : charactersOfKey(event.GetRawKeyFlags())) {
        const int found = keyTipMatching(tips, c);
        if (found >= 0)
            return found;
    }
    // Latin letters on a keyboard with no Latin layout: by the key's place.
    if (const int latin = usKeyboardCharacter(event.GetRawKeyFlags()))
        return keyTipMatching(tips, static_cast<wchar_t>(latin));
    return -1;
}

void FrameKeyboard::tipKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ALT || key == WXK_SHIFT || key == WXK_CONTROL)
        return; // Alt released again hides them (FilterEvent)
    if (key == WXK_ESCAPE) {
        if (tipState_ == TipState::Buttons) {
            showKeyTips(); // a step back, to the pages
            return;
        }
        hideKeyTips();
        if (areaBeforeTips_ == Area::Ribbon)
            enterRibbon();
        else
            focusPage();
        return;
    }
    const int found = (keyModifiers(event) & ~wxMOD_SHIFT) != 0 ? -1 : typedTip(event, tips_);
    if (found < 0) {
        // Any other key hides them.
        focusPage();
        return;
    }
    if (tipState_ == TipState::Pages) {
        showButtonTips(tipPages_[found]);
        return;
    }
    const RibbonItem item = tipItems_[found];
    hideKeyTips();
    runItem(item);
}

} // namespace mgx
