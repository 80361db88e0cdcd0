#pragma once
// The set-up the browser tests share: an installation folder of their own,
// the engine started once for the run, and the PHP fixture server.

#include "browser_test_support.h"
#include "test_support.h"
#include "webview_chromium3.h"

#include <gtest/gtest.h>

#include <memory>

class wxFrame;

namespace mgx::test {

class BrowserEnvironment : public testing::Environment {
public:
    static BrowserEnvironment& get();
    void SetUp() override;
    void TearDown() override;

    const wxString& installFolder() const { return installDir_->path(); }
    FixtureServer& server() { return *server_; }

private:
    std::unique_ptr<TempDir> installDir_;
    std::unique_ptr<TempDir> logDir_;
    std::unique_ptr<FixtureServer> server_;
};

// A shown frame holding one web view made through the registered backend,
// and a recorder of the view's events.
class WebViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FixtureServer& server() { return BrowserEnvironment::get().server(); }
    wxString url(const wxString& path) { return server().url(path); }
    bool load(const wxString& path) { return loadAndWait(view, *events, url(path)); }

    wxFrame* frame = nullptr;
    wxWebViewChromium* view = nullptr;
    std::unique_ptr<EventRecorder> events;
};

// Destroys a top-level window and waits until it is gone.
void destroyAndWait(wxWindow* window);

} // namespace mgx::test
