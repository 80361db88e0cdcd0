#include "folder_removal.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace mgx {

namespace {

const int openFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The first failure is the one the user is told about; every one goes to the
// debug log.
class Failures {
public:
    bool fail(const std::string& path, int error)
    {
        wxLogDebug("%s", wxString::FromUTF8(path + ": " + std::strerror(error)));
        if (result_.removed) {
            result_.removed = false;
            result_.failedPath = wxString::FromUTF8(path);
            result_.reason = wxString::FromUTF8(std::strerror(error));
        }
        return false;
    }
    RemovalResult result() const { return result_; }

private:
    RemovalResult result_;
};

bool removeEntry(int parent, const std::string& name, const std::string& path, Failures& failures);

// Empties the folder open as folder; takes the descriptor over.
bool removeContents(int folder, const std::string& path, Failures& failures)
{
    DIR* listing = fdopendir(folder);
    if (!listing) {
        const int error = errno;
        close(folder);
        return failures.fail(path, error);
    }
    bool removed = true;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        removed = removeEntry(dirfd(listing), name, path + "/" + name, failures) && removed;
    }
    closedir(listing);
    return removed;
}

// Removes parent/name: files and symbolic links are unlinked, folders emptied
// first. Opening with O_NOFOLLOW keeps a link from being entered even when it
// was swapped in after the unlink attempt.
bool removeEntry(int parent, const std::string& name, const std::string& path, Failures& failures)
{
    if (unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT)
        return true;
    const int unlinkError = errno;
    if (unlinkError != EISDIR && unlinkError != EPERM)
        return failures.fail(path, unlinkError);
    const int folder = openat(parent, name.c_str(), openFolderFlags);
    if (folder < 0) // EPERM was about the file itself, not a folder
        return failures.fail(path, errno == ENOTDIR || errno == ELOOP ? unlinkError : errno);
    bool removed = removeContents(folder, path, failures);
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        removed = failures.fail(path, errno);
    return removed;
}

} // namespace

RemovalResult removeFolderBelow(const wxString& root, const wxString& relative)
{
    Failures failures;
    const std::string rootPath = root.utf8_string();
    if (rootPath.empty() || rootPath[0] != '/') {
        // Without a known installation folder there is nothing that is ours.
        wxLogDebug("%s", wxString::FromUTF8("Not an installation folder: \"" + rootPath + "\""));
        failures.fail(rootPath, ENOENT);
        return failures.result();
    }
    std::vector<std::string> parts;
    for (const wxString& part : wxStringTokenize(relative, "/", wxTOKEN_STRTOK)) {
        if (part == "..") {
            wxLogDebug("%s", "Not below the installation folder: " + relative);
            failures.fail(rootPath + "/" + relative.utf8_string(), EINVAL);
            return failures.result();
        }
        if (part != ".")
            parts.push_back(part.utf8_string());
    }
    if (parts.empty()) {
        failures.fail(rootPath, EINVAL);
        return failures.result();
    }

    int folder = open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno != ENOENT)
            failures.fail(rootPath, errno);
        return failures.result();
    }
    // Links on the way are followed: the folders they lead to are where the
    // installation keeps that part of itself.
    std::string path = rootPath;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& name = parts[i];
        path += "/" + name;
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        close(folder);
        if (next < 0) {
            if (error != ENOENT)
                failures.fail(path, error);
            return failures.result();
        }
        folder = next;
    }
    const std::string& name = parts.back();
    path += "/" + name;
    struct stat entry {};
    if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            failures.fail(path, errno);
    } else if (S_ISLNK(entry.st_mode)) {
        // The folder is a link: empty the folder it leads to.
        const int linked = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (linked >= 0)
            removeContents(linked, path, failures);
        else if (errno == ENOTDIR)
            removeEntry(folder, name, path, failures); // a link to a file is no folder of ours
        else if (errno != ENOENT)
            failures.fail(path, errno);
    } else {
        removeEntry(folder, name, path, failures);
    }
    close(folder);
    return failures.result();
}

} // namespace mgx
