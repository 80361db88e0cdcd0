#include "atomic_file_config.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/ffile.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace mgx {

namespace {

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

wxString readableLines(const wxString& path)
{
    wxFFile file;
    {
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
            return wxString();
    }
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = file.Read(chunk, sizeof chunk)) > 0)
        bytes.append(chunk, n);

    wxString text;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string raw = bytes.substr(start, end - start);
        start = end + 1;
        const wxString line = wxString::FromUTF8(raw.data(), raw.size());
        if (line.empty() && !raw.empty())
            continue; // not UTF-8
        if (line.Strip(wxString::both).StartsWith("="))
            continue; // an empty key makes the toolkit's parser assert
        text << line << '\n';
    }
    return text;
}

} // namespace

AtomicFileConfig::AtomicFileConfig(const wxString& path)
    : wxFileConfig(*std::make_unique<wxStringInputStream>(readableLines(path)), wxConvUTF8), path_(path)
{
    // Saving happens only in Flush below, never in the base destructor.
    DisableAutoSave();
}

bool AtomicFileConfig::Flush(bool)
{
    wxMemoryOutputStream buffer;
    if (!Save(buffer, wxConvUTF8))
        return false;
    const size_t size = buffer.GetSize();
    std::string bytes(size, '\0');
    buffer.CopyTo(bytes.data(), size);

    const std::string target(path_.utf8_str());
    const std::string temporary = target + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        wxLogDebug("settings: cannot write %s", temporary);
        return false;
    }
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        wxLogDebug("settings: cannot replace %s", target);
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(wxFileName(path_).GetPath().utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace mgx
