#include "startup_progress.h"

#include "http_get.h"
#include "startup_window.h"
#include "translations.h"

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace mgx {

namespace {

// Start-up that takes longer than this shows where it is.
constexpr std::chrono::milliseconds silentFor{500};

// What the work logs on its thread, kept to be logged again on the GUI
// thread once it is done: the messages then come in order with what start-up
// shows next (a refused description's message before the address dialog),
// not whenever the toolkit next flushes messages of other threads.
class KeptLog : public wxLog {
public:
    struct Entry {
        wxLogLevel level;
        wxString text;
    };
    std::vector<Entry> entries;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        entries.push_back({level, text});
    }
};

} // namespace

wxString startupStepText(StartupStep step)
{
    switch (step) {
    case StartupStep::StartingDatabase:
        return translate(L"Démarrage de la base de données…");
    case StartupStep::StartingWebServer:
        return translate(L"Démarrage du serveur web…");
    case StartupStep::Connecting:
        return translate(L"Connexion au serveur…");
    case StartupStep::DownloadingInterface:
        return translate(L"Téléchargement de l'interface…");
    }
    return wxString();
}

StartupProgress::StartupProgress(bool withWindow, std::chrono::steady_clock::time_point startedAt)
    : withWindow_(withWindow), started_(startedAt)
{
}

StartupProgress::~StartupProgress()
{
    if (window_)
        window_->Destroy();
}

void StartupProgress::hide()
{
    if (window_)
        window_->Hide();
}

void StartupProgress::showIfSlow()
{
    if (!withWindow_ || cancelled_ || std::chrono::steady_clock::now() - started_ < silentFor)
        return;
    if (!window_) {
        window_ = new StartupWindow([this] {
            cancelled_ = true;
            abortTransfers(true);
        });
    }
    if (!window_->IsShown()) {
        window_->Show();
        window_->Update();
    }
}

void StartupProgress::step(StartupStep step)
{
    if (!withWindow_ || cancelled_)
        return;
    showIfSlow();
    if (window_ && window_->IsShown()) {
        window_->setStep(startupStepText(step));
        window_->Update();
    }
}

bool StartupProgress::run(StartupStep step, const std::function<bool()>& work)
{
    if (cancelled_)
        return false;
    if (!withWindow_)
        return work();

    if (window_)
        window_->setStep(startupStepText(step));
    std::atomic<bool> done{false};
    bool result = false;
    KeptLog kept;
    std::thread worker([&] {
        wxLog::SetThreadActiveTarget(&kept);
        result = work();
        wxLog::SetThreadActiveTarget(nullptr);
        done = true;
        wxWakeUpIdle();
    });

    // The GUI thread only paints and answers the window meanwhile; nothing
    // else of the program runs here.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    while (!done) {
        const bool wasShown = window_ && window_->IsShown();
        showIfSlow();
        if (window_ && !wasShown)
            window_->setStep(startupStepText(step));
        loop.DispatchTimeout(20);
    }
    worker.join();
    for (const KeptLog::Entry& entry : kept.entries) {
        if (entry.level <= wxLOG_Info)
            wxLogGeneric(entry.level, "%s", entry.text);
        else // a developer's trace, asked for with WXTRACE
            std::fprintf(stderr, "%s\n", static_cast<const char*>(entry.text.utf8_str()));
    }
    return result && !cancelled_;
}

} // namespace mgx
