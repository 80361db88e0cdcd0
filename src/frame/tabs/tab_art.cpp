#include "tab_art.h"

#include "keyboard_marks.h"
#include "tab_metrics.h"
#include "theme_palette.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace mgx {

namespace {

// A glyph drawn as a shape for the window's scale: it keeps its size of 16
// in the window and is sharp on a high-resolution screen.
wxBitmap glyph(const GlyphShape& shape, const wxColour& colour, double scale)
{
    return wxBitmap(glyphImage(shape, colour, scale), -1, scale);
}

double scaleOf(wxWindow* wnd)
{
    return wnd ? wnd->GetContentScaleFactor() : 1.0;
}

int widthOf(const wxBitmap& bitmap)
{
    return static_cast<int>(bitmap.GetLogicalWidth() + 0.5);
}

// The page bitmap at the size the window shows it (its default size when
// there is no window to ask).
wxBitmap bitmapOf(const wxBitmapBundle& bundle, wxWindow* wnd)
{
    if (!bundle.IsOk())
        return wxBitmap();
    return wnd ? bundle.GetBitmapFor(wnd) : bundle.GetBitmap(wxDefaultSize);
}

} // namespace

vtcAuiTabArt::vtcAuiTabArt()
    : m_normalFont(*wxNORMAL_FONT),
      m_selectedFont(m_normalFont.Bold()),
      m_measuringFont(m_selectedFont),
      m_colours(tabArtColours(currentThemePalette())),
      m_baseColour(m_colours.base),
      m_basePen(m_baseColour, 1, wxPENSTYLE_SOLID),
      m_borderPen(m_colours.border, 1, wxPENSTYLE_SOLID),
      m_baseBrush(m_baseColour, wxBRUSHSTYLE_SOLID)
{
    makeGlyphs(1.0);
}

void vtcAuiTabArt::makeGlyphs(double scale)
{
    if (scale == m_glyphScale)
        return;
    m_glyphScale = scale;
    m_activeCloseBmp = glyph(closeGlyphShape, m_colours.activeGlyph, scale);
    m_disabledCloseBmp = glyph(closeGlyphShape, m_colours.disabledGlyph, scale);
    m_activeLeftBmp = glyph(leftGlyphShape, m_colours.activeGlyph, scale);
    m_disabledLeftBmp = glyph(leftGlyphShape, m_colours.disabledGlyph, scale);
    m_activeRightBmp = glyph(rightGlyphShape, m_colours.activeGlyph, scale);
    m_disabledRightBmp = glyph(rightGlyphShape, m_colours.disabledGlyph, scale);
    m_activeWindowListBmp = glyph(windowListGlyphShape, m_colours.activeGlyph, scale);
    m_disabledWindowListBmp = glyph(windowListGlyphShape, m_colours.disabledGlyph, scale);
}

vtcAuiTabArt::~vtcAuiTabArt() = default;

wxAuiTabArt* vtcAuiTabArt::Clone()
{
    auto* copy = new vtcAuiTabArt;
    copy->SetNormalFont(m_normalFont);
    copy->SetSelectedFont(m_selectedFont);
    copy->SetMeasuringFont(m_measuringFont);
    return copy;
}

void vtcAuiTabArt::SetFlags(unsigned int flags)
{
    m_flags = flags;
}

void vtcAuiTabArt::SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow* WXUNUSED(wnd))
{
    m_fixedTabWidth = fixedTabWidthFor(tabCtrlSize.x, tabCount, m_flags, widthOf(m_activeCloseBmp),
                                       widthOf(m_activeWindowListBmp));
    m_tabCtrlHeight = tabCtrlSize.y;
}

void vtcAuiTabArt::SetNormalFont(const wxFont& font) { m_normalFont = font; }
void vtcAuiTabArt::SetSelectedFont(const wxFont& font) { m_selectedFont = font; }
void vtcAuiTabArt::SetMeasuringFont(const wxFont& font) { m_measuringFont = font; }

// The colours are those of the system at construction and stay so.
void vtcAuiTabArt::SetColour(const wxColour& WXUNUSED(colour)) {}
void vtcAuiTabArt::SetActiveColour(const wxColour& WXUNUSED(colour)) {}

