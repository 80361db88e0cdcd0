// The engine's start-up and shutdown, and new browsers: one web context for
// the run, whose views share web processes in small groups.

#include "engine_private.h"

#include "sandbox_check.h"

#include <algorithm>

namespace mgx::engine {

namespace detail {

EngineState& state()
{
    static EngineState s;
    return s;
}

wxString fromUtf8(const char* text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

namespace {

// A web process of its own costs some 40-70 MB; a view that shares one, a
// few MB. Browsers therefore share web processes, up to this many in one:
// a page that crashes its process takes the others of its group with it,
// and no more.
const size_t browsersPerWebProcess = 4;

// A member of a group with room left, to relate a new view to (group then
// names that group); null when the new view starts a group of its own.
WebKitWebView* relatedViewFor(std::vector<std::weak_ptr<Browser>>*& group)
{
    auto& groups = state().processGroups;
    for (auto g = groups.begin(); g != groups.end();) {
        auto& members = *g;
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [](const std::weak_ptr<Browser>& m) {
                                         const BrowserRef b = m.lock();
                                         return !b || b->IsClosed();
                                     }),
                      members.end());
        if (members.empty()) {
            g = groups.erase(g);
            continue;
        }
        if (members.size() < browsersPerWebProcess) {
            group = &members;
            return webView(*members.front().lock());
        }
        ++g;
    }
    return nullptr;
}
} // namespace

BrowserRef newBrowser(const ClientRef& client, const BrowserSettings& browserSettings)
{
    EngineState& e = state();
    WebKitSettings* settings = webkit_settings_new();
    if (!e.userAgent.empty())
        webkit_settings_set_user_agent(settings, utf8(e.userAgent).c_str());
    webkit_settings_set_allow_file_access_from_file_urls(settings, browserSettings.fileAccessFromFileUrls);
    // Chromium has no pop-up blocker when embedded, and the web application
    // opens its print previews from scripts.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    // As Chromium prints: without background colours and images.
    webkit_settings_set_print_backgrounds(settings, FALSE);

    WebKitUserContentManager* contentManager = newContentManager();
    std::vector<std::weak_ptr<Browser>>* group = nullptr;
    WebKitWebView* related = relatedViewFor(group);
    // The first browser takes over the web process that warmUp started.
    WebKitWebView* const warm = related ? nullptr : warmView();
    if (warm)
        related = warm;
    auto* view = related
        ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
              "related-view", related,
              "settings", settings,
              "user-content-manager", contentManager,
              nullptr))
        : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
              "web-context", e.context,
              "settings", settings,
              "user-content-manager", contentManager,
              nullptr));
    g_object_unref(settings);
    if (warm)
        closeWarmView();

    BrowserRef browser = adopt(view, contentManager, client, ClientRef());
    if (!group)
        group = &e.processGroups.emplace_back();
    group->push_back(browser);
    return browser;
}

} // namespace detail

using namespace detail;

bool initialize(const Settings& settings, std::shared_ptr<App> app)
{
    EngineState& e = state();
    if (e.running)
        return true;
    e.uiThread = g_thread_self();

    // Chromium keeps cache and page data under one folder: so do we.
    WebKitWebsiteDataManager* data = settings.cachePath.empty()
        ? webkit_website_data_manager_new(nullptr)
        : webkit_website_data_manager_new("base-cache-directory", utf8(settings.cachePath).c_str(),
                                          "base-data-directory", utf8(settings.cachePath).c_str(), nullptr);
    e.context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    if (!e.context)
        return false;

    // Pages of any site run in the web processes: each in a sandbox of its
    // own, turned on before the first one starts. Where bwrap cannot work,
    // WebKit would abort the program at the first page instead.
    const SandboxCheck sandbox = sandboxCheckResult();
    if (sandbox.available)
        webkit_web_context_set_sandbox_enabled(e.context, TRUE);
    e.sandbox = SandboxStatus{sandbox.available, sandbox.reason};

    std::vector<std::string> languages;
    for (const wxString& language : settings.languages)
        languages.push_back(utf8(language));
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(e.context, list.data());

    // The proxy the interface download uses too; the local machine directly.
    if (!settings.proxyHttp.empty() || !settings.proxyHttps.empty() || !settings.proxyAll.empty()) {
        std::vector<const gchar*> bypass;
        for (const std::string& host : settings.proxyBypass)
            bypass.push_back(host.c_str());
        bypass.push_back(nullptr);
        WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(
            settings.proxyAll.empty() ? nullptr : settings.proxyAll.c_str(), bypass.data());
        if (!settings.proxyHttp.empty())
            webkit_network_proxy_settings_add_proxy_for_scheme(proxy, "http", settings.proxyHttp.c_str());
        if (!settings.proxyHttps.empty())
            webkit_network_proxy_settings_add_proxy_for_scheme(proxy, "https", settings.proxyHttps.c_str());
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        webkit_web_context_set_network_proxy_settings(e.context, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        G_GNUC_END_IGNORE_DEPRECATIONS
        webkit_network_proxy_settings_free(proxy);
    }
    g_signal_connect(e.context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
    e.notificationOrigins = settings.notificationOrigins;
    g_signal_connect(e.context, "initialize-notification-permissions", G_CALLBACK(onInitializeNotificationPermissions),
                     nullptr);

    e.userAgent = settings.userAgent;
    e.app = std::move(app);
    e.running = true;
    if (e.app)
        e.app->OnContextInitialized();
    return true;
}

void shutdown()
{
    EngineState& e = state();
    if (!e.running)
        return;
    e.running = false;
    closePreload();
    closeWarmView();
    e.app.reset();
    stopSpelling();
    // Views still open keep the context until they go; its processes end with it.
    g_object_unref(e.context);
    e.context = nullptr;
}

bool isRunning()
{
    return state().running;
}

SandboxStatus sandboxStatus()
{
    return state().sandbox;
}

int liveWebViews()
{
    return state().liveWebViews;
}

int liveDownloads()
{
    return state().liveDownloads;
}

bool currentlyOnUiThread()
{
    return state().uiThread && g_thread_self() == state().uiThread;
}

bool createBrowser(const ClientRef& client, const wxString& url, const BrowserSettings& browserSettings)
{
    EngineState& e = state();
    if (!e.running || !client)
        return false;

    if (takeOverPreload(client, url, browserSettings))
        return true;
    BrowserRef browser = newBrowser(client, browserSettings);
    client->OnAfterCreated(browser);
    if (!url.empty() && !browser->IsClosed())
        webkit_web_view_load_uri(webView(*browser), utf8(url).c_str());
    return true;
}

} // namespace mgx::engine
