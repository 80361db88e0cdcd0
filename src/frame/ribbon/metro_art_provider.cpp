/*
 * Draws the ribbon in flat colours on top of the standard MSW-style provider. The constructor
 * takes one set of colours from the current theme; SetColourScheme copies it into the base's pens,
 * brushes and colours, so that what the base still draws matches, while the Draw methods here
 * mostly paint from the same set directly. Button sizes and label widths come from the base but
 * are kept in two maps, which SetFont empties because they depend on the font. Text is shortened
 * and centred using the font selected in the dc, so each method selects its font before measuring.
 */
#include "metro_art_provider.h"

#include "keyboard_marks.h"
#include "tab_metrics.h"
#include "theme_palette.h"

#include <wx/dc.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/settings.h>

#include <string_view>

namespace mgx {

namespace {

// The transparent pen matters: DrawRectangle outlines with the current pen, so a colour left by an
// earlier call would frame the area.
void fill(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

// DrawLine leaves out its end point, hence the + 1: for x 0 and width 100, GetRight() is 99 and
// the line runs to 100 to paint column 99.
void bottomLine(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetPen(wxPen(colour));
    dc.DrawLine(rect.x, rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
}

// Measures with whatever font the dc holds now, so the caller must select the label's font first.
wxString fitted(wxDC& dc, const wxString& text, int width)
{
    return shortenCaption(text, width, [&dc](const wxString& s) { return dc.GetTextExtent(s).x; });
}

} // namespace

// Sets the fonts and the flat colours whatever set_colour_scheme says; the flag only goes to the
// base. colours_ is filled in the initialiser list because SetColourScheme below reads it. Apart
// from Clone nothing assigns it again, so a later SetColourScheme call applies the same palette.
wxRibbonMetroArtProvider::wxRibbonMetroArtProvider(bool set_colour_scheme)
    : wxRibbonMSWArtProvider(set_colour_scheme), colours_(ribbonColours(currentThemePalette()))
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SetFont(wxRIBBON_ART_TAB_LABEL_FONT, font);
    SetFont(wxRIBBON_ART_BUTTON_BAR_LABEL_FONT, font);
    SetFont(wxRIBBON_ART_PANEL_LABEL_FONT, font);
    SetColourScheme(wxColour(255, 255, 255), wxColour(120, 174, 229), wxColour(0, 0, 0));
    m_panel_x_separation_size = 2;
}

// Compares every field. A field added to SizeKey must be added here too, or two different layouts
// would share one stored size.
bool wxRibbonMetroArtProvider::SizeKey::operator==(const SizeKey& o) const
{
    return label == o.label && kind == o.kind && size == o.size && minWidth == o.minWidth && largeW == o.largeW &&
           largeH == o.largeH && smallW == o.smallW && smallH == o.smallH;
}

// Covers the same fields as operator==, so equal keys give equal hashes, as the maps require.
// Multiplying by 31 at each step makes the order count: a 16 by 32 bitmap and a 32 by 16 one
// normally hash differently.
size_t wxRibbonMetroArtProvider::SizeKeyHash::operator()(const SizeKey& k) const
{
    size_t h = std::hash<std::wstring_view>()(std::wstring_view(k.label.wc_str(), k.label.length()));
    for (int v : {k.kind, k.size, k.minWidth, k.largeW, k.largeH, k.smallW, k.smallH})
        h = h * 31 + std::hash<int>()(v);
    return h;
}

// Any font change empties both maps, not only one of the button label font: simple, and fonts
// change rarely compared with layouts.
void wxRibbonMetroArtProvider::SetFont(int id, const wxFont& font)
{
    buttonSizes_.clear();
    textWidths_.clear();
    wxRibbonMSWArtProvider::SetFont(id, font);
}

// Asks the base once per distinct key and answers from the map afterwards. dc and wnd are not part
// of the key, so a size measured with one dc is also handed out for another.
bool wxRibbonMetroArtProvider::GetButtonBarButtonSize(wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind,
                                                      wxRibbonButtonBarButtonState size, const wxString& label,
                                                      wxCoord text_min_width, wxSize bitmap_size_large,
                                                      wxSize bitmap_size_small, wxSize* button_size,
                                                      wxRect* normal_region, wxRect* dropdown_region)
{
    // Filled in the order SizeKey declares its fields. All but the label are ints, so two swapped
    // entries would still compile and only give wrong matches.
    const SizeKey key{label,
                      kind,
                      size,
                      text_min_width,
                      bitmap_size_large.x,
                      bitmap_size_large.y,
                      bitmap_size_small.x,
                      bitmap_size_small.y};
    auto it = buttonSizes_.find(key);
    if (it == buttonSizes_.end()) {
        // Zeroed first, so that the stored sizes and regions are defined even when the base
        // reports no fit and leaves them alone.
        SizeValue value{};
        value.fits = wxRibbonMSWArtProvider::GetButtonBarButtonSize(dc, wnd, kind, size, label, text_min_width,
                                                                    bitmap_size_large, bitmap_size_small,
                                                                    &value.button, &value.normal, &value.dropdown);
        it = buttonSizes_.emplace(key, value).first;
    }
    const SizeValue& value = it->second;
    // A refusal is stored as well, so a size class the button does not support is not asked about
    // again. The caller's size and regions are then left untouched.
    if (value.fits) {
        *button_size = value.button;
        *normal_region = value.normal;
        *dropdown_region = value.dropdown;
    }
    return value.fits;
}

wxCoord wxRibbonMetroArtProvider::GetButtonBarButtonTextWidth(wxDC& dc, const wxString& label,
                                                              wxRibbonButtonKind kind,
                                                              wxRibbonButtonBarButtonState size)
{
    // The text width is asked for without a minimum width or bitmap sizes, so those fields are
    // zero. The separate map keeps these keys from meeting the button size keys.
    const SizeKey key{label, kind, size, 0, 0, 0, 0, 0};
    auto it = textWidths_.find(key);
    if (it == textWidths_.end())
        it = textWidths_.emplace(key, wxRibbonMSWArtProvider::GetButtonBarButtonTextWidth(dc, label, kind, size)).first;
    return it->second;
}

// Returns a new provider that the caller owns. CloneTo belongs to the base and knows nothing of
// colours_, so that is copied here; the copy then has the original's palette even if the theme has
// changed since. The size maps are not copied and fill again on use.
wxRibbonArtProvider* wxRibbonMetroArtProvider::Clone() const
{
    auto* copy = new wxRibbonMetroArtProvider(false);
    copy->colours_ = colours_;
    CloneTo(copy);
    return copy;
}

void wxRibbonMetroArtProvider::SetColourScheme(const wxColour& primary, const wxColour& secondary,
                                               const wxColour& tertiary)
{
    // The base derives what this look leaves alone (galleries, scroll,
    // toggle and help buttons); the surfaces are then made flat.
    wxRibbonMSWArtProvider::SetColourScheme(primary, secondary, tertiary);

    // Each text goes with the surfaces it is drawn on: the light palette's
    // fixed pairs, or the dark theme's own.
    const RibbonColours& c = colours_;
    // The three scheme colours have done their work in the base call; everything assigned from
    // here on comes from colours_ alone. It must follow that call, which would otherwise overwrite
    // it.
    const wxColour& tabAreaColour = c.tabArea;
    const wxColour& pageColour = c.page;
    const wxColour& pageLineColour = c.pageLine;
    const wxColour& hoveredTabColour = c.hoveredTab;
    const wxColour& panelLineColour = c.panelLine;
    const wxColour& hoverFillColour = c.hoverFill;
    const wxColour& hoverBorderColour = c.hoverBorder;
    const wxColour& pressedFillColour = c.pressedFill;
    const wxColour& pressedBorderColour = c.pressedBorder;
    const wxColour& text = c.buttonLabel;
    m_tab_label_colour = c.tabLabel;
    m_tab_hover_label_colour = c.tabLabel;
    m_tab_active_label_colour = c.activeTabLabel;
    m_button_bar_label_colour = c.buttonLabel;
    m_button_bar_label_disabled_colour = c.disabledButtonLabel;
    m_panel_label_colour = c.panelLabel;
    m_panel_hover_label_colour = c.panelLabel;
    m_panel_minimised_label_colour = c.minimisedLabel;

    // The base paints many surfaces as gradients in an upper and a lower part. Giving all the
    // colours of a surface the same value makes it one solid fill; changing only one of them
    // brings a gradient back.
    m_tab_ctrl_background_brush = wxBrush(tabAreaColour);
    m_tab_border_pen = wxPen(pageLineColour);
    m_tab_separator_colour = pageLineColour;
    m_tab_separator_gradient_colour = pageLineColour;
    // Same colour as the page, so that the active tab and the page look like one surface.
    m_tab_active_background_colour = pageColour;
    m_tab_active_background_gradient_colour = pageColour;
    m_tab_hover_background_colour = hoveredTabColour;
    m_tab_hover_background_gradient_colour = hoveredTabColour;
    m_tab_hover_background_top_colour = hoveredTabColour;
    m_tab_hover_background_top_gradient_colour = hoveredTabColour;

    m_page_border_pen = wxPen(pageLineColour);
    m_page_background_colour = pageColour;
    m_page_background_gradient_colour = pageColour;
    m_page_background_top_colour = pageColour;
    m_page_background_top_gradient_colour = pageColour;
    m_page_hover_background_colour = pageColour;
    m_page_hover_background_gradient_colour = pageColour;
    m_page_hover_background_top_colour = pageColour;
    m_page_hover_background_top_gradient_colour = pageColour;

    // Normal, hovered and minimised borders are the same on purpose of the flat look: a panel's
    // frame does not change under the mouse, only its button does.
    m_panel_border_pen = wxPen(panelLineColour);
    m_panel_border_gradient_pen = wxPen(panelLineColour);
    m_panel_hover_border_pen = wxPen(panelLineColour);
    m_panel_hover_border_gradient_pen = wxPen(panelLineColour);
    m_panel_minimised_border_pen = wxPen(panelLineColour);
    m_panel_minimised_border_gradient_pen = wxPen(panelLineColour);
    m_panel_active_background_colour = pageColour;
    m_panel_active_background_gradient_colour = pageColour;
    m_panel_active_background_top_colour = pageColour;
    m_panel_active_background_top_gradient_colour = pageColour;
    m_panel_label_background_brush = wxBrush(pageColour);
    m_panel_hover_label_background_brush = wxBrush(pageColour);
    m_panel_hover_button_background_brush = wxBrush(hoverFillColour);
    m_panel_hover_button_border_pen = wxPen(hoverBorderColour);

    m_button_bar_hover_border_pen = wxPen(hoverBorderColour);
    m_button_bar_hover_background_colour = hoverFillColour;
    m_button_bar_hover_background_gradient_colour = hoverFillColour;
    m_button_bar_hover_background_top_colour = hoverFillColour;
    m_button_bar_hover_background_top_gradient_colour = hoverFillColour;
    m_button_bar_active_border_pen = wxPen(pressedBorderColour);
    m_button_bar_active_background_colour = pressedFillColour;
    m_button_bar_active_background_gradient_colour = pressedFillColour;
    m_button_bar_active_background_top_colour = pressedFillColour;
    m_button_bar_active_background_top_gradient_colour = pressedFillColour;

    m_toolbar_border_pen = wxPen(pageLineColour);
    m_tool_face_colour = text;
    m_tool_background_colour = hoveredTabColour;
    m_tool_background_gradient_colour = hoveredTabColour;
    m_tool_background_top_colour = hoveredTabColour;
    m_tool_background_top_gradient_colour = hoveredTabColour;
    m_tool_hover_background_colour = hoverFillColour;
    m_tool_hover_background_gradient_colour = hoverFillColour;
    m_tool_hover_background_top_colour = hoverFillColour;
    m_tool_hover_background_top_gradient_colour = hoverFillColour;
    m_tool_active_background_colour = pressedFillColour;
    m_tool_active_background_gradient_colour = pressedFillColour;
    m_tool_active_background_top_colour = pressedFillColour;
    m_tool_active_background_top_gradient_colour = pressedFillColour;
}

// Pressed takes precedence over hovered. The border is drawn inside rect, so callers need not
// leave room for it.
void wxRibbonMetroArtProvider::drawHighlight(wxDC& dc, const wxRect& rect, bool pressed)
{
    dc.SetPen(wxPen(pressed ? colours_.pressedBorder : colours_.hoverBorder));
    dc.SetBrush(wxBrush(pressed ? colours_.pressedFill : colours_.hoverFill));
    dc.DrawRectangle(rect);
}

void wxRibbonMetroArtProvider::drawExtensionGlyph(wxDC& dc, const wxRect& area)
{
    // A small corner with an arrow into it, as ribbon panels show.
    dc.SetPen(wxPen(m_panel_label_colour));
    // For an area at 0,0 the glyph spans 3 to 9, as line ends are not painted. The corner covers
    // columns and rows 3 to 6, the diagonal runs from 5,5 to 9,9, and the two strokes of the arrow
    // head meet it there. It fits the 14 pixel square that DrawPanelBackground passes.
    const int left = area.x + 3, top = area.y + 3, right = area.x + 10, bottom = area.y + 10;
    dc.DrawLine(left, top, right - 3, top);
    dc.DrawLine(left, top, left, bottom - 3);
    dc.DrawLine(left + 2, top + 2, right, bottom);
    dc.DrawLine(right - 1, bottom - 4, right - 1, bottom);
    dc.DrawLine(right - 4, bottom - 1, right, bottom - 1);
}

// The line goes on after the fill, which covers its row too. DrawTab later paints over it where a
// tab is active.
void wxRibbonMetroArtProvider::DrawTabCtrlBackground(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect)
{
    fill(dc, rect, colours_.tabArea);
    bottomLine(dc, rect, colours_.pageLine);
}

// Paints the tab's surface and outline if it is active or hovered, then icon and label centred as
// one block, and the keyboard mark last so that nothing covers it. Other tabs show the tab area
// behind them.
void wxRibbonMetroArtProvider::DrawTab(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRibbonPageTabInfo& tab)
{
    const wxRect& r = tab.rect;
    if (r.height <= 0 || r.width <= 0)
        return;

    if (tab.active || tab.hovered) {
        // Reaches one row below the tab so that the active tab covers the
        // tab area's bottom line and opens into the page.
        fill(dc, wxRect(r.x, r.y, r.width, r.height + 1), tab.active ? colours_.page : colours_.hoveredTab);
        dc.SetPen(wxPen(colours_.pageLine));
        // Left, top and right side in one path: each line starts at the corner the one before
        // leaves unpainted.
        dc.DrawLine(r.x, r.GetBottom() + 1, r.x, r.y);
        dc.DrawLine(r.x, r.y, r.GetRight(), r.y);
        dc.DrawLine(r.GetRight(), r.y, r.GetRight(), r.GetBottom() + 1);
        // A hovered tab is closed at the bottom, so that it does not seem joined to the page as
        // the active one does.
        if (!tab.active)
            dc.DrawLine(r.x, r.GetBottom(), r.GetRight() + 1, r.GetBottom());
    }

    const bool showIcons = (m_flags & wxRIBBON_BAR_SHOW_PAGE_ICONS) != 0;
    const bool showLabels = (m_flags & wxRIBBON_BAR_SHOW_PAGE_LABELS) != 0;
    const wxBitmap& icon = tab.page->GetIcon();
    const int iconWidth = showIcons && icon.IsOk() ? icon.GetScaledWidth() : 0;

    dc.SetFont(m_tab_label_font);
    wxString label = showLabels ? tab.page->GetLabel() : wxString();
    const int gap = iconWidth > 0 && !label.empty() ? 4 : 0;
    // Keeps 4 pixels free at each side. A tab 100 wide with a 16 pixel icon and the gap of 4
    // leaves 72 for the label; a label of 60 makes a block of 80, which starts 10 pixels in.
    label = fitted(dc, label, r.width - 8 - iconWidth - gap);
    // Dots alone tell the user nothing, so a tab too narrow for any letter shows no text.
    if (label == "...")
        label.clear();
    const wxSize textSize = label.empty() ? wxSize(0, 0) : dc.GetTextExtent(label);

    int x = r.x + (r.width - (iconWidth + gap + textSize.x)) / 2;
    if (iconWidth > 0) {
        dc.DrawBitmap(icon, x, r.y + (r.height - icon.GetScaledHeight()) / 2, true);
        x += iconWidth + gap;
    }
    if (!label.empty()) {
        // Hovered tabs use the plain label colour, which SetColourScheme also gives to the hover
        // label.
        dc.SetTextForeground(tab.active ? m_tab_active_label_colour : m_tab_label_colour);
        dc.DrawText(label, x, r.y + (r.height - textSize.y) / 2);
    }
    KeyboardMarks::get().drawPageTab(dc, tab.page, r);
}

void wxRibbonMetroArtProvider::DrawPageBackground(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect)
{
    fill(dc, rect, colours_.page);
    bottomLine(dc, rect, colours_.pageLine);
}

// Paints the page colour, a divider at the right edge, the label centred below the client area
// and, if the panel has one, the corner button.
void wxRibbonMetroArtProvider::DrawPanelBackground(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect)
{
    // No fill of its own: the page colour goes on under the panel.
    fill(dc, rect, colours_.page);
    dc.SetPen(wxPen(colours_.panelLine));
    // Stops short of both ends: for y 0 and height 80 it covers rows 2 to 77, leaving two rows
    // free above and below.
    dc.DrawLine(rect.GetRight(), rect.y + 2, rect.GetRight(), rect.GetBottom() - 1);

    // The label strip is what the standard layout leaves below the client area.
    wxPoint offset;
    const wxSize client = GetPanelClientSize(dc, wnd, rect.GetSize(), &offset);
    const wxRect strip(rect.x, rect.y + offset.y + client.y, rect.width, rect.GetBottom() - (offset.y + client.y));

    const bool ext = wnd->HasExtButton();
    wxRect extArea;
    if (ext)
        extArea = GetPanelExtButtonArea(dc, wnd, rect);

    dc.SetFont(m_panel_label_font);
    // The label is centred, so room for the button is kept on both sides although it stands on
    // one: an area 13 wide reserves 30 pixels.
    const int reserved = ext ? 2 * (extArea.width + 2) : 0;
    const wxString label = fitted(dc, wnd->GetLabel(), rect.width - 6 - reserved);
    const wxSize textSize = dc.GetTextExtent(label);
    dc.SetTextForeground(m_panel_label_colour);
    dc.DrawText(label, rect.x + (rect.width - textSize.x) / 2, strip.y + (strip.height - textSize.y) / 2);

    if (ext) {
        // A fixed square at the area's top left corner, so that highlight and glyph keep their
        // proportions whatever size the base reports.
        const wxRect square(extArea.x, extArea.y, 14, 14);
        if (wnd->IsExtButtonHovered())
            drawHighlight(dc, square, false);
        drawExtensionGlyph(dc, square);
        KeyboardMarks::get().drawPanelCorner(dc, wnd, wxRect(square).Inflate(2));
    }
}

// Stacks icon, label and arrow from the top down. While its panel is expanded the button looks
// pressed, otherwise hovering gives the lighter highlight.
void wxRibbonMetroArtProvider::DrawMinimisedPanel(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect,
                                                  wxBitmap& bitmap)
{
    fill(dc, rect, colours_.page);
    // The highlight keeps clear of the divider: for x 0 and width 50 it covers columns 1 to 47,
    // column 48 stays free and the divider is in 49.
    if (wnd->IsHovered() || wnd->GetExpandedPanel() != nullptr)
        drawHighlight(dc, wxRect(rect.x + 1, rect.y + 1, rect.width - 3, rect.height - 2),
                      wnd->GetExpandedPanel() != nullptr);
    dc.SetPen(wxPen(colours_.panelLine));
    dc.DrawLine(rect.GetRight(), rect.y + 2, rect.GetRight(), rect.GetBottom() - 1);

    // y is the top of the next item. With an icon 32 high the label starts at 46, and with text 15
    // high the arrow is placed at 67; without an icon the label moves up to 8.
    int y = rect.y + 8;
    if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, rect.x + (rect.width - bitmap.GetScaledWidth()) / 2, y, true);
        y += bitmap.GetScaledHeight() + 6;
    }
    dc.SetFont(m_panel_label_font);
    const wxString label = fitted(dc, wnd->GetLabel(), rect.width - 6);
    const wxSize textSize = dc.GetTextExtent(label);
    dc.SetTextForeground(m_panel_minimised_label_colour);
    dc.DrawText(label, rect.x + (rect.width - textSize.x) / 2, y);
    y += textSize.y + 4;
    DrawDropdownArrow(dc, rect.x + rect.width / 2, y + 2, m_panel_minimised_label_colour);
}

