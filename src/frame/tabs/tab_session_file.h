#pragma once
// The tabs of the running window, kept in a file of the user's beside the
// settings so that the next start can bring them back when this run ends
// without the user closing the window (a crash, a kill, a power cut, the
// session's end). The window's normal close removes the file.
//
// The text, UTF-8, every line ended by "\n":
//   mgx-tabs 1
//   selected <index of the selected tab>
//   tab <index of the page it shows>      (then its pages, oldest first)
//   page <address>\t<title>
// Anything else, a cut file included, is damaged and read as nothing.

#include "saved_tab.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>

namespace mgx {

// The most bytes and tabs a file is read with.
constexpr size_t maxTabSessionBytes = 4 * 1024 * 1024;
constexpr size_t maxTabSessionTabs = 1000;

std::string tabSessionText(const SavedTabs& tabs);
// Null when text is not such a file.
std::optional<SavedTabs> parseTabSession(const std::string& text);

// Beside the settings file of that store, one for each installation folder:
// "<name>-tabs-<16 hex digits of installDir>.txt".
wxString tabSessionPath(const wxString& settingsPath, const wxString& installDir);

// The file belongs to one running copy of the program at a time: the one
// that holds it (a lock beside it, path + ".lock", which the system lets go
// when the process ends, however it ends). A file found with no holder was
// left by a run that did not finish.
class TabSessionHold {
public:
    // Null when another running copy holds the file.
    static std::unique_ptr<TabSessionHold> take(const wxString& path);
    ~TabSessionHold();
    TabSessionHold(const TabSessionHold&) = delete;
    TabSessionHold& operator=(const TabSessionHold&) = delete;

private:
    explicit TabSessionHold(int fd) : fd_(fd) {}
    int fd_;
};

struct TabSessionReading {
    enum class Found { Nothing, Tabs, Damaged };
    Found found = Found::Nothing;
    SavedTabs tabs;      // when Tabs
    wxString setAsideAs; // when Damaged: where the file went ("" when it could not be moved)
};

// Reads the file a run left at path. A damaged one is renamed to
// path + ".damaged" (replacing an older one), so that it is met only once.
TabSessionReading readTabSession(const wxString& path);

// Replaces the file in one step; false when it could not be written.
bool writeTabSession(const wxString& path, const SavedTabs& tabs);

void removeTabSession(const wxString& path);

} // namespace mgx
