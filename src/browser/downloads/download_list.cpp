/*
 * Keeps the downloads in a vector, where each entry goes once from Running to a final status.
 * start() adds an entry and returns the temporary file to write; progress() and end() find it by
 * id and ignore one that is unknown or has ended. Each of them reports through changed() to the
 * listeners. Entries are not removed, but start() may move them in memory, so a pointer from
 * find() must not be kept across it.
 */
#include "download_list.h"

#include "translations.h"

#include <wx/filename.h>

#include <algorithm>

namespace mgx {

wxString DownloadEntry::name() const
{
    return wxFileName(path).GetFullName();
}

wxString DownloadList::start(int id, const wxString& path, std::function<void()> cancel)
{
    DownloadEntry entry;
    entry.id = id;
    entry.path = path;
    entry.cancel = std::move(cancel);
    entry.partial = std::make_shared<FileReplacement>(path);
    // Read before the entry is moved into the vector, which leaves its partial empty.
    const wxString temporary = entry.partial->temporary();
    entries_.push_back(std::move(entry));
    changed(id);
    return temporary;
}

const DownloadEntry* DownloadList::find(int id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const DownloadEntry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

DownloadEntry* DownloadList::findEntry(int id)
{
    // Casting const away is allowed here, since this method is not const and so may change
    // entries_.
    return const_cast<DownloadEntry*>(find(id));
}

int DownloadList::runningCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const DownloadEntry& e) { return e.running(); }));
}

void DownloadList::progress(int id, std::uint64_t received, std::uint64_t total, double seconds)
{
    DownloadEntry* entry = findEntry(id);
    if (!entry || !entry->running())
        return;
    entry->received = received;
    entry->total = total;
    entry->estimate.add(seconds, received);
    changed(id);
}

void DownloadList::end(int id, DownloadStatus status, const wxString& failure)
{
    DownloadEntry* entry = findEntry(id);
    // The first end counts: once cancelAll() has ended a download, a later end from the engine
    // changes nothing.
    if (!entry || !entry->running())
        return;
    entry->status = status;
    entry->failure = failure;
    if (status == DownloadStatus::Complete) {
        // The final status depends on the rename, so the listeners are told only after it: they
        // see Complete only when the file has its chosen name.
        if (!entry->partial->commit()) {
            entry->status = DownloadStatus::Failed;
            entry->failure = translate("le fichier n'a pas pu prendre son nom");
        }
    } else {
        entry->partial->discard();
    }
    // Dropped before the listeners are called, so that they find an ended entry without a
    // replacement file.
    entry->partial.reset();
    entry->cancel = nullptr;
    changed(id);
}

void DownloadList::cancel(int id)
{
    DownloadEntry* entry = findEntry(id);
    if (entry && entry->running() && entry->cancel)
        entry->cancel();
}

void DownloadList::cancelAll()
{
    // Goes by the entries themselves, so a download without a cancel function is still marked as
    // cancelled and its partial file discarded.
    for (DownloadEntry& entry : entries_)
        if (entry.running()) {
            if (entry.cancel)
                entry.cancel();
            // The engine's end may not come before the program's.
            end(entry.id, DownloadStatus::Canceled);
        }
}

wxString DownloadList::statusText(const DownloadEntry& entry, const ProgressWords& words) const
{
    switch (entry.status) {
    case DownloadStatus::Running:
        // The estimate is worked out anew at each call from the samples kept in the entry, so
        // asking for the text changes nothing.
        return progressText(entry.received, entry.total, entry.estimate.secondsLeft(entry.total), words);
    case DownloadStatus::Complete:
        return sizeText(entry.received, words);
    case DownloadStatus::Canceled:
        return translate(L"Annulé");
    case DownloadStatus::Failed:
        break;
    }
    wxString text = translate(L"Échec : %s");
    // A failure without a stated cause reads "Échec : raison inconnue".
    text.Replace("%s", translate(entry.failure.empty() ? wxString("raison inconnue") : entry.failure), false);
    return text;
}

wxString DownloadList::endNews(const DownloadEntry& entry, const ProgressWords& words) const
{
    wxString news;
    switch (entry.status) {
    case DownloadStatus::Running:
        return wxString();
    case DownloadStatus::Complete:
        news = translate(L"Téléchargement terminé : %s");
        break;
    case DownloadStatus::Canceled:
        news = translate(L"Téléchargement annulé : %s");
        break;
    case DownloadStatus::Failed:
        news = translate(L"Téléchargement échoué : %s");
        break;
    }
    news.Replace("%s", entry.name(), false);
    // A cancelled download's status text would only repeat the news: it stays "Téléchargement
    // annulé : a.pdf", where a complete one goes on with its size.
    if (entry.status != DownloadStatus::Canceled)
        news += ", " + statusText(entry, words);
    return news;
}

int DownloadList::listen(Listener listener)
{
    // Tokens count up from 1 and are not used again, so an old token cannot remove a newer
    // listener.
    listeners_.emplace_back(++lastToken_, std::move(listener));
    return lastToken_;
}

void DownloadList::stopListening(int token)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [token](const auto& l) { return l.first == token; }),
                     listeners_.end());
}

void DownloadList::changed(int id)
{
    // A listener may stop listening meanwhile.
    const auto listeners = listeners_;
    // Walks the copy, so a listener added or removed during the round counts from the next change
    // on.
    for (const auto& listener : listeners)
        listener.second(id);
}

DownloadList& userDownloads()
{
    // Not deleted at exit, so code that runs late can still use the list.
    static auto* list = new DownloadList;
    return *list;
}

} // namespace mgx
