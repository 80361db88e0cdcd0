/*
 * Reduces the suggested name to its last component and decides by its ending between a silent save
 * and asking the user.
 */
#include "download_target.h"

namespace mgx {

wxString safeFileName(const wxString& suggested)
{
    // A server on Windows may use either separator.
    const size_t slash = suggested.find_last_of("/\\");
    // "C:\tmp\menu.xml" becomes "menu.xml"; a name that ends in a separator becomes empty.
    const wxString name = slash == wxString::npos ? suggested : suggested.Mid(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return wxString();
    return name;
}

DownloadTarget downloadTarget(const wxString& installDir, const wxString& suggested)
{
    DownloadTarget target;
    target.proposedName = safeFileName(suggested);
    // The comparison is case-sensitive: "menu.XML" goes to the save dialog.
    if (!suggested.EndsWith(".xml")) {
        target.askUser = true;
        return target;
    }
    if (target.proposedName.empty()) {
        target.refused = true;
        return target;
    }
    target.path = installDir + "/instances/" + target.proposedName;
    return target;
}

} // namespace mgx
