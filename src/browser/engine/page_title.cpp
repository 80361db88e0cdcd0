/*
 * Falls back to the address when the title is empty.
 */
#include "page_title.h"

namespace mgx {

wxString pageTitle(const wxString& ownTitle, const wxString& url)
{
    return ownTitle.empty() ? url : ownTitle;
}

} // namespace mgx