void vtcAuiTabArt::DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect)
{
    const int width = GetBorderWidth(wnd);
    dc.SetPen(m_borderPen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxRect box = rect;
    for (int i = 0; i < width; ++i) {
        dc.DrawRectangle(box);
        box.Deflate(1);
    }
}

void vtcAuiTabArt::DrawBackground(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect)
{
    const wxColour& top = m_colours.stripTop;
    const wxColour& bottom = m_colours.stripBottom;
    const int height = bottomPlacement() ? rect.height : rect.height - 3;
    dc.GradientFillLinear(wxRect(rect.x, rect.y, rect.width + 2, height), top, bottom, wxSOUTH);

    // The band that joins the strip to the pages.
    dc.SetPen(m_borderPen);
    if (bottomPlacement()) {
        dc.SetBrush(wxBrush(bottom));
        dc.DrawRectangle(-1, 0, rect.width + 2, 4);
    } else {
        dc.SetBrush(m_baseBrush);
        dc.DrawRectangle(-1, rect.height - 4, rect.width + 2, 4);
    }
}

void vtcAuiTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                           int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent)
{
    makeGlyphs(scaleOf(wnd));
    const wxString measured = page.caption.empty() ? wxString("Xj") : page.caption;
    wxCoord selectedWidth = 0, selectedHeight = 0, normalWidth = 0, normalHeight = 0;
    dc.SetFont(m_selectedFont);
    dc.GetTextExtent(measured, &selectedWidth, &selectedHeight);
    dc.SetFont(m_normalFont);
    dc.GetTextExtent(measured, &normalWidth, &normalHeight);

    const wxSize tabSize = GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
    const int w = tabSize.x;
    const int h = m_tabCtrlHeight - 3;
    const int x = inRect.x;
    const int y = inRect.y + inRect.height - h;

    dc.SetFont(page.active ? m_selectedFont : m_normalFont);
    const int textHeight = page.active ? selectedHeight : normalHeight;

    int clipWidth = w;
    if (x + clipWidth > inRect.x + inRect.width)
        clipWidth = inRect.x + inRect.width - x;
    dc.SetClippingRegion(x, y, clipWidth + 1, h - 3);

    std::array<wxPoint, 6> outline = tabOutline(x, y, w, h, bottomPlacement());
    const int drawnTop = outline[1].y;
    const int drawnHeight = outline[0].y - outline[1].y;

    if (page.active) {
        dc.SetPen(m_basePen);
        dc.SetBrush(m_baseBrush);
        dc.DrawRectangle(x + 1, y + 1, w - 1, h - 4);
        // The theme's entry colour (white in a light theme) with its text.
        dc.SetPen(wxPen(m_colours.activeTop));
        dc.SetBrush(wxBrush(m_colours.activeTop));
        dc.DrawRectangle(x + 2, y + 1, w - 3, h - 4);
        dc.SetPen(m_basePen);
        dc.DrawPoint(x + 2, y + 1);
        dc.DrawPoint(x + w - 2, y + 1);
        dc.GradientFillLinear(wxRect(x + 2, y + h / 2 - 2, w - 2, h / 2), m_baseColour, m_colours.activeTop, wxNORTH);
    } else {
        wxRect gloss(x + 3, y + 2, w - 4, (h - 3) / 2 - 1);
        dc.GradientFillLinear(gloss, m_colours.inactiveGloss, m_baseColour, wxNORTH);
        gloss.y += gloss.height - 1;
        dc.GradientFillLinear(gloss, m_baseColour, m_baseColour, wxSOUTH);
    }

    dc.SetPen(m_borderPen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(static_cast<int>(outline.size()), outline.data(), 0, 0, wxODDEVEN_RULE);

    if (page.active) {
        // Joins the selected tab to the page area.
        if (bottomPlacement())
            dc.SetPen(wxPen(m_colours.stripBottom));
        else
            dc.SetPen(m_basePen);
        dc.DrawLine(outline[0].x + 1, outline[0].y, outline[5].x, outline[5].y);
    }

    const bool closeShown = closeButtonState != wxAUI_BUTTON_STATE_HIDDEN;
    const int closeWidth = closeShown ? widthOf(m_activeCloseBmp) : 0;

    int textX = x + 8;
    const wxBitmap bitmap = bitmapOf(page.bitmap, wnd);
    wxRect bitmapBox;
    if (bitmap.IsOk()) {
        bitmapBox = wxRect(x + 8, drawnTop + drawnHeight / 2 - bitmap.GetHeight() / 2, bitmap.GetWidth(),
                           bitmap.GetHeight());
        dc.DrawBitmap(bitmap, bitmapBox.x, bitmapBox.y, true);
        textX = x + 8 + bitmap.GetWidth() + 3;
    }

    const wxString text = shortenCaption(page.caption, w - (textX - x) - closeWidth,
                                         [&dc](const wxString& s) { return dc.GetTextExtent(s).x; });
    const int textY = drawnTop + drawnHeight / 2 - textHeight / 2 - 1;
    dc.SetTextForeground(page.active ? m_colours.activeText : m_colours.inactiveText);
    dc.DrawText(text, textX, textY);

    if (page.active && wxWindow::FindFocus() == wnd && wnd) {
        const wxRect textBox(textX, textY, selectedWidth, selectedHeight);
        const wxRect focus = tabFocusBox(textBox, !text.empty(), bitmapBox, bitmap.IsOk());
        wxRendererNative::Get().DrawFocusRect(wnd, dc, focus, 0);
    }

    if (closeShown) {
        const bool lit = closeButtonState == wxAUI_BUTTON_STATE_HOVER ||
                         closeButtonState == wxAUI_BUTTON_STATE_PRESSED;
        const wxBitmap& close = lit ? m_activeCloseBmp : m_disabledCloseBmp;
        wxRect box(x + w - closeWidth - 1, y + h / 2 - widthOf(close) / 2, closeWidth, h);
        if (closeButtonState == wxAUI_BUTTON_STATE_PRESSED)
            box.Offset(1, 1);
        dc.DrawBitmap(close, box.x, box.y, true);
        if (outButtonRect)
            *outButtonRect = box;
    }

    KeyboardMarks::get().drawNotebookTab(dc, page.window, wxRect(x, y, w + 1, h - 3));

    if (outTabRect)
        *outTabRect = wxRect(x, y, w, h);
    dc.DestroyClippingRegion();
}

void vtcAuiTabArt::DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                              int orientation, wxRect* outRect)
{
    makeGlyphs(scaleOf(wnd));
    const bool disabled = (buttonState & wxAUI_BUTTON_STATE_DISABLED) != 0;
    const wxBitmap* bitmap = nullptr;
    switch (bitmapId) {
    case wxAUI_BUTTON_CLOSE:
        bitmap = disabled ? &m_disabledCloseBmp : &m_activeCloseBmp;
        break;
    case wxAUI_BUTTON_WINDOWLIST:
        bitmap = disabled ? &m_disabledWindowListBmp : &m_activeWindowListBmp;
        break;
    case wxAUI_BUTTON_LEFT:
        bitmap = disabled ? &m_disabledLeftBmp : &m_activeLeftBmp;
        break;
    case wxAUI_BUTTON_RIGHT:
        bitmap = disabled ? &m_disabledRightBmp : &m_activeRightBmp;
        break;
    default:
        return;
    }
    if (!bitmap->IsOk())
        return;

    const wxSize glyphSize(widthOf(*bitmap), widthOf(*bitmap));
    const wxRect box = stripButtonBox(inRect, orientation, glyphSize,
                                      (buttonState & wxAUI_BUTTON_STATE_PRESSED) != 0);
    dc.DrawBitmap(*bitmap, box.x, box.y, true);
    if (bitmapId == wxAUI_BUTTON_WINDOWLIST)
        m_windowListBox = box;
    if (outRect)
        *outRect = box;
}

