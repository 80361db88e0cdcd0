// PrintToPdf through a real view: the chosen file holds the page, and the
// outcome is logged as the information message.

#include "browser_environment.h"
#include "save_dialog.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/log.h>

namespace mgx::test {
namespace {

// Keeps each logged record with where it says it comes from.
class RecordLog : public wxLog {
public:
    struct Record {
        wxLogLevel level;
        wxString text;
        wxString file;
        wxString function;
    };
    RecordLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~RecordLog() override { wxLog::SetActiveTarget(previous_); }
    std::vector<Record> records;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override
    {
        records.push_back({level, text, wxString::FromUTF8(info.filename), wxString::FromUTF8(info.func)});
    }

private:
    wxLog* previous_;
};

class PrintToPdfTest : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        setSaveDialogFunction([this](const SaveDialogRequest& request) {
            wildcards.push_back(request.wildcard);
            if (answers.empty())
                return wxString();
            const wxString answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }

    // Every file of a folder, hidden ones included: a temporary left
    // behind shows here.
    static std::vector<wxString> filesIn(const wxString& folder)
    {
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        files.Sort();
        return std::vector<wxString>(files.begin(), files.end());
    }

    std::string pdfText(const wxString& path)
    {
        return runCommand("pdftotext '" + path.utf8_string() + "' - 2>/dev/null");
    }

    TempDir folder;
    std::vector<wxString> answers;
    std::vector<wxString> wildcards;
    RecordLog log;
};

TEST_F(PrintToPdfTest, WritesThePageToTheChosenFileAndSaysSo)
{
    ASSERT_TRUE(load("/print.html"));
    // A percent sign stays as it is: the message is no format.
    const wxString path = folder / "page 100%d.pdf";
    answers = {path};
    view->PrintToPdf();
    ASSERT_TRUE(pumpUntil([&] { return !log.records.empty(); }));

    ASSERT_EQ(log.records.size(), 1u);
    const RecordLog::Record& record = log.records.front();
    EXPECT_EQ(record.level, wxLOG_Message);
    EXPECT_EQ(record.text, "The file \"" + path + "\" is saved.");
    EXPECT_EQ(record.file, "webview_chromium3");
    EXPECT_EQ(record.function, "wxWebViewChromium::PrintToPdf::Client::OnPdfPrintFinished");
    EXPECT_EQ(wildcards, (std::vector<wxString>{"PDF (*.pdf)|*.pdf"}));

    EXPECT_EQ(readFile(path).substr(0, 5), "%PDF-");
    EXPECT_NE(pdfText(path).find("Printable text 4711"), std::string::npos) << pdfText(path);
}

TEST_F(PrintToPdfTest, AnExistingFileIsReplaced)
{
    ASSERT_TRUE(load("/print.html"));
    const wxString path = folder / "old.pdf";
    writeFile(path, "not a pdf");
    answers = {path};
    view->PrintToPdf();
    ASSERT_TRUE(pumpUntil([&] { return !log.records.empty(); }));
    EXPECT_EQ(log.records.front().text, "The file \"" + path + "\" is saved.");
    EXPECT_EQ(readFile(path).substr(0, 5), "%PDF-");
}

TEST_F(PrintToPdfTest, AFileThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(load("/print.html"));
    const wxString path = folder / "missing/folder/out.pdf";
    answers = {path};
    view->PrintToPdf();
    ASSERT_TRUE(pumpUntil([&] { return !log.records.empty(); }));
    EXPECT_EQ(log.records.front().text, "The file \"" + path + "\" could not be saved.");
    EXPECT_FALSE(exists(path));
}

// The file the user agreed to replace stays as it was when printing fails:
// the folder made unwritable once the file was chosen (no temporary can be
// made beside it), or the file made unreplaceable (the temporary cannot be
// renamed over it). Tests run as root, whom only the immutable attribute
// stops.
TEST_F(PrintToPdfTest, AFailedPrintLeavesTheOldFileByteForByte)
{
    ASSERT_TRUE(load("/print.html"));
    const std::string old = "%PDF-1.4\nthe old file\n%%EOF\n";
    for (const bool lockFolder : {true, false}) {
        TempDir place;
        const wxString path = place / "old.pdf";
        writeFile(path, old);
        const std::string locked = "'" + (lockFolder ? place.path() : path).utf8_string() + "'";
        bool isLocked = false;
        setSaveDialogFunction([&](const SaveDialogRequest&) {
            isLocked = runCommand("chattr +i " + locked + " 2>/dev/null && echo locked") == "locked\n";
            return path;
        });
        log.records.clear();
        view->PrintToPdf();
        const bool finished = pumpUntil([&] { return !log.records.empty(); });
        runCommand("chattr -i " + locked + " 2>/dev/null");
        if (!isLocked)
            GTEST_SKIP() << "this file system has no immutable attribute";
        ASSERT_TRUE(finished) << (lockFolder ? "folder" : "file");
        EXPECT_EQ(log.records.front().text, "The file \"" + path + "\" could not be saved.");
        EXPECT_EQ(readFile(path), old) << (lockFolder ? "folder" : "file");
        EXPECT_EQ(filesIn(place.path()), std::vector<wxString>{path}) << (lockFolder ? "folder" : "file");
    }
}

// The tab goes right after the file was chosen, while the page is printed.
TEST_F(PrintToPdfTest, ClosingTheViewWhilePrintingLeavesNoPartialFile)
{
    ASSERT_TRUE(load("/print.html"));
    const wxString path = folder / "closing.pdf";
    wxFrame* closing = frame;
    setSaveDialogFunction([&, closing](const SaveDialogRequest&) {
        wxTheApp->CallAfter([closing] { closing->Destroy(); });
        return path;
    });
    view->PrintToPdf();
    ASSERT_TRUE(pumpUntil([&] { return !log.records.empty(); }));
    frame = nullptr;
    view = nullptr;
    pumpFor(300);
    // Either the whole page or nothing, and no temporary left.
    const std::vector<wxString> files = filesIn(folder.path());
    if (files.empty()) {
        EXPECT_EQ(log.records.front().text, "The file \"" + path + "\" could not be saved.");
    } else {
        EXPECT_EQ(files, std::vector<wxString>{path});
        EXPECT_EQ(log.records.front().text, "The file \"" + path + "\" is saved.");
        EXPECT_NE(pdfText(path).find("Printable text 4711"), std::string::npos);
    }
}

TEST_F(PrintToPdfTest, CancellingTheDialogPrintsNothing)
{
    ASSERT_TRUE(load("/print.html"));
    const wxString second = folder / "second.pdf";
    answers = {"", second};
    // Two calls, two dialogs: the first is cancelled, the second prints.
    view->PrintToPdf();
    view->PrintToPdf();
    ASSERT_TRUE(pumpUntil([&] { return !log.records.empty(); }));
    pumpFor(300);
    EXPECT_EQ(wildcards.size(), 2u);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records.front().text, "The file \"" + second + "\" is saved.");
}

} // namespace
} // namespace mgx::test
