#include "startup_progress.h"

#include "http_get.h"
#include "startup_window.h"
#include "translations.h"

#include <wx/evtloop.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <thread>

namespace mgx {

namespace {

// Start-up that takes longer than this shows where it is.
constexpr std::chrono::milliseconds silentFor{500};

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
    std::thread worker([&] {
        result = work();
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
    return result && !cancelled_;
}

} // namespace mgx