wxSize vtcAuiTabArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                                bool WXUNUSED(active), int closeButtonState, int* xExtent)
{
    dc.SetFont(m_measuringFont);
    wxCoord captionWidth = 0, captionHeight = 0, sampleWidth = 0, sampleHeight = 0;
    dc.GetTextExtent(caption, &captionWidth, &captionHeight);
    dc.GetTextExtent("ABCDEFXj", &sampleWidth, &sampleHeight);

    const wxBitmap bmp = bitmapOf(bitmap, wnd);
    return tabSizeFor(captionWidth, sampleHeight, closeButtonState != wxAUI_BUTTON_STATE_HIDDEN,
                      widthOf(m_activeCloseBmp), bmp.IsOk() ? bmp.GetSize() : wxDefaultSize,
                      (m_flags & wxAUI_NB_TAB_FIXED_WIDTH) != 0, m_fixedTabWidth, xExtent);
}

namespace {

// The menu shown as a popup anchored to box of wnd: above it for tabs at the
// bottom, below it for tabs at the top, towards the middle of the window. The compositor (or GTK on X11) may
// flip it when it does not fit; nothing here asks where the window or the
// pointer is on the screen, which Wayland does not tell. Returns the id of
// the chosen item, or -1.
int popUpAnchored(wxMenu& menu, wxWindow* wnd, const wxRect& box, bool above)
{
    GdkWindow* window = wnd->GTKGetDrawingWindow();
    GtkWidget* popup = menu.m_menu;
    if (!window || !popup)
        return -1;
    int chosen = -1;
    bool open = true;
    // The items' events reach the menu itself, as it has no window of its own.
    menu.Bind(wxEVT_MENU, [&chosen](wxCommandEvent& event) { chosen = event.GetId(); });
    const gulong closed =
        g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer flag) {
                             *static_cast<bool*>(flag) = false;
                         }), &open);
    gtk_menu_set_reserve_toggle_size(GTK_MENU(popup), TRUE);
    const GdkRectangle anchor{box.x, box.y, std::max(1, box.width), std::max(1, box.height)};
    // Opening towards the middle of the window: a compositor need not slide
    // a popup back onto the output (weston does not).
    const bool leftwards = box.x + box.width / 2 > wnd->GetClientSize().x / 2;
    const GdkGravity boxSide = above ? (leftwards ? GDK_GRAVITY_NORTH_EAST : GDK_GRAVITY_NORTH_WEST)
                                     : (leftwards ? GDK_GRAVITY_SOUTH_EAST : GDK_GRAVITY_SOUTH_WEST);
    const GdkGravity menuSide = above ? (leftwards ? GDK_GRAVITY_SOUTH_EAST : GDK_GRAVITY_SOUTH_WEST)
                                      : (leftwards ? GDK_GRAVITY_NORTH_EAST : GDK_GRAVITY_NORTH_WEST);
    gtk_menu_popup_at_rect(GTK_MENU(popup), window, &anchor, boxSide, menuSide, nullptr);
    if (!gtk_widget_get_visible(popup))
        open = false;
    // The item's own event comes in the same step as the menu's closing.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (open && loop)
        loop->Dispatch();
    g_signal_handler_disconnect(popup, closed);
    return chosen;
}

} // namespace

