// Downloads through a real view: ".xml" files land under "instances" with no
// dialog, everything else goes through the save dialog.

#include "browser_environment.h"
#include "engine.h"
#include "save_dialog.h"

#include <wx/filename.h>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace mgx::test {
namespace {

mode_t modeOf(const wxString& path)
{
    struct stat info {};
    return ::stat(path.utf8_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class DownloadTest : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        instances = BrowserEnvironment::get().installFolder() + "/instances";
        wxFileName::Rmdir(instances, wxPATH_RMDIR_RECURSIVE);
        if (wxFileName::FileExists(instances))
            wxRemoveFile(instances);
        setSaveDialogFunction([this](const SaveDialogRequest& request) {
            dialogRequests.push_back(request.proposedName);
            return dialogAnswer;
        });
    }

    std::vector<wxString> completedPaths() const
    {
        std::vector<wxString> out;
        for (const RecordedEvent& e : events->of(EVT_DOWNLOAD_COMPLETED))
            out.push_back(e.string);
        return out;
    }

    bool downloadAndWait(const wxString& path)
    {
        const size_t before = events->of(EVT_DOWNLOAD_COMPLETED).size();
        view->LoadURL(url(path));
        return pumpUntil([&] { return events->of(EVT_DOWNLOAD_COMPLETED).size() > before; });
    }

    wxString instances;
    std::vector<wxString> dialogRequests;
    wxString dialogAnswer;
    CapturedLog log;
};

TEST_F(DownloadTest, MenuXmlIsSavedUnderInstancesWithoutADialog)
{
    ASSERT_TRUE(load("/a.html"));
    ASSERT_FALSE(wxFileName::DirExists(instances));
    ASSERT_TRUE(downloadAndWait("/menu.xml"));

    EXPECT_EQ(completedPaths(), (std::vector<wxString>{instances + "/menu.xml"}));
    EXPECT_EQ(readFile(instances + "/menu.xml"), "<main/>");
    EXPECT_TRUE(dialogRequests.empty());
    // What the server hands over is for the user's eyes only.
    EXPECT_EQ(modeOf(instances), 0700u);

    const auto started = events->of(EVT_DOWNLOAD_STARTED);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].string, url("/menu.xml"));
    // A response turned into a download is no navigation error, and the page stays.
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_ERROR), 0);
    EXPECT_EQ(view->GetCurrentURL(), url("/a.html"));

    // A second one replaces the first, and closes a folder left open to all.
    writeFile(instances + "/menu.xml", "old");
    ::chmod(instances.utf8_str(), 0755);
    ASSERT_TRUE(downloadAndWait("/menu.xml"));
    EXPECT_EQ(readFile(instances + "/menu.xml"), "<main/>");
    EXPECT_EQ(modeOf(instances), 0700u);
}

TEST_F(DownloadTest, ASuggestedNameWithAPathIsSavedByItsLastComponent)
{
    ASSERT_TRUE(downloadAndWait("/backslash.xml"));
    EXPECT_EQ(completedPaths(), (std::vector<wxString>{instances + "/x.xml"}));
    EXPECT_EQ(readFile(instances + "/x.xml"), "<backslash/>");
    EXPECT_FALSE(exists(BrowserEnvironment::get().installFolder() + "/x.xml"));
}

TEST_F(DownloadTest, ASlashInTheSuggestedNameWritesNothingOutsideInstances)
{
    // WebKitGTK 4.0's network process dies on such a name (libsoup 2 fails
    // to strip the path) and starts again for the next request; 4.1's saves
    // it by its last component. Either way nothing lands outside instances.
    view->LoadURL(url("/escape.xml"));
    ASSERT_TRUE(pumpUntil([&] { return server().wasRequested("/escape.xml"); }));
    pumpFor(1000);
    ASSERT_TRUE(downloadAndWait("/menu.xml"));
    std::vector<wxString> completed = completedPaths();
    ASSERT_FALSE(completed.empty());
    EXPECT_EQ(completed.back(), instances + "/menu.xml");
    completed.pop_back();
    for (const wxString& path : completed)
        EXPECT_EQ(path, instances + "/x.xml");
    EXPECT_FALSE(exists(BrowserEnvironment::get().installFolder() + "/x.xml"));
    EXPECT_FALSE(exists(instances + "/../x.xml"));
}

TEST_F(DownloadTest, OtherFilesGoWhereTheSaveDialogSays)
{
    TempDir chosen;
    dialogAnswer = chosen / "saved.csv";
    ASSERT_TRUE(downloadAndWait("/report.csv"));
    EXPECT_EQ(dialogRequests, (std::vector<wxString>{"report.csv"}));
    EXPECT_EQ(completedPaths(), (std::vector<wxString>{chosen / "saved.csv"}));
    EXPECT_EQ(readFile(chosen / "saved.csv"), "a,b\n1,2\n");
    EXPECT_FALSE(exists(instances + "/report.csv"));
}

