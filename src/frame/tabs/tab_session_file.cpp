/*
 * Turns a set of tabs into lines of text and back, and lets one running copy at a time hold the
 * file. A text is accepted whole or not at all: after a successful parse each tab has a page and
 * the indexes are in range. The hold is a lock on a second file, which reading and writing do not
 * look at, so the caller takes it first and keeps it while using the path.
 */
#include "tab_session_file.h"

#include "replace_file.h"

#include <wx/filename.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace mgx {

namespace {

const char header[] = "mgx-tabs 1";

std::string utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// A decimal index of at most six digits, written as the program writes it
// (no leading zero).
bool readIndex(const std::string& text, int& value)
{
    // Six digits stay below 1000000, so the sum below cannot overflow an int. "0" passes, "07"
    // does not.
    if (text.empty() || text.size() > 6 || (text.size() > 1 && text[0] == '0'))
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The text after "word " on line; false when the line is not such a line.
bool after(const std::string& line, const char* word, std::string& rest)
{
    // The space is part of the match, so "tabs 1" is not taken for a "tab" line.
    const std::string prefix = std::string(word) + " ";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    rest = line.substr(prefix.size());
    return true;
}

// Strict UTF-8 text (the toolkit's decoder gives "" for invalid bytes).
bool decoded(const std::string& bytes, wxString& text)
{
    text = wxString::FromUTF8(bytes.data(), bytes.size());
    // An empty result is good only when there were no bytes, as with a page without a title.
    return !text.empty() || bytes.empty();
}

} // namespace

std::string tabSessionText(const SavedTabs& tabs)
{
    std::string text = std::string(header) + "\n";
    text += "selected " + std::to_string(tabs.selected) + "\n";
    for (const SavedTab& tab : tabs.tabs) {
        text += "tab " + std::to_string(tab.current) + "\n";
        for (const SavedPage& page : tab.pages)
            text += "page " + utf8(page.address) + "\t" + utf8(page.title) + "\n";
    }
    return text;
}

std::optional<SavedTabs> parseTabSession(const std::string& text)
{
    // Besides catching a cut last line, the final newline gives each find below an end to stop at.
    if (text.size() > maxTabSessionBytes || text.empty() || text.back() != '\n')
        return std::nullopt;
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string rest;
    SavedTabs tabs;
    if (lines.size() < 2 || lines[0] != header || !after(lines[1], "selected", rest) ||
        !readIndex(rest, tabs.selected))
        return std::nullopt;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (after(line, "tab", rest)) {
            if (tabs.tabs.size() == maxTabSessionTabs)
                return std::nullopt;
            tabs.tabs.emplace_back();
            if (!readIndex(rest, tabs.tabs.back().current))
                return std::nullopt;
        } else if (after(line, "page", rest)) {
            const size_t tab = rest.find('\t');
            SavedPage page;
            // An empty title is fine, an empty address is not. A second tab character lands in the
            // title and is refused by the check on control characters.
            if (tabs.tabs.empty() || tab == std::string::npos || tab == 0 ||
                !decoded(rest.substr(0, tab), page.address) || !decoded(rest.substr(tab + 1), page.title))
                return std::nullopt;
            for (wxUniChar c : page.address + page.title)
                if (c.GetValue() < 0x20 || c.GetValue() == 0x7f)
                    return std::nullopt;
            tabs.tabs.back().pages.push_back(page);
        } else {
            return std::nullopt;
        }
    }
    // Can be tested only once the pages are counted: "tab 1" needs at least two page lines after
    // it.
    for (const SavedTab& tab : tabs.tabs)
        if (tab.pages.empty() || tab.current >= static_cast<int>(tab.pages.size()))
            return std::nullopt;
    if (tabs.tabs.empty() ? tabs.selected != 0 : tabs.selected >= static_cast<int>(tabs.tabs.size()))
        return std::nullopt;
    return tabs;
}

wxString tabSessionPath(const wxString& settingsPath, const wxString& installDir)
{
    // FNV-1a: the same folder gives the same name in every run.
    std::uint64_t hash = 14695981039346656037ull;
    // Bytes from 0x80 up must stay positive: sign-extended, they would flip the upper bits of the
    // hash too.
    for (unsigned char c : utf8(installDir)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const wxFileName settings(settingsPath);
    return settings.GetPathWithSep() + settings.GetName() + "-tabs-" + hex + ".txt";
}

std::unique_ptr<TabSessionHold> TabSessionHold::take(const wxString& path)
{
    // Close-on-exec: the servers the shell starts outlive it, and must not
    // keep holding the file.
    const int fd = ::open((utf8(path) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    int locked;
    // LOCK_NB gives up at once when there is another holder; a signal alone is a reason to try
    // again.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TabSessionHold>(new TabSessionHold(fd));
}

// Closing the descriptor drops the lock. The ".lock" file stays: were it deleted, one copy could
// hold the old file while another locks a new one of that name.
TabSessionHold::~TabSessionHold()
{
    ::close(fd_);
}

TabSessionReading readTabSession(const wxString& path)
{
    TabSessionReading reading;
    const std::string name = utf8(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A missing file is the normal case. Other failures to open, such as a symbolic link in its
    // place, count as damaged.
    if (fd < 0 && errno == ENOENT)
        return reading;
    std::string bytes;
    bool readable = fd >= 0;
    if (readable) {
        struct stat info {};
        readable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        char chunk[65536];
        ssize_t n = 0;
        // Stops at most one chunk past the limit; parseTabSession then refuses the text for its
        // size.
        while (readable && (n = ::read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= maxTabSessionBytes)
            bytes.append(chunk, static_cast<size_t>(n));
        readable = readable && n >= 0;
        ::close(fd);
    }
    if (readable)
        if (std::optional<SavedTabs> tabs = parseTabSession(bytes)) {
            reading.found = TabSessionReading::Found::Tabs;
            reading.tabs = std::move(*tabs);
            return reading;
        }
    reading.found = TabSessionReading::Found::Damaged;
    const std::string aside = name + ".damaged";
    if (std::rename(name.c_str(), aside.c_str()) == 0)
        reading.setAsideAs = wxString::FromUTF8(aside.c_str());
    return reading;
}

bool writeTabSession(const wxString& path, const SavedTabs& tabs)
{
    return replaceFile(path, tabSessionText(tabs));
}

// The result is ignored, so a file that is already gone does not matter.
void removeTabSession(const wxString& path)
{
    ::unlink(path.utf8_str());
}

} // namespace mgx
