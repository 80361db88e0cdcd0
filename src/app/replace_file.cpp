/*
 * Replaces a file by way of a temporary one: writeAll fills it, and only after a successful fsync
 * is it renamed over the target. Failure up to the rename unlinks it and returns false.
 */
#include "replace_file.h"

#include <wx/filename.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mgx {

namespace {

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal that came before anything was written is no failure.
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part: if 4096 of 10000 bytes go out, the next round starts there
        // with 5904 left.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool replaceFile(const wxString& path, const std::string& bytes)
{
    const std::string target(path.utf8_str());
    // Beside the target because rename cannot cross file systems; the process id keeps two running
    // copies' temporary names apart.
    const std::string temporary = target + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself made durable.
    const int dir = ::open(wxFileName(path).GetPath().utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace mgx
