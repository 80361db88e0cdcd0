#include "page_dialog_title.h"

namespace mgx {

wxString pageDialogTitle(const wxString& applicationName, const OriginRules& rules, const wxString& pageUrl)
{
    // An address without an origin of its own (about:blank, data:) names no
    // site: the name alone.
    const wxString host = rules.isServer(pageUrl) ? wxString() : originOf(pageUrl).host;
    if (host.empty())
        return applicationName;
    if (applicationName.empty())
        return host;
    return applicationName + L" \u2013 " + host;
}

} // namespace mgx
