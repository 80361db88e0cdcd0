// Start-up and shutdown. OnInit below is the spine of the program: each
// step names what it does, in the order a run goes through them.
#include "logic_app.h"

#include "command_line.h"
#include "descriptor.h"
#include "dialogs_for_screen_readers.h"
#include "globals.h"
#include "private_folder.h"
#include "quick_answer.h"
#include "settings.h"
#include "shell_log.h"
#include "toolkit_language.h"
#include "translations.h"

#include "curl_library.h"
#include "description_reader.h"
#include "engine_startup.h"
#include "interface_download.h"
#include "logic_frame.h"
#include "returning_tabs.h"
#include "tab_session_file.h"
#include "tabs.h"
#include "maintenance.h"
#include "picture.h"
#include "reconnection.h"
#include "process.h"
#include "sandbox_check.h"
#include "http_get.h"
#include "server_connection.h"
#include "servers.h"
#include "server_address_dialog.h"
#include "startup_progress.h"
#include "startup_trace.h"
#include "webview_chromium3.h"
#include "webview_factory_chromium.h"

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace mgx {

wxIMPLEMENT_APP_NO_MAIN(LogicApp);

namespace {

int firstRunStatus = 1;

// The file of this run's tabs, held for the whole run; none when another
// running copy of the installation holds it.
std::unique_ptr<TabSessionHold> tabsHold;
bool versionOnly = false;

// Set before main runs: how long start-up has taken counts from here.
const std::chrono::steady_clock::time_point processStarted = std::chrono::steady_clock::now();

// The local web server needs a moment to bind its port after it was
// started: ask for the interface only once it answers, or give up at the
// deadline and let the connection step decide. No probe may outlast it.
bool waitForLocalServer(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || transfersAborted())
            return false;
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        TransferTimeouts timeouts = localProbeTimeouts();
        timeouts.connect = std::min(timeouts.connect, remaining);
        timeouts.total = std::min(timeouts.total, remaining);
        if (probeServer(timeouts))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::chrono::steady_clock::time_point serverDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::seconds(20);
}

// Starts the stack and waits until the web server answers. The starts are
// quick and store the ids, so they stay on the GUI thread; the wait does not.
void startLocalServers(StartupProgress& progress)
{
    progress.step(StartupStep::StartingDatabase);
    startDatabaseServer();
    progress.step(StartupStep::StartingWebServer);
    startWebServer();
    progress.run(StartupStep::StartingWebServer, [] { return waitForLocalServer(serverDeadline()); });
}

// A first run restarts the servers for real: those this shell recorded end,
// their port comes free, and new ones start on the updated database. A server
// that some other program started cannot be ended here, so it is kept and no
// second one is started beside it.
void restartLocalServers(StartupProgress& progress)
{
    stopServers();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (localPortAccepts(webServerPort) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (localPortAccepts(webServerPort)) {
        std::fprintf(stderr, "mgx: port %ld is still taken by a web server this program did not start; "
                             "it is kept as it is\n", webServerPort);
        return;
    }
    startLocalServers(progress);
}

// The user's runtime folder: the instance marker and the named lock live
// there. Without one, a folder of the user's own (never a shared, fixed name
// in a temporary folder that another user could take first).
wxString runtimeDir()
{
    wxString dir;
    if (wxGetEnv("XDG_RUNTIME_DIR", &dir) && wxIsAbsolutePath(dir))
        return dir;
    wxString cache;
    if (!wxGetEnv("XDG_CACHE_HOME", &cache) || !wxIsAbsolutePath(cache))
        cache = wxGetHomeDir() + "/.cache";
    dir = cache + "/mgx/runtime";
    wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
    ::chmod(dir.utf8_str(), 0700);
    return dir;
}

// The process-wide named lock "MGX". Another copy of the program may hold
// it too: it only marks that a copy runs, and is never asked.
void openNamedMutex()
{
    const int fd = ::open((runtimeDir() + "/MGX").utf8_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    (void)fd; // held until the process ends
}

void traceFirstLoad(wxWindow* frame)
{
    if (!std::getenv("MGX_TRACE_STARTUP"))
        return;
    auto traced = std::make_shared<bool>(false);
    frame->Bind(wxEVT_WEBVIEW_LOADED, [traced](wxWebViewEvent& event) {
        if (!*traced) {
            *traced = true;
            traceStartup("loaded");
        }
        event.Skip();
    });
}

} // namespace

bool LogicApp::Initialize(int& argc, wxChar** argv)
{
    // The program's entry answers these itself, without loading the toolkit's
    // display libraries; the shell run directly answers them the same way.
    const QuickAnswer quick = quickAnswer(argc, argv);
    if (quick != QuickAnswer::None)
        sendMessagesToTerminal();

    installDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    readStoredLanguage();
    applyLanguageEnvironment(currentLanguage);
    loadTranslations();
    traceStartup("language");

    if (quick != QuickAnswer::None) {
        versionOnly = answerQuickly(quick, argc, argv, [this](wxCmdLineParser& parser) { OnInitCmdLine(parser); });
        return false;
    }
    // bwrap is tried while GTK starts; the engine waits for the answer.
    checkSandboxAhead();
    return wxApp::Initialize(argc, argv);
}

void LogicApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    declareCommandLine(parser);
}

bool LogicApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    evaluateCommandLine(parser);
    return wxApp::OnCmdLineParsed(parser);
}