TEST_F(DownloadTest, CancellingTheSaveDialogCancelsTheDownload)
{
    dialogAnswer = "";
    view->LoadURL(url("/report.csv"));
    ASSERT_TRUE(pumpUntil([&] { return !dialogRequests.empty(); }));
    // Events arrive in order: once the next download is reported, the
    // cancelled one would have been too.
    ASSERT_TRUE(downloadAndWait("/menu.xml"));
    EXPECT_EQ(completedPaths(), (std::vector<wxString>{instances + "/menu.xml"}));
}

TEST_F(DownloadTest, ABodyCutShortIsNoCompletedDownload)
{
    view->LoadURL(url("/short.xml"));
    // Once it is a download, a new load no longer cancels it.
    ASSERT_TRUE(pumpUntil([&] { return events->has(EVT_DOWNLOAD_STARTED, "/short.xml"); }));
    pumpFor(500);
    ASSERT_TRUE(downloadAndWait("/menu.xml"));
    pumpFor(300);
    EXPECT_EQ(completedPaths(), (std::vector<wxString>{instances + "/menu.xml"}));
    EXPECT_FALSE(exists(instances + "/short.xml"));
    EXPECT_EQ(log.errors(), std::vector<wxString>{L"E4604 T\u00e9l\u00e9chargement impossible : " + instances +
                                                  "/short.xml"});
}

// Without a folder to save it in, the file is lost: the user is told where it
// should have gone, once.
TEST_F(DownloadTest, AFileThatCannotBeSavedIsReported)
{
    writeFile(instances, "a file where the folder should be");
    view->LoadURL(url("/menu.xml"));
    ASSERT_TRUE(pumpUntil([&] { return !log.errors().empty(); }));
    pumpFor(300);
    EXPECT_EQ(log.errors(), std::vector<wxString>{L"E4604 T\u00e9l\u00e9chargement impossible : " + instances +
                                                  "/menu.xml"});
    EXPECT_TRUE(completedPaths().empty());
}

// A new ribbon may come down hundreds of times a day: however a download
// ends, the engine's object of it goes with its end.
TEST_F(DownloadTest, AnEndedDownloadLeavesNothingOfItInMemory)
{
    ASSERT_TRUE(load("/a.html"));
    ASSERT_TRUE(pumpUntil([] { return engine::liveDownloads() == 0; }));
    TempDir chosen;
    // WebKitGTK 4.0's network process may also die before it hands the
    // download over: then the engine has no download object and nothing
    // reaches the shell, neither a download nor a failed load.
    std::optional<std::chrono::steady_clock::time_point> requestedAt;
    auto lostBeforeHandedOver = [&](const wxString& path) {
        if (!server().wasRequested(path) || events->count(EVT_DOWNLOAD_STARTED) > 0 || engine::liveDownloads() > 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (!requestedAt)
            requestedAt = now;
        return now - *requestedAt > std::chrono::seconds(2);
    };
    struct Case {
        const char* name;
        const char* path;
        std::function<void()> before;
        std::function<bool()> ended;
    };
    const Case cases[] = {
        // WebKitGTK 4.0's network process dies on this name: a download it
        // had handed over ends with no signal at all, and is told as failed
        // (4.1 saves it).
        {"its network process gone", "/escape.xml", [] {},
         [&] {
             return !log.errors().empty() || !completedPaths().empty() || lostBeforeHandedOver("/escape.xml");
         }},
        {"saved without asking", "/menu.xml", [] {}, [&] { return !completedPaths().empty(); }},
        {"saved where the dialog says", "/report.csv", [&] { dialogAnswer = chosen / "saved.csv"; },
         [&] { return !completedPaths().empty(); }},
        {"the dialog cancelled", "/report.csv", [&] { dialogAnswer = ""; },
         [&] { return !dialogRequests.empty(); }},
        {"cut short by the server", "/short.xml", [] {}, [&] { return !log.errors().empty(); }},
        {"over the limit", "/big.xml", [] {}, [&] { return !log.errors().empty(); }},
        {"no folder to save it in", "/menu.xml", [&] {
             wxFileName::Rmdir(instances, wxPATH_RMDIR_RECURSIVE);
             writeFile(instances, "a file where the folder should be");
         },
         [&] { return !log.errors().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->clear();
        log.clear();
        dialogRequests.clear();
        c.before();
        view->LoadURL(url(c.path));
        ASSERT_TRUE(pumpUntil(c.ended));
        EXPECT_TRUE(pumpUntil([] { return engine::liveDownloads() == 0; }, 5000))
            << engine::liveDownloads() << " downloads still in memory";
    }
    // Many in a row keep none either.
    wxRemoveFile(instances);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(downloadAndWait("/menu.xml")) << "download " << i;
    EXPECT_TRUE(pumpUntil([] { return engine::liveDownloads() == 0; }, 5000))
        << engine::liveDownloads() << " downloads still in memory after 20";
}

} // namespace
} // namespace mgx::test
