#include "tab_caption.h"

namespace mgx {

wxString tabCaption(const wxString& title, const wxString& appName)
{
    return title.Contains("/") ? appName : title;
}

} // namespace mgx