bool LogicApp::OnInit()
{
    traceStartup("toolkit");
    if (!wxApp::OnInit())
        return false;
    applyTextDirection(currentLanguage);
    presentDialogsToScreenReaders();
    // What the toolkit's log target gathered so far is shown by the shell's.
    if (wxLog* toolkits = wxLog::SetActiveTarget(new ShellLog)) {
        toolkits->Flush();
        delete toolkits;
    }

    changeDir(installDir);
    deleteEngineCache();
    // Files the server handed over, left by an earlier run (or an older
    // version that made the folder open to all): for the user's eyes only.
    if (wxDirExists(installDir + "/instances"))
        makePrivateFolder(installDir + "/instances");
    serverMode = hasServerMarker(installDir);

    if (!readDescriptor()) {
        // No window and no message box: one line for whoever started it.
        std::fprintf(stderr, "mgx: %s/app.xml is missing or is not an application descriptor\n",
                     static_cast<const char*>(installDir.utf8_str()));
        return false;
    }
    onlineMode = !serverMode;

    // The engine's web process starts now, on the other processor, while
    // the rest of start-up runs here: the settings, the stack, the interface
    // download and the window. Its cache folder went just above; a first
    // run shows no page.
    if (!firstRun && !engineStarted)
        startEngine();
    // libcurl, the probe's and the download's, loads on a thread of its own
    // while the first view is made, and is there by the probe. Its loading
    // holds the loader's lock, which GTK's start, the engine's context and
    // the engine's display (Mesa's libraries, at the first load) take too:
    // beside the context it held it up by 15 to 25 ms; loaded after the
    // first load, it kept the probe waiting.
    loadCurlInBackground();
    if (!firstRun)
        warmUpEngine();
    traceStartup("engine");

    SetVendorName(appCompany);
    SetAppName(appName);
    // Without a name in the descriptor, the program's: the executable is the
    // shell, started by "mgx".
    const wxString instanceName = appName.empty() ? wxString("mgx") : appName;
    instanceChecker_ = std::make_unique<wxSingleInstanceChecker>();
    instanceChecker_->Create(instanceName + ".lock", runtimeDir());

    // Needed from the first message box or dialog on, which come later.
    loadToolkitCatalogs(currentLanguage);
    traceStartup("catalogs");

    openSettings();
    chooseServerAddress();
    traceStartup("settings");

    // The pictures: the start-up window's first, then the icon and the ribbon's.
    wxInitAllImageHandlers();

    // Long waits keep a small window painting; a first run shows none.
    auto progress = std::make_unique<StartupProgress>(!firstRun, processStarted);
    const auto givenUp = [&] {
        if (!progress->cancelled())
            return false;
        // The user closed the start-up window: end here, servers as they are.
        progress.reset();
        wxLog::FlushActive();
        OnExit();
        return true;
    };

    if (!onlineMode) {
        const bool answers = progress->run(StartupStep::Connecting, [] { return probeServer(); });
        if (givenUp())
            return false;
        if (!answers)
            startLocalServers(*progress);
        if (givenUp())
            return false;
        if (firstRun) {
            cleanServerCache();
            updateDatabase();
            restartLocalServers(*progress);
        }
    }

    traceStartup("stack");

    // The description is read into a ribbon on the download's thread too.
    std::unique_ptr<DescriptionReading> reading;
    setServerAddressPrompt([&progress](wxString& address) {
        progress->hide();
        return askServerAddress(address);
    });
    const bool connected = connectToServer([&](const std::function<bool()>& download) {
        return progress->run(StartupStep::DownloadingInterface, [&] {
            reading.reset();
            if (!download())
                return false;
            reading = DescriptionReader::readDocument(interfaceDocument, debugMode, serverMode);
            return true;
        });
    });
    setServerAddressPrompt({});
    if (givenUp())
        return false;
    if (!connected || firstRun) {
        if (firstRun) {
            // An installer runs the first run and reads its status.
            firstRunStatus = connected ? 0 : 1;
            if (!connected)
                std::fprintf(stderr, "mgx: first run: the interface description could not be downloaded from %s\n",
                             static_cast<const char*>(serverUrl().utf8_str()));
        }
        progress.reset();
        // The event loop never runs: show what was logged now.
        wxLog::FlushActive();
        OnExit();
        return false;
    }

    traceStartup("interface");

    // A run that ended without the user closing its window left its tabs:
    // they open again, else the start page. A copy of the installation that
    // runs beside another keeps no tabs: the file is the other's.
    const wxString tabsFile = tabSessionPath(settingsFilePath(appCompany, appName), installDir);
    tabsHold = TabSessionHold::take(tabsFile);
    const std::optional<SavedTabs> unfinished = tabsHold ? unfinishedRunTabs(tabsFile) : std::nullopt;

    // The first tab's page is asked for now, in the web process started
    // above: it loads while the window and its ribbon are built. Should it
    // fail all the same, the first tab asks again.
    if (unfinished) {
        const SavedTab& first = unfinished->tabs.front();
        wxWebViewChromium::Preload(first.pages[static_cast<size_t>(first.current)].address);
    } else {
        wxWebViewChromium::Preload(serverUrl());
    }
    // A tab that cannot reach the server tells, on a server installation,
    // whether the local servers run.
    if (serverMode)
        Reconnection::instance().setLocalServersProbe(
            [] { return LocalServersState{databaseServerRuns(), localPortAccepts(webServerPort)}; });
    traceStartup("preload");

    auto* frame = new LogicFrame(nullptr, appName, std::move(reading));
    traceStartup("frame");
    progress.reset();
    traceFirstLoad(frame);
    frame->SetIcons(loadIconBundle("a"));
    SetTopWindow(frame);
    openNamedMutex();

    wxWebView::RegisterFactory("wxWebViewChromium", wxSharedPtr<wxWebViewFactory>(new wxWebViewFactoryChromium));

    if (!unfinished || !frame->tabs().returning().restore(*unfinished))
        frame->tabs().addTab(wxString(), wxString(), true);
    if (tabsHold)
        frame->tabs().returning().keepIn(tabsFile);
    traceStartup("tab");
    frame->Raise();
    frame->Show();
    traceStartup("shown");
    return true;
}

int firstRunExitStatus()
{
    return firstRunStatus;
}

bool versionTold()
{
    return versionOnly;
}

int LogicApp::OnExit()
{
    shutdownEngine();
    instanceChecker_.reset();
    // Nothing may reach the GUI log target from here on: a message box
    // during exit would never be answered.
    wxLog::FlushActive();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::OnExit();
    return 0;
}

} // namespace mgx
