#pragma once
// Helpers shared by the tests.

#include <wx/log.h>
#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

namespace mgx::test {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const wxString& path() const { return path_; }
    wxString operator/(const wxString& relative) const { return path_ + "/" + relative; }

private:
    wxString path_;
};

void writeFile(const wxString& path, const std::string& bytes); // creates parent folders
std::string readFile(const wxString& path);
bool exists(const wxString& path);

wxString sourceDir(); // the project's source folder
wxString binaryDir(); // the build folder
// A program that appends how it was started to the file named by MGX_RECORD:
// "[argv0]", "[argv1]"..., "cwd <dir>", "pid <n>", "fds 0 1 2", "--".
wxString argvRecorder();

// Collects what is logged while it lives, instead of showing it.
class CapturedLog : public wxLog {
public:
    CapturedLog();
    ~CapturedLog() override;
    struct Entry {
        wxLogLevel level;
        wxString text;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<wxString> errors() const;   // error-level texts in order
    std::vector<wxString> messages() const; // message-level texts in order
    void clear() { entries_.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<Entry> entries_;
    wxLog* previous_;
};

} // namespace mgx::test