void wxRibbonMetroArtProvider::DrawButtonBarBackground(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect)
{
    fill(dc, rect, colours_.page);
}

// Draws highlight, then label and bitmap through the base, then the keyboard mark on top. Font and
// text colour must be set before the base call, which draws with what the dc holds.
void wxRibbonMetroArtProvider::DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect,
                                                   wxRibbonButtonKind kind, long state, const wxString& label,
                                                   const wxBitmap& bitmap_large, const wxBitmap& bitmap_small)
{
    const bool disabled = (state & wxRIBBON_BUTTONBAR_BUTTON_DISABLED) != 0;
    // The masks cover both the normal and the dropdown part, so touching either half of a split
    // button highlights the whole of it. A toggled button looks pressed until it is switched off.
    const bool pressed = (state & (wxRIBBON_BUTTONBAR_BUTTON_ACTIVE_MASK | wxRIBBON_BUTTONBAR_BUTTON_TOGGLED)) != 0;
    const bool hovered = (state & wxRIBBON_BUTTONBAR_BUTTON_HOVER_MASK) != 0;
    // A disabled button shows no highlight, even if it is toggled on.
    if (!disabled && (pressed || hovered))
        drawHighlight(dc, rect, pressed);
    dc.SetFont(m_button_bar_label_font);
    // The label in the colour that goes with the page behind it: the base
    // would take the window's, which is the theme's.
    dc.SetTextForeground(disabled ? m_button_bar_label_disabled_colour : m_button_bar_label_colour);
    DrawButtonBarButtonForeground(dc, rect, kind, state, label, bitmap_large, bitmap_small);
    KeyboardMarks::get().drawButton(dc, wnd, rect);
}

