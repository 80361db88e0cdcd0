#pragma once
// The look of the notebook's tab strip: the classic glossy AUI tab on the
// system's 3D face colour, tabs above or below the pages, button glyphs in
// sky blue (enabled) or light blue (disabled). Captions and the tabs under
// them take the theme's colours together. Colours are fixed when the art is
// made; SetColour and SetActiveColour change nothing.

#include "theme_colours.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

namespace mgx {

class vtcAuiTabArt : public wxAuiTabArt {
public:
    vtcAuiTabArt();
    ~vtcAuiTabArt() override;

    wxAuiTabArt* Clone() override;
    void SetFlags(unsigned int flags) override;
    void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow* wnd = nullptr) override;

    void SetNormalFont(const wxFont& font) override;
    void SetSelectedFont(const wxFont& font) override;
    void SetMeasuringFont(const wxFont& font) override;
    void SetColour(const wxColour& colour) override;
    void SetActiveColour(const wxColour& colour) override;

    void DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override;
    void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                    int orientation, wxRect* outRect) override;
    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                      bool active, int closeButtonState, int* xExtent) override;
    int ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& items, int activeIdx) override;
    int GetIndentSize() override;
    int GetBorderWidth(wxWindow* wnd) override;
    int GetAdditionalBorderSpace(wxWindow* wnd) override;
    int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                           const wxSize& requiredBmpSize) override;

    // What the notebook has set, for inspection.
    unsigned int GetFlags() const { return m_flags; }
    int GetFixedTabWidth() const { return m_fixedTabWidth; }
    int GetTabCtrlHeight() const { return m_tabCtrlHeight; }
    const wxColour& GetBaseColour() const { return m_baseColour; }
    const wxFont& GetNormalFont() const { return m_normalFont; }
    const wxFont& GetSelectedFont() const { return m_selectedFont; }
    const wxFont& GetMeasuringFont() const { return m_measuringFont; }

private:
    bool bottomPlacement() const { return (m_flags & wxAUI_NB_BOTTOM) != 0; }
    // The glyphs drawn for the window's scale, when it is not theirs yet.
    void makeGlyphs(double scale);

    wxFont m_normalFont;
    wxFont m_selectedFont;
    wxFont m_measuringFont;
    TabArtColours m_colours;
    wxColour m_baseColour;
    wxPen m_basePen;
    wxPen m_borderPen;
    wxBrush m_baseBrush;
    wxBitmap m_activeCloseBmp;
    wxBitmap m_disabledCloseBmp;
    wxBitmap m_activeLeftBmp;
    wxBitmap m_disabledLeftBmp;
    wxBitmap m_activeRightBmp;
    wxBitmap m_disabledRightBmp;
    wxBitmap m_activeWindowListBmp;
    wxBitmap m_disabledWindowListBmp;
    double m_glyphScale = 0;
    wxRect m_windowListBox; // where the window-list menu is anchored
    int m_fixedTabWidth = 100;
    int m_tabCtrlHeight = 0;
    unsigned int m_flags = 0;
};

} // namespace mgx
