// Downloads: where each goes is asked of the client of the view that started
// it; how it ended is told to the same client.

#include "engine_private.h"

#include <glib/gstdio.h>

namespace mgx::engine::detail {

namespace {

struct DownloadState {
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
    item.url = state.url;
    item.fullPath = state.path;
    item.responseUrl = state.responseUrl;
    item.initiator = state.initiator;
    return item;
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
}

// Data keeps coming: a download past its limit is stopped (a server need
// not announce its length).
void onReceivedData(WebKitDownload* download, guint64, gpointer data)
{
    DownloadStateRef state = downloadState(data);
    if (state->maxBytes == 0 || state->tooLarge || webkit_download_get_received_data_length(download) <= state->maxBytes)
        return;
    state->tooLarge = true;
    webkit_download_cancel(download);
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
            g_remove(utf8(state->path).c_str());
        }
    }
    DownloadItem item = itemOf(*state);
    item.isTooLarge = state->tooLarge;
    item.isCanceled = state->canceled && !state->tooLarge;
    item.isFailed = state->failed && !state->canceled && !state->tooLarge;
    item.isComplete = !state->failed && !state->canceled && !state->tooLarge && !state->path.empty();
    state->client->OnDownloadUpdated(state->browser, item);
}
} // namespace

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    WebKitWebView* view = webkit_download_get_web_view(download);
    Link* link = view ? linkOf(view) : nullptr;
    if (!link)
        return;
    auto state = std::make_shared<DownloadState>();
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
}

} // namespace mgx::engine::detail
