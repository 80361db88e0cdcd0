#pragma once
// The ribbon's flat look: solid fills and one-pixel lines on light greys
// (on a dark theme, on its own dark colours), blue only where the mouse is. Sizes and everything not drawn here are the
// standard MSW-style provider's, except a wider gap between panels.

#include "theme_colours.h"

#include <wx/ribbon/art.h>

#include <unordered_map>

namespace mgx {

class wxRibbonMetroArtProvider : public wxRibbonMSWArtProvider {
public:
    explicit wxRibbonMetroArtProvider(bool set_colour_scheme = true);

    wxRibbonArtProvider* Clone() const override;

    // Keeps the three scheme colours and derives every surface from them and
    // from a fixed light palette.
    void SetColourScheme(const wxColour& primary, const wxColour& secondary, const wxColour& tertiary) override;

    void DrawTabCtrlBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxRibbonPageTabInfo& tab) override;
    void DrawPageBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawPanelBackground(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect) override;
    void DrawMinimisedPanel(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect, wxBitmap& bitmap) override;
    void DrawButtonBarBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind kind, long state,
                             const wxString& label, const wxBitmap& bitmap_large,
                             const wxBitmap& bitmap_small) override;
    void DrawToolBarBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;

    // Button sizes are measured once per label and layout: a button bar asks
    // again for every button at every layout, and measuring text was most of
    // the time a large ribbon took to build. A new font forgets them.
    void SetFont(int id, const wxFont& font) override;
    bool GetButtonBarButtonSize(wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind, wxRibbonButtonBarButtonState size,
                                const wxString& label, wxCoord text_min_width, wxSize bitmap_size_large,
                                wxSize bitmap_size_small, wxSize* button_size, wxRect* normal_region,
                                wxRect* dropdown_region) override;
    wxCoord GetButtonBarButtonTextWidth(wxDC& dc, const wxString& label, wxRibbonButtonKind kind,
                                        wxRibbonButtonBarButtonState size) override;
    void DrawToolGroupBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawTool(wxDC& dc, wxWindow* wnd, const wxRect& rect, const wxBitmap& bitmap, wxRibbonButtonKind kind,
                  long state) override;

private:
    RibbonColours colours_;

    struct SizeKey {
        wxString label;
        int kind, size, minWidth, largeW, largeH, smallW, smallH;
        bool operator==(const SizeKey& o) const;
    };
    struct SizeKeyHash {
        size_t operator()(const SizeKey& k) const;
    };
    struct SizeValue {
        bool fits;
        wxSize button;
        wxRect normal, dropdown;
    };
    std::unordered_map<SizeKey, SizeValue, SizeKeyHash> buttonSizes_;
    std::unordered_map<SizeKey, wxCoord, SizeKeyHash> textWidths_;

    // A filled box with a one-pixel border in the hover or pressed colours.
    void drawHighlight(wxDC& dc, const wxRect& rect, bool pressed);
    void drawExtensionGlyph(wxDC& dc, const wxRect& area);
};

} // namespace mgx
