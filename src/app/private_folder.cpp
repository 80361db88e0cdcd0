#include "private_folder.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace mgx {

bool makePrivateFolder(const wxString& path)
{
    if (path.empty())
        return false;
    const wxCharBuffer name = path.utf8_str();
    struct stat info {};
    if (::stat(name, &info) != 0) {
        wxLogNull quiet; // the caller says what a missing folder means
        wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL);
        if (::stat(name, &info) != 0)
            return false;
    }
    if (!S_ISDIR(info.st_mode))
        return false;
    // One made by an older version, or by hand, may be open to all.
    if ((info.st_mode & 07777) == 0700)
        return true;
    return ::chmod(name, 0700) == 0;
}

} // namespace mgx
