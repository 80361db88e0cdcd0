#include "keyboard_marks.h"

#include <wx/dc.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

namespace mgx {

namespace {

// Dark enough against the ribbon's light greys and the tabs' blue.
const wxColour ringColour(0, 84, 166);
const wxColour tipBackground(50, 50, 50);
const wxColour tipForeground(255, 255, 255);

void drawRing(wxDC& dc, const wxRect& rect)
{
    dc.SetPen(wxPen(ringColour, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(rect).Deflate(1));
}

wxSize tipSize(wxDC& dc, const wxString& text)
{
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    const wxSize extent = dc.GetTextExtent(text);
    return wxSize(std::max(extent.x + 8, extent.y + 4), extent.y + 2);
}

// A dark label with the letters at (x, y), inside the part when it can be.
void drawTip(wxDC& dc, const wxRect& part, wxPoint at, const wxString& text)
{
    const wxSize size = tipSize(dc, text);
    at.x = std::max(part.x, std::min(at.x, part.GetRight() + 1 - size.x));
    at.y = std::max(part.y, std::min(at.y, part.GetBottom() + 1 - size.y));
    dc.SetPen(wxPen(tipBackground));
    dc.SetBrush(wxBrush(tipBackground));
    dc.DrawRoundedRectangle(at.x, at.y, size.x, size.y, 3);
    dc.SetTextForeground(tipForeground);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, at.x + (size.x - extent.x) / 2, at.y + 1);
}

} // namespace

KeyboardMarks& KeyboardMarks::get()
{
    static KeyboardMarks marks;
    return marks;
}

void KeyboardMarks::setFocus(const MarkedPart& part, wxWindow* drawer)
{
    if (part == focus_)
        return;
    if (focusDrawer_)
        focusDrawer_->Refresh(false);
    focus_ = part;
    focusDrawer_ = drawer ? drawer : const_cast<wxWindow*>(part.window);
    if (focusDrawer_)
        focusDrawer_->Refresh(false);
    if (listener_)
        listener_(focus_);
}

void KeyboardMarks::setTips(std::map<MarkedPart, wxString> tips, const wxString& said)
{
    for (const wxWeakRef<wxWindow>& drawer : tipDrawers_)
        if (drawer)
            drawer->Refresh(false);
    const bool wereShown = !tips_.empty();
    tips_ = std::move(tips);
    if (tipsListener_ && (wereShown || !tips_.empty()))
        tipsListener_(tips_.empty() ? wxString() : said);
    tipDrawers_.clear();
    for (const auto& [part, text] : tips_) {
        tipDrawers_.emplace_back(const_cast<wxWindow*>(part.window));
        tipDrawers_.back()->Refresh(false);
    }
}

void KeyboardMarks::draw(wxDC& dc, const MarkedPart& part, const wxRect& rect, TipPlace place) const
{
    if (!part.window)
        return; // "nothing marked" is no part
    // The art provider draws on with the same device context: it gets it back as it was.
    wxDCPenChanger pen(dc, dc.GetPen());
    wxDCBrushChanger brush(dc, dc.GetBrush());
    wxDCFontChanger font(dc, dc.GetFont());
    wxDCTextColourChanger colour(dc, dc.GetTextForeground());
    if (part == focus_)
        drawRing(dc, rect);
    const auto tip = tips_.find(part);
    if (tip == tips_.end())
        return;
    // Where it hides least: on the lower end of a large button's picture,
    // over the picture at the start of a small button or a page tab, on a
    // panel's corner.
    const wxSize size = tipSize(dc, tip->second);
    wxPoint at(rect.x + 2, rect.y + (rect.height - size.y) / 2);
    if (place == TipPlace::Picture && rect.height > 40)
        at = wxPoint(rect.x + rect.width / 2 + 2, rect.y + 24);
    else if (place == TipPlace::Centre)
        at = wxPoint(rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2);
    drawTip(dc, rect, at, tip->second);
}

void KeyboardMarks::drawButton(wxDC& dc, const wxWindow* bar, const wxRect& rect) const
{
    if (focus_.window != bar && tips_.empty())
        return;
    const auto* buttons = wxDynamicCast(bar, wxRibbonButtonBar);
    if (!buttons)
        return;
    // The bar draws a button at the rectangle it reports for it.
    for (size_t n = 0; n < buttons->GetButtonCount(); ++n) {
        wxRibbonButtonBarButtonBase* button = buttons->GetItem(n);
        const int id = const_cast<wxRibbonButtonBar*>(buttons)->GetItemId(button);
        if (buttons->GetItemRect(id) == rect) {
            draw(dc, {bar, id}, rect, TipPlace::Picture);
            return;
        }
    }
}

void KeyboardMarks::drawPanelCorner(wxDC& dc, const wxRibbonPanel* panel, const wxRect& corner) const
{
    draw(dc, {panel, panel->GetId()}, corner, TipPlace::Centre);
}

void KeyboardMarks::drawPageTab(wxDC& dc, const wxWindow* page, const wxRect& rect) const
{
    draw(dc, {page, 0}, rect, TipPlace::Start);
}

void KeyboardMarks::drawNotebookTab(wxDC& dc, const wxWindow* pageWindow, const wxRect& rect) const
{
    draw(dc, {pageWindow, 0}, rect, TipPlace::Start);
}

} // namespace mgx
