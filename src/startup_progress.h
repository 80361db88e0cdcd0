#pragma once
// Start-up's long waits (the local servers, the connection, the interface
// download) run on a worker thread while the GUI thread keeps a small window
// painting and answering; the window shows once start-up has taken about half
// a second. Closing it gives up: transfers end at once, and start-up stops
// after the step in progress, leaving the servers as they are.

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace mgx {

class StartupWindow;

enum class StartupStep { StartingDatabase, StartingWebServer, Connecting, DownloadingInterface };

// The step's text in the chosen language.
wxString startupStepText(StartupStep step);

class StartupProgress {
public:
    // withWindow false: nothing is shown (a first run ends without a window).
    // startedAt: when the program started, which the half second counts from.
    StartupProgress(bool withWindow, std::chrono::steady_clock::time_point startedAt);
    ~StartupProgress();
    StartupProgress(const StartupProgress&) = delete;
    StartupProgress& operator=(const StartupProgress&) = delete;

    // Runs work to its end on a worker thread; returns its result, or false
    // when the user gave up. The work must not touch the settings or any
    // window: those stay on the GUI thread.
    bool run(StartupStep step, const std::function<bool()>& work);

    // Shows step for quick work the GUI thread does itself next (a server
    // start, which writes the settings).
    void step(StartupStep step);

    // True once the user closed the window.
    bool cancelled() const { return cancelled_; }

    // Out of the way of a dialog, or of the main window.
    void hide();

private:
    void showIfSlow();

    const bool withWindow_;
    const std::chrono::steady_clock::time_point started_;
    std::atomic<bool> cancelled_{false};
    StartupWindow* window_ = nullptr;
};

} // namespace mgx
