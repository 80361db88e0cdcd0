#pragma once
// Shared by the frame's tests: fixture descriptions, a picture folder, and a
// fixture that makes a LogicFrame over a temporary installation folder.

#include "command_dispatcher.h"
#include "frame_keyboard.h"
#include "globals.h"
#include "logic_frame.h"
#include "page_find.h"
#include "search_commands.h"
#include "tabs.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>
#include <ostream>

// Readable wxString values in test failures.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}

namespace mgx::test {

inline wxString fixturePath(const wxString& name)
{
    return sourceDir() + "/tests/frame/fixtures/" + name;
}

inline wxString fixtureText(const wxString& name)
{
    return wxString::FromUTF8(readFile(fixturePath(name)));
}

// A PNG of one colour.
inline void writePng(const wxString& path, int width, int height, const wxColour& colour)
{
    writeFile(path, ""); // makes the folder
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// What faults.xml reports, in order.
inline std::vector<wxString> faultsMessages()
{
    return {
        "E362a Attribut label manquant sur une page",
        "E362b Attribut img manquant sur la page: ",
        "E362c Attribut label manquant sur un panel",
        "E362e Attribut label manquant sur un bouton",
        "E362f Attribut label manquant sur bouton id=X",
        "E362h Attributs sid et url manquant sur le bouton label=Sans lien du panel  de la page ",
        L"E362b Attribut img manquant sur la page: Tr\u00e9sorerie",
        "E362f Attribut img manquant sur le bouton Sans image",
        "E362e Attribut label manquant sur un bouton",
        "E362f Attribut label manquant sur bouton id=",
        L"E362h Attributs sid et url manquant sur le bouton label=Enfant du panel Docs de la page Tr\u00e9sorerie",
        "E362e Attribut label manquant sur un bouton",
        "E362f Attribut img manquant sur le bouton ",
        L"E362h Attributs sid et url manquant sur le bouton label= du panel Docs de la page Tr\u00e9sorerie",
        "E362f Attribut label manquant sur bouton id=",
    };
}

// Globals the frame reads or writes, put back after each test.
struct SavedGlobals {
    wxString installDir = mgx::installDir;
    wxString appName = mgx::appName;
    wxString currentLanguage = mgx::currentLanguage;
    wxString interfaceText = mgx::interfaceText;
    bool serverMode = mgx::serverMode;
    bool debugMode = mgx::debugMode;
    ~SavedGlobals()
    {
        mgx::installDir = installDir;
        mgx::appName = appName;
        mgx::currentLanguage = currentLanguage;
        mgx::interfaceText = interfaceText;
        mgx::interfaceDocument = wxXmlDocument();
        mgx::serverMode = serverMode;
        mgx::debugMode = debugMode;
    }
};

// Destroys a top-level window the way the toolkit does: at the next idle time.
inline void destroyNow(wxWindow* window)
{
    wxWeakRef<wxWindow> ref(window);
    if (ref)
        ref->Destroy();
    for (int i = 0; i < 10 && ref; ++i)
        wxTheApp->ProcessIdle();
}

// Runs the event loop until done() is true (asked every few milliseconds);
// gives up after timeoutMs, a bound for tests that would otherwise hang.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000)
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
    timer.Start(2);
    loop.Run();
    timer.Stop();
    return done();
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        mgx::installDir = install.path();
        writePng(install / "img/a.png", 32, 32, *wxBLUE);
        writePng(install / "img/b.png", 32, 32, *wxGREEN);
    }

    void TearDown() override { destroyNow(frame); }

    // What the frame left for later (calls after, windows to destroy) is done.
    static void runIdle()
    {
        for (int i = 0; i < 3; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
    }

    // The downloaded descriptions being read are applied, and what the
    // frame left for later is done.
    void waitForReadings()
    {
        EXPECT_TRUE(pumpUntil([this] { return !frame || !frame->ribbon().readingDescriptions(); }));
        runIdle();
    }

    // A frame whose start-up description is text (none when empty).
    LogicFrame* makeFrame(const wxString& text = wxString())
    {
        mgx::interfaceText = text;
        mgx::interfaceDocument = wxXmlDocument();
        if (!text.empty()) {
            wxLogNull quiet;
            const wxScopedCharBuffer bytes = text.utf8_str();
            wxMemoryInputStream stream(bytes.data(), bytes.length());
            mgx::interfaceDocument.Load(stream);
        }
        frame = new LogicFrame(nullptr, wxString());
        return frame;
    }

    SavedGlobals saved;
    CapturedLog log; // also keeps the GUI log target from showing message boxes
    TempDir install;
    wxWeakRef<LogicFrame> frame;
};

} // namespace mgx::test
