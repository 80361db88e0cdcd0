#pragma once
// The find bar of the main window at work: below the notebook, searching the
// page of the selected tab, and following the selection and the loads.

#include <functional>

class wxObject;
class wxSizer;
class wxString;
class wxWindow;

namespace mgx {

class FindBar;
class Tabs;

class PageFind {
public:
    // The bar is made in panel, at the end of sizer, when first shown;
    // closed runs when the user has closed it.
    PageFind(wxWindow* panel, wxSizer* sizer, const Tabs& tabs, std::function<void()> closed);
    PageFind(const PageFind&) = delete;
    PageFind& operator=(const PageFind&) = delete;

    // "FIND" shows it, Escape or its close button hides it.
    void show();
    void close();
    // Null until first shown.
    FindBar* bar() const { return bar_; }
    bool shown() const;

    // F3 and Shift+F3: the next or previous match, the bar opened first if
    // need be.
    void findAgain(bool forward);
    // A page's count of matches (view: the page that counted).
    void showResult(const wxObject* view, int matches);
    // An open bar searches the newly selected page, not the old one.
    void selectionChanged(int oldSelection);
    // An open bar searches a page of the selected tab again once loaded.
    void pageLoaded(const wxObject* view);

private:
    void find(const wxString& text, bool forward);

    wxWindow* panel_;
    wxSizer* sizer_;
    const Tabs& tabs_;
    std::function<void()> closed_;
    FindBar* bar_ = nullptr;
};

} // namespace mgx
