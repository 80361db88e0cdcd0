// A form's answer under the real program: reloading it asks before the form
// is sent again, and a form the server could not receive is not sent again
// by the page that says the server is away. The server is one of the test's
// own, whose log counts what the shell sent.
#include "demo_layout.h"
#include "fake_server_shell.h"
#include "session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace mgx::e2e {
namespace {

[[maybe_unused]] testing::Environment* const session = testing::AddGlobalTestEnvironment(new Session);

const Desktop& desktop()
{
    return Session::desktop();
}

// The start page is one large button that sends the order form; its answer
// is green.
constexpr layout::Point sendButton{200, 127 + 100};
constexpr Rgb answerBackground{200, 240, 200};
constexpr Rgb awayBackground = layout::awayPageBackground;

size_t count(const FakeWebServer& server, const std::string& request)
{
    const std::vector<std::string> all = server.requests();
    return static_cast<size_t>(std::count(all.begin(), all.end(), request));
}

size_t requestsFor(const FakeWebServer& server, const std::string& path)
{
    return count(server, "GET " + path) + count(server, "POST " + path);
}

class FormResend : public ShellOnFakeServer {
protected:
    void SetUp() override
    {
        ShellOnFakeServer::SetUp();
        startPage = "<!DOCTYPE html><html><head><title>Commande</title></head><body style=\"margin:0;background:#fff\">"
                    "<form method=\"post\" action=\"/order\"><input type=\"hidden\" name=\"item\" value=\"42\">"
                    "<button style=\"display:block;width:400px;height:200px\">Commander</button></form>"
                    "</body></html>";
        routes = [](FakeWebServer& server) {
            FakeWebServer::Response answer;
            answer.body = "<!DOCTYPE html><html><head><title>Commande reçue</title></head>"
                          "<body style=\"background:#c8f0c8\"><h1>Commande enregistrée</h1></body></html>";
            server.route("/order", answer);
        };
    }

    // Sends the order from the start page and waits for its answer.
    void sendOrder()
    {
        ASSERT_TRUE(waitUntil(
            [&] {
                desktop().clickIn(mgx->frame(), sendButton.x, sendButton.y);
                return server->waitForRequest("POST /order", 2000ms);
            },
            30000ms))
            << mgx->describe();
        ASSERT_TRUE(pageShows("answer", answerBackground)) << Session::screenshotPath("answer");
    }

    // F5 in the main window, and the question it brings.
    std::optional<WindowId> reloadAndWaitForQuestion(const std::string& label)
    {
        if (!desktop().focus(mgx->frame()) || !desktop().key("F5"))
            return std::nullopt;
        const std::optional<WindowId> question = mgx->waitForWindowOtherThan({mgx->frame()}, 15000ms);
        if (question) {
            std::this_thread::sleep_for(500ms);
            desktop().screenshotRoot(Session::screenshotPath(label));
        }
        return question;
    }

    // Keys the question, and waits until it has gone.
    bool answer(WindowId question, const std::string& key)
    {
        if (!desktop().focus(question) || !desktop().key(key))
            return false;
        return waitUntil(
            [&] {
                const std::vector<WindowId> windows = mgx->visibleWindows();
                return std::find(windows.begin(), windows.end(), question) == windows.end();
            },
            10000ms);
    }
};

TEST_F(FormResend, ReloadingAFormsAnswerAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(sendOrder());

    // Asked, titled with the application's name; Escape sends nothing and
    // leaves the answer shown.
    std::optional<WindowId> question = reloadAndWaitForQuestion("question");
    ASSERT_TRUE(question) << mgx->describe();
    EXPECT_EQ(desktop().title(*question), desktop().title(mgx->frame()));
    EXPECT_EQ(count(*server, "POST /order"), 1u) << "sent before the answer";
    ASSERT_TRUE(answer(*question, "Escape")) << mgx->describe();
    std::this_thread::sleep_for(2000ms);
    EXPECT_EQ(count(*server, "POST /order"), 1u);
    EXPECT_TRUE(pageShows("kept", answerBackground)) << Session::screenshotPath("kept");

    // Accepted, the form goes once.
    question = reloadAndWaitForQuestion("question-again");
    ASSERT_TRUE(question) << mgx->describe();
    ASSERT_TRUE(answer(*question, "Return")) << mgx->describe();
    EXPECT_TRUE(waitUntil([&] { return count(*server, "POST /order") == 2; }, 10000ms)) << mgx->describe();
    EXPECT_TRUE(pageShows("sent-again", answerBackground)) << Session::screenshotPath("sent-again");
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(count(*server, "POST /order"), 2u);
    EXPECT_TRUE(mgx->running());
}

TEST_F(FormResend, AFormTheServerCouldNotReceiveWaitsForTheUsersClick)
{
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(sendOrder());
    const int port = stopServer();

    // Sent again while the server is away: the page says so, with no count-down.
    const std::optional<WindowId> question = reloadAndWaitForQuestion("question-away");
    ASSERT_TRUE(question) << mgx->describe();
    ASSERT_TRUE(answer(*question, "Return")) << mgx->describe();
    ASSERT_TRUE(pageShows("away", awayBackground)) << Session::screenshotPath("away");

    // Back within the first attempt's wait (2 s), and a page of the server
    // loads in a new tab: the form's tab sends nothing by itself.
    ASSERT_NO_FATAL_FAILURE(startServer(port));
    ASSERT_TRUE(desktop().key("ctrl+n"));
    ASSERT_TRUE(server->waitForRequest("GET /", 15000ms)) << mgx->describe();
    std::this_thread::sleep_for(7000ms);
    EXPECT_EQ(requestsFor(*server, "/order"), 0u);
    ASSERT_TRUE(desktop().key("ctrl+Page_Up"));
    ASSERT_TRUE(pageShows("still-away", awayBackground)) << Session::screenshotPath("still-away");

    // The page's button tries again when the user clicks it.
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), layout::awayRetry.x, layout::awayRetry.y));
    EXPECT_TRUE(waitUntil([&] { return requestsFor(*server, "/order") == 1; }, 10000ms)) << mgx->describe();
    EXPECT_TRUE(mgx->running());
}

} // namespace
} // namespace mgx::e2e
