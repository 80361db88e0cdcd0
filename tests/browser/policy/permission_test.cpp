// What pages may use, on the real engine: a page of the server's origin and
// one of another site (another port) ask for each power; only the server's
// notifications and its password prompt get through. The other site is one
// the descriptor lists, so that its pages may show in a tab: listed or not,
// it gets none of the server's powers.

#include "browser_environment.h"
#include "origins.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace mgx::test {
namespace {

class Permissions : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        other = std::make_unique<FixtureServer>(logs / "other.log");
        ASSERT_TRUE(other->isRunning());
        savedOrigins = trustedOrigins;
        ASSERT_TRUE(trustedOrigins.setListed(other->url("")).empty());
        ASSERT_EQ(trustedOrigins.kindOf(url("/")), OriginKind::Server);
        ASSERT_EQ(trustedOrigins.kindOf(other->url("/")), OriginKind::Listed);
    }
    void TearDown() override
    {
        trustedOrigins = savedOrigins;
        WebViewTest::TearDown();
    }

    // The answer the page noted for kind, once it has one.
    wxString outcome(const wxString& kind)
    {
        const wxString read = "outcome['" + kind + "'] || ''";
        wxString answer;
        pumpUntil([&] { return !(answer = evaluate(view, read)).empty(); }, 10000);
        return answer;
    }

    // Whether the engine shows its dialog asking for a password over the page.
    bool showsPasswordDialog() const
    {
        bool found = false;
        gtk_container_forall(
            GTK_CONTAINER(view->GetNativeBackend()),
            [](GtkWidget* child, gpointer data) {
                if (std::strstr(G_OBJECT_TYPE_NAME(child), "Authentication"))
                    *static_cast<bool*>(data) = true;
            },
            &found);
        return found;
    }

    TempDir logs;
    std::unique_ptr<FixtureServer> other;
    OriginRules savedOrigins;
};

TEST_F(Permissions, EachRequestGetsTheRulesAnswer)
{
    // Cameras and microphones the engine makes up, so that a page has some to
    // ask for: a switch of the engine's settings, reached by name (nothing
    // outside the engine layer knows WebKit's headers).
    using GetSettings = GObject* (*)(gpointer view);
    const auto getSettings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    ASSERT_NE(getSettings, nullptr);
    g_object_set(getSettings(view->GetNativeBackend()), "enable-mock-capture-devices", TRUE, nullptr);

    const struct {
        const char* kind;
        const char* fromServer;
        const char* fromOtherSite;
    } cases[] = {
        // The server's pages have the permission from the start.
        {"notifications before asking", "granted", "default"},
        {"notifications", "granted", "denied"},
        {"location", "denied", "denied"},
        {"camera and microphone", "denied", "denied"},
        {"clipboard reading", "denied", "denied"},
        // What the Permissions API tells pages.
        {"query notifications", "granted", "denied"},
        {"query geolocation", "denied", "denied"},
        {"query camera", "denied", "denied"},
        {"query microphone", "denied", "denied"},
    };
    for (const bool server : {true, false}) {
        const wxString page = server ? url("/permissions.html") : other->url("/permissions.html");
        ASSERT_TRUE(loadAndWait(view, *events, page));
        for (const auto& c : cases) {
            EXPECT_EQ(evaluate(view, wxString("ask('") + c.kind + "')"), "asked") << c.kind;
            EXPECT_EQ(outcome(c.kind).utf8_string(), server ? c.fromServer : c.fromOtherSite) << c.kind << " from " << page;
        }
        // Pointer lock, which the engine grants by itself, follows a click.
        wxPoint middle = view->GetScreenPosition() + view->GetSize() / 2;
        runCommand("xdotool mousemove " + std::to_string(middle.x) + " " + std::to_string(middle.y) + " click 1");
        EXPECT_EQ(outcome("pointer lock").utf8_string(), "denied") << page;
    }
}

TEST_F(Permissions, OnlyTheServerGetsTheEnginesPasswordDialog)
{
    // Another site (the other server, by another name: not listed) framed in
    // the server's page asks for a password: no dialog, the frame shows that
    // site's refusal.
    wxString foreign = other->url("/auth");
    foreign.Replace("127.0.0.1", "localhost");
    ASSERT_EQ(trustedOrigins.kindOf(foreign), OriginKind::Other);
    view->SetPage("<html><body><iframe src='" + foreign + "'></iframe></body></html>", url("/framing.html"));
    ASSERT_TRUE(pumpUntil([&] { return other->wasRequested("/auth"); }));
    pumpFor(1000);
    EXPECT_FALSE(showsPasswordDialog());

    // The server's own page asks: the engine's dialog, the page waiting for it.
    events->clear();
    view->LoadURL(url("/auth"));
    EXPECT_TRUE(pumpUntil([&] { return showsPasswordDialog(); }, 10000));
    EXPECT_EQ(events->count(wxEVT_WEBVIEW_LOADED), 0);
    ASSERT_TRUE(load("/a.html"));
}

} // namespace
} // namespace mgx::test
