// A browser made before anything shows it, so that the engine's processes
// start and the first page loads while the window is still being built.

#include "engine_private.h"

#include <utility>

namespace mgx::engine::detail {

// Serves a preloaded browser until a client takes it over: keeps what the
// browser reports, for that client.
class WaitingClient : public Client {
public:
    using Call = std::function<void(Client&)>;

    explicit WaitingClient(BrowsePolicy beforeBrowse) : beforeBrowse_(std::move(beforeBrowse)) {}

    bool OnBeforePopup(const BrowserRef& b, const wxString& url, const wxString& name, const Initiator& initiator,
                       WindowInfo& windowInfo) override
    {
        if (target_)
            return target_->OnBeforePopup(b, url, name, initiator, windowInfo);
        return true; // nobody could show it yet
    }
    // Answered now, as the engine waits for it.
    bool OnBeforeBrowse(const BrowserRef& b, const wxString& url, const Initiator& initiator) override
    {
        if (target_)
            return target_->OnBeforeBrowse(b, url, initiator);
        return beforeBrowse_ && beforeBrowse_(b, url, initiator);
    }
    // Answered now too: nothing of the shell's asks the page before it is taken over.
    void OnBeforeNavigation(const BrowserRef& b, const NavigationAction& action, NavigationCallbackRef decision) override
    {
        if (target_)
            target_->OnBeforeNavigation(b, action, std::move(decision));
        else
            decision->Go();
    }
    void OnAfterCreated(const BrowserRef&) override {}
    bool DoClose(const BrowserRef&) override { return false; }
    void OnBeforeClose(const BrowserRef& b) override
    {
        keep([b](Client& c) { c.OnBeforeClose(b); });
    }
    void OnAddressChange(const BrowserRef& b, const Frame& f, const wxString& url) override
    {
        keep([b, f, url](Client& c) { c.OnAddressChange(b, f, url); });
    }
    void OnTitleChange(const BrowserRef& b, const wxString& title) override
    {
        keep([b, title](Client& c) { c.OnTitleChange(b, title); });
    }
    void OnLoadingStateChange(const BrowserRef& b, bool loading) override
    {
        keep([b, loading](Client& c) { c.OnLoadingStateChange(b, loading); });
    }
    void OnLoadStart(const BrowserRef& b, const Frame& f) override
    {
        keep([b, f](Client& c) { c.OnLoadStart(b, f); });
    }
    void OnLoadEnd(const BrowserRef& b, const Frame& f, int status) override
    {
        keep([b, f, status](Client& c) { c.OnLoadEnd(b, f, status); });
    }
    void OnLoadError(const BrowserRef& b, const Frame& f, const LoadError& e) override
    {
        keep([b, f, e](Client& c) { c.OnLoadError(b, f, e); });
    }
    bool OnBeforeContextMenu(const BrowserRef&) override { return false; }
    void OnRenderProcessTerminated(const BrowserRef& b, ProcessEnd reason) override
    {
        keep([b, reason](Client& c) { c.OnRenderProcessTerminated(b, reason); });
    }
    void OnBeforeDownload(const BrowserRef& b, const DownloadItem& item, const wxString& name,
                          DownloadCallbackRef callback) override
    {
        keep([b, item, name, callback](Client& c) { c.OnBeforeDownload(b, item, name, callback); });
    }
    void OnDownloadUpdated(const BrowserRef& b, const DownloadItem& item) override
    {
        keep([b, item](Client& c) { c.OnDownloadUpdated(b, item); });
    }

    // From now on client receives everything: first what was kept, then
    // what comes later (a download begun before keeps its first client).
    void handOver(const ClientRef& client)
    {
        std::vector<Call> kept;
        kept.swap(calls_);
        for (Call& call : kept)
            call(*client);
        target_ = client;
    }

private:
    void keep(Call call)
    {
        if (target_)
            call(*target_);
        else
            calls_.push_back(std::move(call));
    }

    BrowsePolicy beforeBrowse_;
    std::vector<Call> calls_;
    ClientRef target_;
};


WebKitWebView* warmView()
{
    return state().warmView;
}

void closeWarmView()
{
    if (WebKitWebView* view = std::exchange(state().warmView, nullptr)) {
        gtk_widget_destroy(GTK_WIDGET(view));
        g_object_unref(view);
    }
}

void closePreload()
{
    std::unique_ptr<Preload> preload = std::move(state().preload);
    if (preload && !preload->browser->IsClosed())
        gtk_widget_destroy(GTK_WIDGET(preload->browser->GetWindowHandle()));
}

bool takeOverPreload(const ClientRef& client, const wxString& url, const BrowserSettings& settings)
{
    EngineState& e = state();
    if (!e.preload)
        return false;
    // A page that could not be loaded is asked for again: the preload may
    // have gone out before the server answered.
    if (e.preload->url != url || e.preload->settings.fileAccessFromFileUrls != settings.fileAccessFromFileUrls
        || e.preload->browser->IsClosed() || BrowserAccess::loadFailed(*e.preload->browser)) {
        closePreload();
        return false;
    }
    std::unique_ptr<Preload> preload = std::move(e.preload);
    BrowserAccess::client(*preload->browser) = client;
    client->OnAfterCreated(preload->browser);
    preload->waiting->handOver(client);
    return true;
}

} // namespace mgx::engine::detail

namespace mgx::engine {

using namespace detail;

void warmUp()
{
    EngineState& e = state();
    if (!e.running || e.warmView)
        return;
    // WebKit starts a web process at a view's first load, not before.
    e.warmView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", e.context, nullptr));
    g_object_ref_sink(e.warmView);
    webkit_web_view_load_html(e.warmView, "", nullptr);
}

void preloadBrowser(const wxString& url, const BrowserSettings& settings, BrowsePolicy beforeBrowse)
{
    EngineState& e = state();
    if (!e.running || url.empty())
        return;
    closePreload();
    auto preload = std::make_unique<Preload>();
    preload->waiting = std::make_shared<WaitingClient>(std::move(beforeBrowse));
    preload->url = url;
    preload->settings = settings;
    preload->browser = newBrowser(preload->waiting, settings);
    webkit_web_view_load_uri(webView(*preload->browser), utf8(url).c_str());
    e.preload = std::move(preload);
}

} // namespace mgx::engine
