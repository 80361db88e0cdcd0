// The ribbon: setupUI on a description of 40 pages x 8 panels x 12 buttons
// with pictures, then 200 successive rebuilds of the same frame (each
// replaces the pages of the one before), the selection of pages not built
// yet, and the longest time the window does not serve its events while a
// downloaded "menu.xml" of 8 MiB replaces the ribbon. In-process, under an
// X server.
//
// Baselines: the toolkit alone building the same ribbon (pages, panels,
// button bars, 3840 buttons) by direct calls with bitmaps already in memory:
// what any program showing this ribbon pays, without reading a description
// or a picture file; and the same for one page of it. For the 8 MiB
// description: the same file read, parsed, checked and applied on the GUI
// thread, as a download was before.
#include "gui_main.h"

#include "globals.h"
#include "control_ids.h"
#include "download_events.h"
#include "interface_download.h"
#include "interface_text.h"
#include "logic_frame.h"
#include "metro_art_provider.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/weakref.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int pages = 40;
constexpr int panelsPerPage = 8;
constexpr int buttonsPerPanel = 12;
constexpr int buttonPictures = 96;
constexpr int rebuilds = 200;

wxString pictureFolder;
wxString description;
// The 8 MiB descriptions, two that differ only in their "app" (so that each
// download is a new text), and where the browser saves a download.
std::string largeDescriptions[2];
wxString downloadPath;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void writePicture(const wxString& name, int size, int seed)
{
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            image.SetRGB(x, y, (x * 7 + seed * 13) & 255, (y * 5 + seed * 29) & 255, (seed * 53) & 255);
            image.SetAlpha(x, y, (x + y) % 5 == 0 ? 0 : 255);
        }
    image.SaveFile(pictureFolder + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// The ribbon of the other rows, each button with help texts in several
// languages (elements the loader does not read) until the text is just
// under the 8 MiB a download may have: a large description whose parse and
// check are the work, and whose ribbon is that of the other rows.
std::string largeDescription(const char* app);

wxString buttonPicture(int page, int panel, int button)
{
    return wxString::Format("b%02d", (page * panelsPerPage * buttonsPerPanel + panel * buttonsPerPanel + button) %
                                         buttonPictures);
}

// The pictures in a temporary installation folder and the description text.
void prepare()
{
    const wxString root = wxFileName::CreateTempFileName("mgx-bench-ribbon");
    wxRemoveFile(root);
    wxFileName::Mkdir(root + "/img", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    mgx::installDir = root;
    pictureFolder = root + "/img";
    writePicture("a", 32, 0);
    for (int i = 0; i < buttonPictures; ++i)
        writePicture(wxString::Format("b%02d", i), 32, i + 1);
    for (int i = 0; i < pages; ++i)
        writePicture(wxString::Format("p%02d", i), 16, i + 101);

    wxString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<description><main><ui app=\"Bench\">\n";
    for (int p = 0; p < pages; ++p) {
        text << wxString::Format("<page ui=\"1\" label=\"Page %d\" img=\"p%02d\">\n", p, p);
        for (int q = 0; q < panelsPerPage; ++q) {
            text << wxString::Format("<panel label=\"Panneau %d.%d\" img=\"a\" s_id=\"#dialog-%d-%d\">\n", p, q, p, q);
            for (int b = 0; b < buttonsPerPanel; ++b)
                text << wxString::Format("<button label=\"Bouton %d.%d.%d\" img=\"%s\" sid=\"/page/%d/%d/%d\"/>\n", p, q,
                                         b, buttonPicture(p, q, b), p, q, b);
            text << "</panel>\n";
        }
        text << "</page>\n";
    }
    text << "</ui></main></description>\n";
    description = text;

    largeDescriptions[0] = largeDescription("Bench A");
    largeDescriptions[1] = largeDescription("Bench B");
    wxFileName::Mkdir(root + "/instances", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    downloadPath = root + "/instances/menu.xml";
}

std::string largeDescription(const char* app)
{
    const std::string tip = "Ouvre la page, avec les valeurs du dossier en cours et les droits de l'utilisateur.";
    const char* languages[] = {"fr", "en", "ar", "de", "es", "it"};
    // padding: tips in a "help" element after the pages (read by the parser,
    // not by the loader), for the last few hundred kilobytes.
    auto body = [&](int tips, int padding = 0) {
        std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<description><main><ui app=\"") +
                           app + "\">\n";
        char line[256];
        for (int p = 0; p < pages; ++p) {
            std::snprintf(line, sizeof line, "<page ui=\"1\" label=\"Page %d\" img=\"p%02d\">\n", p, p);
            text += line;
            for (int q = 0; q < panelsPerPage; ++q) {
                std::snprintf(line, sizeof line, "<panel label=\"Panneau %d.%d\" img=\"a\" s_id=\"#dialog-%d-%d\">\n",
                              p, q, p, q);
                text += line;
                for (int b = 0; b < buttonsPerPanel; ++b) {
                    std::snprintf(line, sizeof line, "<button label=\"Bouton %d.%d.%d\" img=\"%s\" sid=\"/page/%d/%d/%d\">\n",
                                  p, q, b, buttonPicture(p, q, b).utf8_string().c_str(), p, q, b);
                    text += line;
                    for (int t = 0; t < tips; ++t) {
                        std::snprintf(line, sizeof line, "<tip lang=\"%s\" n=\"%d\">", languages[t % 6], t);
                        text += line + tip + "</tip>\n";
                    }
                    text += "</button>\n";
                }
                text += "</panel>\n";
            }
            text += "</page>\n";
        }
        if (padding > 0) {
            text += "<help>\n";
            for (int t = 0; t < padding; ++t) {
                std::snprintf(line, sizeof line, "<tip lang=\"%s\" n=\"%d\">", languages[t % 6], t);
                text += line + tip + "</tip>\n";
            }
            text += "</help>\n";
        }
        return text + "</ui></main></description>\n";
    };
    // As many tips as fit, on every button, then in the help element.
    const size_t empty = body(0).size(), withOne = body(1).size();
    const int tips = static_cast<int>((mgx::maxInterfaceBytes - empty) / (withOne - empty));
    const size_t full = body(tips).size();
    const size_t onePadding = body(tips, 1).size() - full;
    const int padding = static_cast<int>((mgx::maxInterfaceBytes - full) / (onePadding + 2)); // wider numbers
    return body(tips, padding);
}

void cleanUp()
{
    if (!mgx::installDir.empty())
        wxDir::Remove(mgx::installDir, wxPATH_RMDIR_RECURSIVE);
}

// A frame with no ribbon yet: the start-up description is left empty.
mgx::LogicFrame* emptyFrame()
{
    mgx::interfaceText.clear();
    mgx::interfaceDocument = wxXmlDocument();
    wxLogNull quiet; // "Fichier de configuration invalide."
    return new mgx::LogicFrame(nullptr, wxString());
}

// Each first build starts from the program's first id, as a run that builds
// this ribbon once does. Rebuilds go on counting (the counter wraps).
void resetControlIds()
{
    mgx::nextControlId = 20000;
}

void destroy(wxWindow* window)
{
    wxWeakRef<wxWindow> ref(window);
    window->Destroy();
    for (int i = 0; i < 10 && ref; ++i)
        wxTheApp->ProcessIdle();
}

// Megabytes the heap holds.
double heapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The first setupUI of a frame, before it is shown (as at start-up).
void BM_RibbonFirstBuild(benchmark::State& state)
{
    for (auto _ : state) {
        mgx::LogicFrame* frame = emptyFrame();
        resetControlIds();
        const auto start = Clock::now();
        const bool built = frame->ribbon().setupUI(description);
        state.SetIterationTime(msSince(start) / 1000.0);
        if (!built || frame->ribbon().bar()->GetPageCount() != pages)
            state.SkipWithError("the description was not built");
        destroy(frame);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What the window does at its next idle time (the replaced pages removed).
void idleOnce()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// A frame shown with the description applied, given time to paint.
mgx::LogicFrame* shownFrame()
{
    mgx::LogicFrame* frame = emptyFrame();
    resetControlIds();
    frame->ribbon().setupUI(description);
    frame->Show();
    mgx::bench::pumpFor(200);
    return frame;
}

// The same frame rebuilt 200 times from the same description. A rebuild's
// time is setupUI and the idle pass after it that removes the replaced
// pages; an iteration's time is the median rebuild, the counters tell the
// slowest and what the heap holds after the last rebuild beyond what it held
// after the first (the resident set says little: it reuses what earlier
// frames freed).
void BM_RibbonRebuilds(benchmark::State& state)
{
    for (auto _ : state) {
        mgx::LogicFrame* frame = shownFrame();
        std::vector<double> times;
        double heapAfterFirst = 0;
        for (int i = 0; i < rebuilds; ++i) {
            const auto start = Clock::now();
            frame->ribbon().setupUI(description);
            idleOnce();
            times.push_back(msSince(start));
            // What the rebuild left to paint and lay out is done before the next.
            mgx::bench::pumpFor(20);
            if (i == 0)
                heapAfterFirst = heapMB();
        }
        const double heapGrowth = heapMB() - heapAfterFirst;
        if (frame->ribbon().bar()->GetPageCount() != static_cast<size_t>(pages))
            state.SkipWithError("the replaced pages were not removed");
        state.SetIterationTime(median(times) / 1000.0);
        state.counters["slowest_ms"] = *std::max_element(times.begin(), times.end());
        state.counters["first_ms"] = times.front();
        state.counters["last_ms"] = times.back();
        state.counters["heap_MB_growth"] = heapGrowth;
        destroy(frame);
    }
}

// Selecting, in a shown frame, each page not built yet (all but the first):
// the page's panels and buttons are made as it is shown. An iteration's time
// is the median selection, a counter the slowest.
void BM_RibbonSelectPage(benchmark::State& state)
{
    for (auto _ : state) {
        mgx::LogicFrame* frame = shownFrame();
        wxRibbonBar* ribbon = frame->ribbon().bar();
        std::vector<double> times;
        for (int p = 1; p < pages; ++p) {
            const auto start = Clock::now();
            ribbon->SetActivePage(static_cast<size_t>(p));
            times.push_back(msSince(start));
            mgx::bench::pumpFor(20);
        }
        if (ribbon->GetPage(pages - 1)->GetChildren().GetCount() != panelsPerPage)
            state.SkipWithError("the selected page was not built");
        state.SetIterationTime(median(times) / 1000.0);
        state.counters["slowest_ms"] = *std::max_element(times.begin(), times.end());
        destroy(frame);
    }
}

// The longest time the GUI thread stays away from its event loop while an
// 8 MiB "menu.xml" replaces the ribbon of a shown frame: from the download
// event (queued, as the browser raises it) until the new ribbon is applied,
// its replaced pages removed and the window painted. A 1 ms timer stamps
// each return to the loop; the figure is the widest gap between stamps
// (1 ms finer than the timer cannot be seen). An iteration is one download.
//
// onGuiThread: the baseline, the file read, parsed, checked and applied in
// the download's handler, as it was before the reader's thread.
void measureLargeDownload(benchmark::State& state, bool onGuiThread)
{
    mgx::LogicFrame* frame = shownFrame();
    const wxEventTypeTag<wxCommandEvent> runOld(wxNewEventType());
    frame->Bind(runOld, [frame](wxCommandEvent& event) {
        const wxString text = mgx::readDownloadedText(event.GetString());
        wxRemoveFile(event.GetString());
        frame->ribbon().setupUI(text);
    }, wxID_ANY);
    int round = 0;
    std::vector<double> stalls, latencies;
    for (auto _ : state) {
        const std::string& bytes = largeDescriptions[round++ % 2];
        {
            wxFFile file(downloadPath, "wb");
            file.Write(bytes.data(), bytes.size());
        }
        const wxString app = wxString::FromUTF8(round % 2 ? "Bench A" : "Bench B");
        mgx::appName.clear();

        const auto start = Clock::now();
        Clock::time_point last = Clock::now();
        double stall = 0;
        wxTimer stamp;
        stamp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const Clock::time_point now = Clock::now();
            stall = std::max(stall, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        stamp.Start(1);
        auto* done = new wxCommandEvent(onGuiThread ? runOld : mgx::EVT_DOWNLOAD_COMPLETED, wxID_ANY);
        done->SetString(downloadPath);
        wxQueueEvent(frame, done);
        const bool applied = mgx::bench::pumpUntil(
            [&] { return mgx::appName == app && !frame->ribbon().readingDescriptions(); }, 120000);
        latencies.push_back(msSince(start));
        mgx::bench::pumpFor(100); // the idle pass removing the replaced pages, the painting
        stamp.Stop();
        state.SetIterationTime(stall / 1000.0);
        stalls.push_back(stall);
        if (!applied || frame->ribbon().bar()->GetPageCount() != pages)
            state.SkipWithError("the description was not applied");
    }
    state.counters["slowest_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["applied_after_ms"] = median(latencies);
    state.counters["MiB"] = static_cast<double>(largeDescriptions[0].size()) / (1024.0 * 1024.0);
    destroy(frame);
}

void BM_LargeDownloadStall(benchmark::State& state)
{
    measureLargeDownload(state, false);
}

void BM_LargeDownloadOnGuiThreadBaseline(benchmark::State& state)
{
    measureLargeDownload(state, true);
}

// The toolkit alone: the same widgets by direct calls, bitmaps in memory.
void BM_ToolkitRibbonBaseline(benchmark::State& state)
{
    std::vector<wxBitmap> bitmaps;
    for (int i = 0; i < buttonPictures; ++i)
        bitmaps.emplace_back(wxImage(pictureFolder + wxString::Format("/b%02d.png", i), wxBITMAP_TYPE_PNG));
    const wxBitmap pageIcon(wxImage(pictureFolder + "/p00.png", wxBITMAP_TYPE_PNG));
    const wxBitmap panelIcon(wxImage(pictureFolder + "/a.png", wxBITMAP_TYPE_PNG));
    for (auto _ : state) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "baseline", wxDefaultPosition, wxSize(1024, 630));
        const auto start = Clock::now();
        frame->Freeze();
        auto* ribbon = new wxRibbonBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_PAGE_ICONS |
                                           wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                                           wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS | wxBORDER_NONE);
        ribbon->SetArtProvider(new mgx::wxRibbonMetroArtProvider);
        int id = 20001;
        for (int p = 0; p < pages; ++p) {
            auto* page = new wxRibbonPage(ribbon, wxID_ANY, wxString::Format("Page %d", p), pageIcon);
            for (int q = 0; q < panelsPerPage; ++q) {
                auto* panel = new wxRibbonPanel(page, wxID_ANY, wxString::Format("Panneau %d.%d", p, q), panelIcon,
                                                wxDefaultPosition, wxDefaultSize,
                                                wxRIBBON_PANEL_MINIMISE_BUTTON | wxRIBBON_PANEL_EXT_BUTTON);
                auto* bar = new wxRibbonButtonBar(panel, wxID_ANY);
                for (int b = 0; b < buttonsPerPanel; ++b)
                    bar->AddButton(id++, wxString::Format("Bouton %d.%d.%d", p, q, b),
                                   bitmaps[(p * panelsPerPage * buttonsPerPanel + q * buttonsPerPanel + b) %
                                           buttonPictures],
                                   wxEmptyString);
            }
        }
        ribbon->Realize();
        frame->Thaw();
        state.SetIterationTime(msSince(start) / 1000.0);
        destroy(frame);
    }
}

// The toolkit alone making one page as it is selected: 8 panels of 12
// buttons by direct calls, bitmaps in memory, in a shown ribbon of 40 empty
// pages; an iteration's time is the median of the 39 pages.
void BM_ToolkitPageBaseline(benchmark::State& state)
{
    std::vector<wxBitmap> bitmaps;
    for (int i = 0; i < buttonPictures; ++i)
        bitmaps.emplace_back(wxImage(pictureFolder + wxString::Format("/b%02d.png", i), wxBITMAP_TYPE_PNG));
    const wxBitmap pageIcon(wxImage(pictureFolder + "/p00.png", wxBITMAP_TYPE_PNG));
    const wxBitmap panelIcon(wxImage(pictureFolder + "/a.png", wxBITMAP_TYPE_PNG));
    for (auto _ : state) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "baseline", wxDefaultPosition, wxSize(1024, 630));
        auto* ribbon = new wxRibbonBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_PAGE_ICONS |
                                           wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                                           wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS | wxBORDER_NONE);
        ribbon->SetArtProvider(new mgx::wxRibbonMetroArtProvider);
        std::vector<wxRibbonPage*> made;
        for (int p = 0; p < pages; ++p)
            made.push_back(new wxRibbonPage(ribbon, wxID_ANY, wxString::Format("Page %d", p), pageIcon));
        ribbon->Realize();
        frame->Show();
        mgx::bench::pumpFor(200);
        std::vector<double> times;
        int id = 20001;
        for (int p = 1; p < pages; ++p) {
            const auto start = Clock::now();
            wxRibbonPage* page = made[p];
            for (int q = 0; q < panelsPerPage; ++q) {
                auto* panel = new wxRibbonPanel(page, wxID_ANY, wxString::Format("Panneau %d.%d", p, q), panelIcon,
                                                wxDefaultPosition, wxDefaultSize,
                                                wxRIBBON_PANEL_MINIMISE_BUTTON | wxRIBBON_PANEL_EXT_BUTTON);
                auto* bar = new wxRibbonButtonBar(panel, wxID_ANY);
                for (int b = 0; b < buttonsPerPanel; ++b)
                    bar->AddButton(id++, wxString::Format("Bouton %d.%d.%d", p, q, b),
                                   bitmaps[(p * panelsPerPage * buttonsPerPanel + q * buttonsPerPanel + b) %
                                           buttonPictures],
                                   wxEmptyString);
            }
            page->Realize();
            ribbon->SetActivePage(page);
            times.push_back(msSince(start));
            mgx::bench::pumpFor(20);
        }
        state.SetIterationTime(median(times) / 1000.0);
        destroy(frame);
    }
}

} // namespace

BENCHMARK(BM_ToolkitRibbonBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_RibbonFirstBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_RibbonRebuilds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ToolkitPageBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RibbonSelectPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_LargeDownloadOnGuiThreadBaseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5);
BENCHMARK(BM_LargeDownloadStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    mgx::bench::GuiSession gui(argc, argv);
    if (!gui.ok())
        return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}
