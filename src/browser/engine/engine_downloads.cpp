// Downloads: where each goes is asked of the client of the view that started
// it; how it ended is told to the same client.

#include "engine_private.h"

#include <glib/gstdio.h>

namespace mgx::engine::detail {

namespace {

struct DownloadState {
    int id = 0;
    BrowserRef browser;
    ClientRef client;
    wxString url;
    Initiator initiator;
    wxString responseUrl;
    wxString path;
    std::uint64_t maxBytes = 0; // 0: no limit
    bool failed = false;
    bool canceled = false;
    bool tooLarge = false;
    bool destinationSet = false; // the engine writes to path
    bool ended = false;          // "finished" has come
    wxString failure;
    gint64 lastReport = 0;       // g_get_monotonic_time of the last progress told
    RunningDownloadRef control;
};
using DownloadStateRef = std::shared_ptr<DownloadState>;

class DownloadDecision : public DownloadCallback {
public:
    DownloadDecision(WebKitDownload* download, DownloadStateRef state)
        : download_(WEBKIT_DOWNLOAD(g_object_ref(download))), state_(std::move(state))
    {
    }
    ~DownloadDecision() override
    {
        if (!decided_)
            Cancel();
        g_object_unref(download_);
    }
    void Continue(const wxString& path, std::uint64_t maxBytes) override
    {
        if (decided_)
            return;
        decided_ = true;
        state_->path = path;
        state_->maxBytes = maxBytes;
        WebKitURIResponse* response = webkit_download_get_response(download_);
        const guint64 announced = response ? webkit_uri_response_get_content_length(response) : 0;
        if (maxBytes > 0 && announced > maxBytes) {
            state_->tooLarge = true;
            webkit_download_cancel(download_);
            return;
        }
        gchar* uri = g_filename_to_uri(utf8(path).c_str(), nullptr, nullptr);
        if (!uri) {
            state_->canceled = true;
            webkit_download_cancel(download_);
            return;
        }
        webkit_download_set_allow_overwrite(download_, TRUE);
        webkit_download_set_destination(download_, uri);
        state_->destinationSet = true;
        g_free(uri);
    }
    void Cancel() override
    {
        if (decided_)
            return;
        decided_ = true;
        state_->canceled = true;
        webkit_download_cancel(download_);
    }

private:
    WebKitDownload* download_;
    DownloadStateRef state_;
    bool decided_ = false;
};

// Cancels from the toolkit's side, whenever the user asks. The engine keeps
// its download while it runs; held here it would never go when the engine
// ends it with no signal (its network process gone), the download holding
// this through its handlers' state.
class DownloadControl : public RunningDownload {
public:
    DownloadControl(WebKitDownload* download, std::weak_ptr<DownloadState> state) : state_(std::move(state))
    {
        g_weak_ref_init(&download_, download);
    }
    ~DownloadControl() override { g_weak_ref_clear(&download_); }
    void Cancel() override
    {
        DownloadStateRef state = state_.lock();
        if (!state || state->ended)
            return;
        auto* download = static_cast<WebKitDownload*>(g_weak_ref_get(&download_));
        if (!download)
            return;
        state->canceled = true;
        webkit_download_cancel(download);
        g_object_unref(download);
    }

private:
    GWeakRef download_;
    std::weak_ptr<DownloadState> state_;
};

DownloadStateRef& downloadState(gpointer data)
{
    return *static_cast<DownloadStateRef*>(data);
}

void freeDownloadState(gpointer data, GClosure*)
{
    delete static_cast<DownloadStateRef*>(data);
}

DownloadItem itemOf(const DownloadState& state)
{
    DownloadItem item;
    item.id = state.id;
    item.url = state.url;
    item.fullPath = state.path;
    item.responseUrl = state.responseUrl;
    item.initiator = state.initiator;
    item.control = state.control;
    return item;
}

void measure(WebKitDownload* download, DownloadItem& item)
{
    item.receivedBytes = webkit_download_get_received_data_length(download);
    WebKitURIResponse* response = webkit_download_get_response(download);
    item.totalBytes = response ? webkit_uri_response_get_content_length(response) : 0;
}

gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    if (WebKitURIResponse* response = webkit_download_get_response(download))
        state->responseUrl = fromUtf8(webkit_uri_response_get_uri(response));
    DownloadItem item = itemOf(*state);
    item.fullPath.clear();
    state->client->OnBeforeDownload(state->browser, item, fromUtf8(suggestedName),
                                    std::make_shared<DownloadDecision>(download, state));
    // The destination is set through the callback, now or later.
    return TRUE;
}

void onDownloadFailed(WebKitDownload*, GError* error, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    state->failed = true;
    if (error->domain == WEBKIT_DOWNLOAD_ERROR && error->code == WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)
        state->canceled = true;
    else if (state->failure.empty())
        state->failure = fromUtf8(error->message);
}

// Data keeps coming: a download past its limit is stopped (a server need
// not announce its length); the others tell how far they are, a few times a
// second at most.
void onReceivedData(WebKitDownload* download, guint64, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    if (state->maxBytes > 0 && !state->tooLarge && webkit_download_get_received_data_length(download) > state->maxBytes) {
        state->tooLarge = true;
        webkit_download_cancel(download);
        return;
    }
    const gint64 now = g_get_monotonic_time();
    if (!state->destinationSet || state->tooLarge || state->canceled || now - state->lastReport < 200 * 1000)
        return;
    state->lastReport = now;
    DownloadItem item = itemOf(*state);
    item.isInProgress = true;
    measure(download, item);
    state->client->OnDownloadUpdated(state->browser, item);
}

// The engine drops a download without "finished" when its network process
// goes: its end is told all the same, as a failure, once the engine has let
// the object go.
void onDownloadDropped(gpointer data)
{
    DownloadStateRef state = std::move(downloadState(data));
    freeDownloadState(data, nullptr);
    if (state->ended)
        return;
    state->ended = true;
    DownloadItem item = itemOf(*state);
    item.control.reset();
    state->control.reset();
    if (state->canceled || state->tooLarge) {
        item.isTooLarge = state->tooLarge;
        item.isCanceled = !state->tooLarge;
    } else {
        item.isFailed = true;
        item.failure = state->failure.empty() ? wxString(L"le moteur a abandonné le téléchargement") : state->failure;
    }
    // What was written of it is not the file.
    if (state->destinationSet)
        g_remove(utf8(state->path).c_str());
    // Not from inside the object's finalization.
    auto* told = new std::pair<DownloadStateRef, DownloadItem>(state, item);
    g_idle_add(
        [](gpointer p) -> gboolean {
            std::unique_ptr<std::pair<DownloadStateRef, DownloadItem>> end(
                static_cast<std::pair<DownloadStateRef, DownloadItem>*>(p));
            end->first->client->OnDownloadUpdated(end->first->browser, end->second);
            return G_SOURCE_REMOVE;
        },
        told);
}

void onDownloadFinished(WebKitDownload* download, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    if (state->tooLarge && state->destinationSet)
        g_remove(utf8(state->path).c_str());
    if (!state->failed && !state->path.empty()) {
        // A body cut short by the server still "finishes": compare with what
        // the response announced.
        WebKitURIResponse* response = webkit_download_get_response(download);
        const guint64 announced = response ? webkit_uri_response_get_content_length(response) : 0;
        if (announced > 0 && webkit_download_get_received_data_length(download) < announced) {
            state->failed = true;
            state->failure = L"le serveur a interrompu l'envoi";
            g_remove(utf8(state->path).c_str());
        }
    }
    state->ended = true;
    DownloadItem item = itemOf(*state);
    measure(download, item);
    item.control.reset();
    item.failure = state->failure;
    item.isTooLarge = state->tooLarge;
    item.isCanceled = state->canceled && !state->tooLarge;
    item.isFailed = state->failed && !state->canceled && !state->tooLarge;
    item.isComplete = !state->failed && !state->canceled && !state->tooLarge && !state->path.empty();
    if (!item.isFailed)
        item.failure.clear();
    // Nothing is left to cancel.
    state->control.reset();
    state->client->OnDownloadUpdated(state->browser, item);
}
} // namespace

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    ++state().liveDownloads;
    g_object_set_data_full(G_OBJECT(download), "mgx-counted", download, [](gpointer) { --state().liveDownloads; });
    WebKitWebView* view = webkit_download_get_web_view(download);
    Link* link = view ? linkOf(view) : nullptr;
    if (!link)
        return;
    static int lastId = 0;
    auto state = std::make_shared<DownloadState>();
    state->id = ++lastId;
    state->control = std::make_shared<DownloadControl>(download, state);
    state->browser = link->browser;
    state->client = BrowserAccess::client(*link->browser);
    WebKitURIRequest* request = webkit_download_get_request(download);
    state->url = fromUtf8(request ? webkit_uri_request_get_uri(request) : nullptr);
    state->initiator = initiatorOf(link, request);
    g_signal_connect_data(download, "decide-destination", G_CALLBACK(onDecideDestination),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
    g_signal_connect_data(download, "failed", G_CALLBACK(onDownloadFailed),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
    g_signal_connect_data(download, "received-data", G_CALLBACK(onReceivedData),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
    g_signal_connect_data(download, "finished", G_CALLBACK(onDownloadFinished),
                          new DownloadStateRef(state), freeDownloadState, GConnectFlags(0));
    g_object_set_data_full(G_OBJECT(download), "mgx-dropped", new DownloadStateRef(state), onDownloadDropped);
}

} // namespace mgx::engine::detail
