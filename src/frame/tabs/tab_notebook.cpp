#include "tab_notebook.h"

namespace mgx {

TabNotebook::TabNotebook(wxWindow* parent, long style, PageGoing going)
    : wxAuiNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style), going_(std::move(going))
{
    // Its docking manager paints what the tab strip and the page leave (its
    // erase draws nothing): an erase would only make a drawing context, with
    // the theme's lookups, on each of the page's redraws under it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

bool TabNotebook::DeletePage(size_t page)
{
    if (!deletingAll_ && going_ && page < GetPageCount())
        going_(GetPage(page));
    return wxAuiNotebook::DeletePage(page);
}

bool TabNotebook::DeleteAllPages()
{
    if (going_)
        for (size_t i = 0; i < GetPageCount(); ++i)
            going_(GetPage(i));
    deletingAll_ = true;
    const bool deleted = wxAuiNotebook::DeleteAllPages();
    deletingAll_ = false;
    return deleted;
}

} // namespace mgx
