/*
 * Picks an unused name beside the target for the caller to write to, then renames that file over
 * the target or deletes it. Both commit() and discard() set done_, so the destructor deletes only
 * what neither has dealt with.
 */
#include "file_replacement.h"

#include <wx/filename.h>

#include <cstdio>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace mgx {

namespace {

bool present(const wxString& path)
{
    struct stat st;
    // lstat looks at a link itself, so a dangling link also counts as taken.
    return ::lstat(path.utf8_str(), &st) == 0;
}

} // namespace

FileReplacement::FileReplacement(wxString target) : target_(std::move(target))
{
    wxString folder = wxFileName(target_).GetPath();
    if (folder.empty())
        folder = ".";
    // Short and fixed in form, whatever the length of the target's name.
    std::random_device random;
    do {
        temporary_ = folder + wxString::Format("/.mgx-%08x.part", static_cast<unsigned>(random()));
    } while (present(temporary_));
}

FileReplacement::~FileReplacement()
{
    if (!done_)
        discard();
}

bool FileReplacement::commit()
{
    done_ = true;
    const std::string temporary = temporary_.utf8_string();
    const std::string target = target_.utf8_string();
    struct stat old;
    // A rename brings the temporary's own mode along, so the old target's mode is copied first;
    // without an old target the temporary's mode stays.
    if (::stat(target.c_str(), &old) == 0)
        ::chmod(temporary.c_str(), old.st_mode & 07777);
    if (std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

void FileReplacement::discard()
{
    done_ = true;
    ::unlink(temporary_.utf8_str());
}

} // namespace mgx
