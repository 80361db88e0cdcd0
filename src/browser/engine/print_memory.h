#pragma once
// The settings of the last print (printer, copies, two-sided, scale...) and
// the page setup (paper, orientation, margins), kept for the next print and
// across runs in one file, in GTK's own key-file format ("Print Settings"
// and "Page Setup" groups). No window: GTK's print objects only.
//
// Included by the engine's printing alone (and its test): GTK types.

#include <gtk/gtk.h>

#include <string>

namespace mgx {

class PrintMemory {
public:
    // Reads path when it exists; "" keeps everything in memory only. A file
    // that cannot be read is left as it is (the next print replaces it) and
    // loadError() says why.
    explicit PrintMemory(std::string path);
    ~PrintMemory();
    PrintMemory(const PrintMemory&) = delete;
    PrintMemory& operator=(const PrintMemory&) = delete;

    // Whether a print was made: its settings name a printer.
    bool hasPrinter() const;
    // Null until something was remembered. Owned by the memory.
    GtkPrintSettings* settings() const { return settings_; }
    GtkPageSetup* pageSetup() const { return pageSetup_; }

    // Keeps copies of what a print used, without what holds for one print
    // only (the pages chosen), and writes the file. False when it cannot be
    // written; error() says why.
    bool rememberPrint(GtkPrintSettings* settings, GtkPageSetup* pageSetup);
    // The page setup alone (the page setup dialog).
    bool rememberPageSetup(GtkPageSetup* pageSetup);

    const std::string& path() const { return path_; }
    const std::string& loadError() const { return loadError_; }
    const std::string& error() const { return error_; }

private:
    bool save();

    std::string path_;
    GtkPrintSettings* settings_ = nullptr;
    GtkPageSetup* pageSetup_ = nullptr;
    std::string loadError_;
    std::string error_;
};

} // namespace mgx
