#pragma once
// The notebook of the tabs, telling before a page is thrown away: every road
// that closes a tab (a command, its close button, a middle click) ends in
// DeletePage or DeleteAllPages. The window's own end destroys the pages
// without either.

#include <wx/aui/auibook.h>

#include <functional>

namespace mgx {

class TabNotebook : public wxAuiNotebook {
public:
    using PageGoing = std::function<void(wxWindow* page)>;

    TabNotebook(wxWindow* parent, long style, PageGoing going);

    bool DeletePage(size_t page) override;
    bool DeleteAllPages() override;

private:
    PageGoing going_;
    bool deletingAll_ = false; // each page was told already
};

} // namespace mgx
