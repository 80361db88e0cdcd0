#pragma once
// Starts the toolkit's GUI in a benchmark process (needs DISPLAY) without
// running its main loop, and pumps its events when asked.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <clocale>
#include <functional>

namespace mgx::bench {

class GuiSession {
public:
    GuiSession(int argc, char** argv)
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        wxApp::SetInstance(new wxApp);
        int wxArgc = 1;
        char* wxArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("bench"), nullptr};
        ok_ = wxEntryStart(wxArgc, wxArgv);
        if (!ok_)
            return;
        wxTheApp->CallOnInit();
        wxInitAllImageHandlers();
        // Nothing may wait for a message box.
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }
    ~GuiSession()
    {
        if (!ok_)
            return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Runs the event loop until done() is true or timeoutMs has passed; done()
// is asked every millisecond.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || std::chrono::steady_clock::now() > deadline)
            loop.Exit();
    });
    timer.Start(1);
    loop.Run();
    timer.Stop();
    return done();
}

inline void pumpFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    pumpUntil([end] { return std::chrono::steady_clock::now() >= end; }, milliseconds + 1000);
}

} // namespace mgx::bench
