/*
 * Gives tests a temporary folder, whole-file reading and writing, paths taken from environment
 * variables, and a log target that stores records. TempDir and CapturedLog work by scope: the
 * constructor sets up and the destructor undoes it.
 */
#include "test_support.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mgx::test {

TempDir::TempDir()
{
    // mkdtemp overwrites the X's in place, so the pattern needs a writable buffer.
    std::string pattern = (wxFileName::GetTempDir() + "/mgx-test-XXXXXX").ToStdString();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = wxString::FromUTF8(pattern.c_str());
}

TempDir::~TempDir()
{
    // Tests may leave read-only folders behind; make them removable first.
    const std::string quoted = "'" + path_.utf8_string() + "'";
    if (std::system(("chmod -R u+rwx " + quoted + " 2>/dev/null; rm -rf " + quoted).c_str()) != 0) {
        // Nothing more to do: a leftover temporary folder harms no test.
    }
}

void writeFile(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
    // Replaces an existing file; the stream is flushed and closed on return.
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const wxString& path)
{
    // A file that can't be opened reads as an empty string, just like an empty one.
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const wxString& path)
{
    return wxFileName::Exists(path);
}

static wxString fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives an empty string.
    return value ? wxString::FromUTF8(value) : wxString();
}

wxString sourceDir() { return fromEnv("MGX_SOURCE_DIR"); }
wxString binaryDir() { return fromEnv("MGX_BINARY_DIR"); }
wxString argvRecorder() { return fromEnv("MGX_ARGV_RECORDER"); }

// The former target is kept for the destructor to put back, so nested captures must end in reverse
// order.
CapturedLog::CapturedLog() : previous_(wxLog::SetActiveTarget(this)) {}

CapturedLog::~CapturedLog() { wxLog::SetActiveTarget(previous_); }

std::vector<wxString> CapturedLog::errors() const
{
    std::vector<wxString> out;
    for (const Entry& e : entries_)
        if (e.level == wxLOG_Error)
            out.push_back(e.text);
    return out;
}

std::vector<wxString> CapturedLog::messages() const
{
    std::vector<wxString> out;
    for (const Entry& e : entries_)
        if (e.level == wxLOG_Message)
            out.push_back(e.text);
    return out;
}

void CapturedLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    // Taking the record here keeps the bare text, before wxLog would add a time stamp, and nothing
    // is passed on to the previous target.
    entries_.push_back({level, msg});
}

} // namespace mgx::test