void wxRibbonMetroArtProvider::DrawToolBarBackground(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect)
{
    fill(dc, rect, colours_.page);
}

// Frames the group and gives it the hovered tab's colour, so its tools stand out from the page;
// DrawTool paints over this and adds a fill only for a highlight.
void wxRibbonMetroArtProvider::DrawToolGroupBackground(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect)
{
    dc.SetPen(wxPen(colours_.pageLine));
    dc.SetBrush(wxBrush(colours_.hoveredTab));
    dc.DrawRectangle(rect);
}

void wxRibbonMetroArtProvider::DrawTool(wxDC& dc, wxWindow* WXUNUSED(wnd), const wxRect& rect,
                                        const wxBitmap& bitmap, wxRibbonButtonKind kind, long state)
{
    const bool disabled = (state & wxRIBBON_TOOLBAR_TOOL_DISABLED) != 0;
    const bool pressed = (state & (wxRIBBON_TOOLBAR_TOOL_ACTIVE_MASK | wxRIBBON_TOOLBAR_TOOL_TOGGLED)) != 0;
    const bool hovered = (state & wxRIBBON_TOOLBAR_TOOL_HOVER_MASK) != 0;
    if (!disabled && (pressed || hovered))
        drawHighlight(dc, rect, pressed);

    // Every kind except normal and toggle has a menu to open and gets an arrow.
    const bool arrow = kind != wxRIBBON_BUTTON_NORMAL && kind != wxRIBBON_BUTTON_TOGGLE;
    // The arrow takes the last 8 columns and the bitmap is centred in the rest. With a width of 30
    // the face is 22, a 16 pixel bitmap starts at 3 and the arrow is placed at 26, the middle of
    // its strip.
    const int face = arrow ? rect.width - 8 : rect.width;
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, rect.x + (face - bitmap.GetScaledWidth()) / 2,
                      rect.y + (rect.height - bitmap.GetScaledHeight()) / 2, true);
    if (arrow)
        DrawDropdownArrow(dc, rect.x + face + 4, rect.y + rect.height / 2, m_tool_face_colour);
}

} // namespace mgx
