/*
 * Prepares what the browser tests share and the window each one works in. The initialiser at the
 * end registers the environment; its SetUp starts the fixture server, fills in the global values
 * and then starts the engine. Each WebViewTest then builds its own frame and view, which
 * destroyAndWait takes down again.
 */
#include "browser_environment.h"

#include "engine_startup.h"
#include "globals.h"
#include "origins.h"
#include "save_dialog.h"
#include "webview_factory_chromium.h"

#include <wx/frame.h>
#include <wx/weakref.h>

namespace mgx::test {

namespace {
BrowserEnvironment* environment = nullptr;
}

BrowserEnvironment& BrowserEnvironment::get()
{
    return *environment;
}

void BrowserEnvironment::SetUp()
{
    environment = this;
    installDir_ = std::make_unique<TempDir>();
    logDir_ = std::make_unique<TempDir>();
    server_ = std::make_unique<FixtureServer>(*logDir_ / "requests.log");
    ASSERT_TRUE(server_->isRunning()) << "php -S did not start";

    installDir = installDir_->path();
    currentLanguage = "fr_FR";
    // The fixture server is the server the shell connected to.
    trustedOrigins.setServer(server_->url("/"));
    wxWebView::RegisterFactory(wxWebViewBackendChromium,
                               wxSharedPtr<wxWebViewFactory>(new wxWebViewFactoryChromium));
    ASSERT_FALSE(engineStarted);
    ASSERT_TRUE(startEngine());
}

void BrowserEnvironment::TearDown()
{
    shutdownEngine();
    server_.reset();
}

void destroyAndWait(wxWindow* window)
{
    // Destroy() only queues a top-level window for deletion, so the event loop has to run before
    // it goes. The weak reference turns null at that moment.
    wxWeakRef<wxWindow> alive(window);
    window->Destroy();
    pumpUntil([&] { return !alive; });
}

void WebViewTest::SetUp()
{
    frame = new wxFrame(nullptr, wxID_ANY, "browser test", wxPoint(0, 0), wxSize(800, 600));
    wxWebView* made = wxWebView::New(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxWebViewBackendChromium);
    view = dynamic_cast<wxWebViewChromium*>(made);
    ASSERT_NE(view, nullptr);
    frame->Show();
    events = std::make_unique<EventRecorder>(view);
}

void WebViewTest::TearDown()
{
    setSaveDialogFunction({});
    // The recorder goes first, while the view it has to unbind from still exists.
    events.reset();
    if (frame)
        destroyAndWait(frame);
}

} // namespace mgx::test

// Registered before main() runs the tests.
static const bool registered = [] {
    // Googletest takes ownership of the environment and deletes it.
    testing::AddGlobalTestEnvironment(new mgx::test::BrowserEnvironment);
    return true;
}();