int vtcAuiTabArt::ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& pages, int activeIdx)
{
    wxMenu menu;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const wxString& caption = pages.Item(i).caption;
        menu.AppendCheckItem(1000 + static_cast<int>(i), caption.empty() ? wxString(" ") : caption);
    }
    if (activeIdx != -1)
        menu.Check(1000 + activeIdx, true);

    // At the strip's window-list button, as drawn last (the right end of the
    // strip before it ever was).
    wxRect box = m_windowListBox;
    if (box.IsEmpty()) {
        const wxRect client = wnd->GetClientRect();
        box = wxRect(client.GetRight() - 16, client.y, 16, client.height);
    }
    const int command = popUpAnchored(menu, wnd, box, bottomPlacement());
    return command >= 1000 ? command - 1000 : -1;
}

int vtcAuiTabArt::GetIndentSize() { return 5; }
int vtcAuiTabArt::GetBorderWidth(wxWindow* WXUNUSED(wnd)) { return 0; }
int vtcAuiTabArt::GetAdditionalBorderSpace(wxWindow* WXUNUSED(wnd)) { return 0; }

int vtcAuiTabArt::GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                     const wxSize& requiredBmpSize)
{
    wxClientDC dc(wnd);
    dc.SetFont(m_measuringFont);

    // A uniform bitmap size asked for by the notebook stands in for every
    // page's own bitmap.
    wxBitmapBundle measuringBitmap;
    if (requiredBmpSize.x > 0 && requiredBmpSize.y > 0)
        measuringBitmap = wxBitmapBundle(wxBitmap(requiredBmpSize));

    int maxHeight = 0;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const wxBitmapBundle& bitmap = measuringBitmap.IsOk() ? measuringBitmap : pages.Item(i).bitmap;
        int extent = 0;
        const wxSize size = GetTabSize(dc, wnd, "ABCDEFGHIj", bitmap, true, wxAUI_BUTTON_STATE_HIDDEN, &extent);
        maxHeight = std::max(maxHeight, size.y);
    }
    return maxHeight + 2;
}

} // namespace mgx
