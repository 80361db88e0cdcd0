#pragma once
// The downloads of this run that the user saved to a folder of theirs: what
// the downloads list shows and acts on. Each is written under a temporary
// name beside the file chosen (FileReplacement) and takes the chosen name
// only when complete: a failed or cancelled download leaves nothing under it,
// and a file it replaces stays whole until then. The silent downloads of
// interface descriptions are not here.

#include "download_progress.h"
#include "file_replacement.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mgx {

enum class DownloadStatus { Running, Complete, Failed, Canceled };

struct DownloadEntry {
    int id = 0;
    wxString path; // the file chosen
    DownloadStatus status = DownloadStatus::Running;
    std::uint64_t received = 0;
    std::uint64_t total = 0; // 0: unknown
    wxString failure;        // why it failed
    TimeLeftEstimate estimate;
    std::function<void()> cancel;             // stops the engine's download while it runs
    std::shared_ptr<FileReplacement> partial; // while it runs

    wxString name() const;
    bool running() const { return status == DownloadStatus::Running; }
};

class DownloadList {
public:
    // Told after each change, with the download's id.
    using Listener = std::function<void(int id)>;

    // A download to path begins; returns the file the engine is to write.
    wxString start(int id, const wxString& path, std::function<void()> cancel);
    bool contains(int id) const { return find(id) != nullptr; }
    const DownloadEntry* find(int id) const;
    // Oldest first.
    const std::vector<DownloadEntry>& entries() const { return entries_; }
    int runningCount() const;

    void progress(int id, std::uint64_t received, std::uint64_t total, double seconds);
    // The engine's end: a complete one takes its name now (a rename that
    // fails makes it failed, and says why); any other leaves no file.
    void end(int id, DownloadStatus status, const wxString& failure = wxString());
    // Asks a running download to stop; its end comes from the engine.
    void cancel(int id);
    // Stops every running download and removes what they wrote (the program ends).
    void cancelAll();

    // What the list says of it: "3,2 Mo sur 24 Mo, 4 s restantes",
    // "24 Mo", "Annulé", "Échec : …".
    wxString statusText(const DownloadEntry& entry, const ProgressWords& words) const;
    // What a screen reader is told when it ends: "Téléchargement terminé :
    // a.pdf, 24 Mo"; nothing while it runs.
    wxString endNews(const DownloadEntry& entry, const ProgressWords& words) const;

    int listen(Listener listener);
    void stopListening(int token);

private:
    DownloadEntry* findEntry(int id);
    void changed(int id);

    std::vector<DownloadEntry> entries_;
    std::vector<std::pair<int, Listener>> listeners_;
    int lastToken_ = 0;
};

// The one list of the run.
DownloadList& userDownloads();

} // namespace mgx
