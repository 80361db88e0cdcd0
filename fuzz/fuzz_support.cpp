/*
 * Gives a harness a quiet toolkit, a scratch folder and a way to crash on a broken rule. setUp
 * stores the folder's path in a string that scratchDir and writeScratch build on, so it has to run
 * before them. writeScratch hands its own failures to check, which ends in abort just as a toolkit
 * assertion does.
 */
#include "fuzz_support.h"

#include <wx/init.h>
#include <wx/log.h>

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mgx::fuzz {

namespace {

std::string scratch;

void abortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "toolkit assertion at %s:%d in %s: \"%s\" %s\n", static_cast<const char*>(file.utf8_str()),
                 line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
    std::abort();
}

void removeScratch()
{
    if (scratch.empty())
        return;
    // The error_code overload reports failure without throwing; an exception leaving an exit
    // handler would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

} // namespace

void setUp()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    if (!wxInitialize()) {
        std::fprintf(stderr, "the toolkit did not start\n");
        std::abort();
    }
    wxSetAssertHandler(abortOnAssert);
    wxLog::EnableLogging(false);

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mgx-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratch = pattern;
    std::atexit(removeScratch);
}

const wxString& scratchDir()
{
    // Converted once, at the first call; a call before setUp would keep the path empty for good.
    static const wxString dir = wxString::FromUTF8(scratch.c_str());
    return dir;
}

wxString writeScratch(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = scratch + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "scratch file opens");
    // write may take fewer bytes than asked, so the rest is offered again; empty input leaves an
    // empty file.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        check(n > 0, "scratch file written");
        data += n;
        size -= static_cast<size_t>(n);
    }
    ::close(fd);
    return wxString::FromUTF8(path.c_str());
}

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace mgx::fuzz
