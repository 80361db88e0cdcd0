#include "folder_removal.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace mgx {

namespace {

const int openFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void logFailure(const std::string& path, int error)
{
    wxLogDebug("%s", wxString::FromUTF8(path + ": " + std::strerror(error)));
}

bool removeEntry(int parent, const std::string& name, const std::string& path);

// Empties the folder open as folder; takes the descriptor over.
bool removeContents(int folder, const std::string& path)
{
    DIR* listing = fdopendir(folder);
    if (!listing) {
        logFailure(path, errno);
        close(folder);
        return false;
    }
    bool removed = true;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        removed = removeEntry(dirfd(listing), name, path + "/" + name) && removed;
    }
    closedir(listing);
    return removed;
}

// Removes parent/name: files and symbolic links are unlinked, folders emptied
// first. Opening with O_NOFOLLOW keeps a link from being entered even when it
// was swapped in after the unlink attempt.
bool removeEntry(int parent, const std::string& name, const std::string& path)
{
    if (unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM) {
        logFailure(path, errno);
        return false;
    }
    const int folder = openat(parent, name.c_str(), openFolderFlags);
    if (folder < 0) {
        logFailure(path, errno);
        return false;
    }
    bool removed = removeContents(folder, path);
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
        logFailure(path, errno);
        removed = false;
    }
    return removed;
}

} // namespace

bool removeFolderBelow(const wxString& root, const wxString& relative)
{
    const std::string rootPath = root.utf8_string();
    if (rootPath.empty() || rootPath[0] != '/') {
        // Without a known installation folder there is nothing that is ours.
        wxLogDebug("%s", wxString::FromUTF8("Not an installation folder: \"" + rootPath + "\""));
        return false;
    }
    std::vector<std::string> parts;
    for (const wxString& part : wxStringTokenize(relative, "/", wxTOKEN_STRTOK)) {
        if (part == "..") {
            wxLogDebug("%s", "Not below the installation folder: " + relative);
            return false;
        }
        if (part != ".")
            parts.push_back(part.utf8_string());
    }
    if (parts.empty())
        return false;

    int folder = open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno == ENOENT)
            return true;
        logFailure(rootPath, errno);
        return false;
    }
    std::string path = rootPath;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& name = parts[i];
        path += "/" + name;
        const int next = openat(folder, name.c_str(), openFolderFlags);
        const int error = errno;
        close(folder);
        if (next < 0) {
            if (error == ENOENT)
                return true;
            logFailure(path, error);
            return false;
        }
        folder = next;
    }
    const std::string& name = parts.back();
    const bool removed = removeEntry(folder, name, path + "/" + name);
    close(folder);
    return removed;
}

} // namespace mgx
