#pragma once
// What the keyboard shows over the toolkit's drawn controls, which draw
// themselves through art providers: the focus ring around the ribbon button,
// panel corner, ribbon page tab or notebook tab that holds the keyboard, and
// the key tips' letters. The art providers call the draw functions below as
// they draw each part; the keyboard code says what is marked.

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class wxDC;
class wxRibbonPanel;
class wxWindow;

namespace mgx {

// A part of a drawn control: a ribbon button (its bar and id), a panel's
// corner (the panel and its id), a ribbon page's tab (the page, id 0), a
// notebook tab (its page's window, id 0).
struct MarkedPart {
    const wxWindow* window = nullptr;
    int id = 0;
    bool operator<(const MarkedPart& other) const
    {
        return std::make_pair(window, id) < std::make_pair(other.window, other.id);
    }
    bool operator==(const MarkedPart& other) const { return window == other.window && id == other.id; }
};

class KeyboardMarks {
public:
    static KeyboardMarks& get();

    // The part holding the keyboard; an empty part for none. Repaints the
    // window that draws it (drawer; the part's window when null) and the one
    // that drew the part before.
    void setFocus(const MarkedPart& part, wxWindow* drawer = nullptr);
    const MarkedPart& focus() const { return focus_; }
    // Told of every change of the focused part (for the screen readers).
    void onFocusChanged(std::function<void(const MarkedPart&)> listener) { listener_ = std::move(listener); }
    // Told when tips are shown (with what they show in words) and when they
    // are hidden (with nothing), for the screen readers.
    void onTipsChanged(std::function<void(const wxString&)> listener) { tipsListener_ = std::move(listener); }

    // The key tips shown, by part; none shown when empty. Repaints them.
    // said: what they show in words, for the screen readers.
    void setTips(std::map<MarkedPart, wxString> tips, const wxString& said = wxString());
    const std::map<MarkedPart, wxString>& tips() const { return tips_; }

    // Drawing, called by the art providers with the rectangle of the part.
    void drawButton(wxDC& dc, const wxWindow* bar, const wxRect& rect) const;
    void drawPanelCorner(wxDC& dc, const wxRibbonPanel* panel, const wxRect& corner) const;
    void drawPageTab(wxDC& dc, const wxWindow* page, const wxRect& rect) const;
    void drawNotebookTab(wxDC& dc, const wxWindow* pageWindow, const wxRect& rect) const;

private:
    enum class TipPlace { Picture, Start, Centre };
    void draw(wxDC& dc, const MarkedPart& part, const wxRect& rect, TipPlace place) const;

    // Parts are compared by their windows' addresses only; the windows are
    // repainted through weak references, so a window gone is never touched.
    MarkedPart focus_;
    wxWeakRef<wxWindow> focusDrawer_;
    std::map<MarkedPart, wxString> tips_;
    std::vector<wxWeakRef<wxWindow>> tipDrawers_;
    std::function<void(const MarkedPart&)> listener_;
    std::function<void(const wxString&)> tipsListener_;
};

} // namespace mgx
