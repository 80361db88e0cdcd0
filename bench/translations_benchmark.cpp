// Translations: loadTranslations over 50 ".lang" files holding 20 000
// entries (some files in a sub-folder, comments and blank lines between the
// entries, accented texts).
//
// Baseline: reading the same files' bytes, the input every way of loading
// them has to take in.
#include "globals.h"
#include "translations.h"

#include <benchmark/benchmark.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>

namespace {

constexpr int files = 50;
constexpr int entriesPerFile = 400;
const char* const language = "fr_FR";

wxString root;
wxArrayString langFiles;

void prepare()
{
    // CreateTempFileName creates an empty file to reserve a unique name; it has to go before a
    // folder can take that name.
    root = wxFileName::CreateTempFileName("mgx-bench-lang");
    wxRemoveFile(root);
    const wxString folder = root + "/langs/" + language;
    // wxPATH_MKDIR_FULL also makes the missing parents, from root down to the language folder.
    wxFileName::Mkdir(folder + "/modules", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (int f = 0; f < files; ++f) {
        // Every fifth file, 0, 5 and so on to 45, goes to the sub-folder: ten of the fifty.
        const wxString path = wxString::Format("%s/%s%02d.lang", folder + (f % 5 == 0 ? "/modules" : ""), "part", f);
        wxString text = "# Traductions du module " + wxString::Format("%d", f) + "\n\n";
        for (int e = 0; e < entriesPerFile; ++e) {
            // Numbered across files, so no key repeats: entry 7 of file 3 is 3 * 400 + 7 = 1207.
            const int n = f * entriesPerFile + e;
            text << wxString::Format("Texte num%s %d de l'interface = ", wxString::FromUTF8("\xc3\xa9ro"), n)
                 << wxString::FromUTF8("Traduction num\xc3\xa9ro ") << n << " du texte, avec assez de mots\n";
            if (e % 50 == 0)
                text << "# groupe suivant\n\n";
        }
        // Closed at the end of each pass, so the text is on disk before anything is timed.
        wxFFile out(path, "wb");
        out.Write(text, wxConvUTF8);
        langFiles.Add(path);
    }
    // loadTranslations takes no arguments: folder and language reach it through these globals.
    mgx::installDir = root;
    mgx::currentLanguage = language;
}

void BM_LoadTranslations(benchmark::State& state)
{
    for (auto _ : state) {
        mgx::loadTranslations();
        benchmark::DoNotOptimize(mgx::translations.size());
    }
    // Outside the timed loop, so the check costs the measurement nothing; anything but 50 * 400 =
    // 20000 entries marks the run as failed.
    if (mgx::translations.size() != static_cast<size_t>(files * entriesPerFile))
        state.SkipWithError("not every entry was loaded");
    state.counters["entries"] = static_cast<double>(mgx::translations.size());
}

void BM_ReadFilesBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        size_t bytes = 0;
        wxArrayString found;
        // wxDIR_DIRS makes the search descend into "modules"; without it ten files would be
        // missed. The listing and the UTF-8 decoding are timed along with the reads.
        wxDir::GetAllFiles(root + "/langs/" + language, &found, "*.lang", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (const wxString& path : found) {
            wxFFile in(path, "rb");
            wxString text;
            in.ReadAll(&text, wxConvUTF8);
            bytes += text.length();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK(BM_ReadFilesBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LoadTranslations)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    benchmark::Initialize(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // root exists only once prepare has run, and both benchmarks need its files until here.
    wxDir::Remove(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
