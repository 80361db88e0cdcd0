/*
 * Connects to a server and, when the address at hand fails, asks for another, with the user
 * replaced by a queue of replies. Each test sets the global server address, queues replies and
 * runs connectToServer against a local PHP server or a port that refuses. It then compares four
 * things: the prompts shown, the global address, the address in the settings and the log. The
 * settings live in a temporary directory, which must be in the environment before they are opened.
 */
#include "saved_globals.h"
#include "server_connection.h"
#include "settings.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/utils.h>

#include <deque>

namespace mgx {
namespace {

const std::string descriptionPath = "/default/fr/client-c.xml";
const std::string validXml = "<ui><page label=\"Ventes\"/></ui>";
// The French text is the key under which the hint is translated. SetUp gives it an English text,
// so a message with the English hint shows that the lookup was made.
const char* internetHint = "Verifiez votre connexion internet puis reessayez.";

// Nothing listens on a free port, so a connection to it is refused at once and no test has to wait
// for a timeout.
wxString refusingAddress() { return wxString::Format("127.0.0.1:%d", test::freePort()); }

// A private settings store, a scripted server address prompt and the globals
// put back afterwards.
class ConnectToServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Remembers also whether the variable was set, since unset and empty are not the same when
        // it is put back.
        hadConfigHome = wxGetEnv("XDG_CONFIG_HOME", &previousConfigHome);
        wxSetEnv("XDG_CONFIG_HOME", config.path());
        appCompany = "VANTRIC";
        appName = "MGX";
        openSettings();
        setServerAddressPrompt([this](wxString& address) {
            shown.push_back(address);
            // A prompt with no reply left counts as cancelled. A question too many thus ends the
            // run and shows up in the number of prompts, instead of going round for ever.
            if (replies.empty())
                return false;
            const wxString reply = replies.front();
            replies.pop_front();
            if (reply == cancel)
                return false;
            address = reply;
            return true;
        });
        firstRun = false;
        translations[internetHint] = "Check your internet connection and try again.";
    }

    void TearDown() override
    {
        // Set returns the settings object in use, which the caller then owns. Deleting it writes
        // out what is pending, while the temporary directory still exists.
        delete wxConfigBase::Set(nullptr);
        if (hadConfigHome)
            wxSetEnv("XDG_CONFIG_HOME", previousConfigHome);
        else
            wxUnsetEnv("XDG_CONFIG_HOME");
    }

    // The marker survives when nothing is stored, which tells an absent address from an empty one.
    wxString storedServer()
    {
        wxString value = "<absent>";
        readSetting("server", value);
        return value;
    }

    const wxString cancel = "<cancel>";
    std::deque<wxString> replies;   // what the user enters, in turn
    std::vector<wxString> shown;    // the initial text of each prompt

    // Declared before the log, the directory and the server, it saves the globals before these are
    // built and puts them back after they are gone.
    test::SavedGlobals saved;
    test::CapturedLog log;
    test::TempDir config;
    test::PhpServer server;
    bool hadConfigHome = false;
    wxString previousConfigHome;
};

TEST_F(ConnectToServerTest, AWorkingAddressNeedsNoQuestion)
{
    serverAddress = server.address();
    server.answer(descriptionPath, {200, validXml});
    EXPECT_TRUE(connectToServer());
    EXPECT_TRUE(shown.empty());
    // An address that was not typed in is not written to the settings, even when it works.
    EXPECT_EQ(storedServer(), "<absent>");
    EXPECT_EQ(interfaceText, validXml);
}

TEST_F(ConnectToServerTest, AFirstRunNeverAsks)
{
    firstRun = true;
    serverAddress = refusingAddress();
    // This reply would work if it were asked for, so the failure shows that no question was put.
    replies = {server.address()};
    server.answer(descriptionPath, {200, validXml});
    EXPECT_FALSE(connectToServer());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ConnectToServerTest, CancelEndsWithoutMessage)
{
    const wxString address = refusingAddress();
    serverAddress = address;
    replies = {cancel};
    EXPECT_FALSE(connectToServer());
    EXPECT_EQ(shown, std::vector<wxString>{address});
    EXPECT_EQ(serverAddress, address);
    EXPECT_EQ(storedServer(), "<absent>");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ConnectToServerTest, AnEnteredAddressThatWorksIsStored)
{
    serverAddress = refusingAddress();
    replies = {server.address()};
    server.answer(descriptionPath, {200, validXml});
    EXPECT_TRUE(connectToServer());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(serverAddress, server.address());
    EXPECT_EQ(storedServer(), server.address());
    EXPECT_EQ(interfaceText, validXml);
    EXPECT_TRUE(log.entries().empty());

    // Written through to the file, for the next run.
    delete wxConfigBase::Set(nullptr);
    openSettings();
    EXPECT_EQ(storedServer(), server.address());
}

TEST_F(ConnectToServerTest, AnEmptyEntryMeansLocalhost)
{
    serverAddress = refusingAddress();
    // "localhost" has no port of its own, so the test server is reached through the general port
    // setting.
    webServerPort = server.port();
    replies = {""};
    server.answer(descriptionPath, {200, validXml});
    EXPECT_TRUE(connectToServer());
    EXPECT_EQ(serverAddress, "localhost");
    EXPECT_EQ(storedServer(), "localhost");
}

// The entered address works once, which is enough to store it, and then fails. The second prompt
// opens with that address, and cancelling it leaves the address stored.
TEST_F(ConnectToServerTest, AnAddressThatStopsWorkingAfterStoringAsksAgain)
{
    serverAddress = refusingAddress();
    replies = {server.address(), cancel};
    server.answer(descriptionPath, {200, validXml, "", false, true});
    EXPECT_FALSE(connectToServer());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], server.address());
    EXPECT_EQ(storedServer(), server.address());
    EXPECT_TRUE(log.entries().empty());
}

// A failing entered address: one message, no second question, nothing stored.
struct FailureCase {
    const char* name;
    const char* suffix; // after the site's URL, for the entered address
    bool enterSiteUrl;  // else a bare host:port
    // The hint belongs to the web site's address exactly as configured. With a trailing space the
    // address no longer equals it, so the message comes without the hint although the same host
    // was tried.
    bool hint;
};

class ConnectFailureTest : public ConnectToServerTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ConnectFailureTest, TellsWhichAddressFailed)
{
    const FailureCase& c = GetParam();
    const wxString dead = refusingAddress();
    siteUrl = "http://" + dead;
    const wxString entered = (c.enterSiteUrl ? siteUrl : dead) + c.suffix;
    serverAddress = server.address(); // answers 404
    // The second reply would succeed; it is there to show that it is not asked for.
    replies = {entered, server.address()};

    EXPECT_FALSE(connectToServer());

    // The download has trimmed serverAddress; the message names it as it is now.
    const wxString trimmed = wxString(entered).Trim(true).Trim(false);
    wxString expected = "Impossible de se connecter au serveur \"" + trimmed + "\".";
    if (c.hint)
        expected += " Check your internet connection and try again.";
    // The failure is told as a message, and the error list checked next stays empty.
    EXPECT_EQ(log.messages(), std::vector<wxString>{expected});
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(serverAddress, trimmed);
    EXPECT_EQ(storedServer(), "<absent>");
}

// GoogleTest finds this by the type of its argument and prints the case by name instead of as raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

std::string failureName(const testing::TestParamInfo<FailureCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Addresses, ConnectFailureTest, testing::Values(
    FailureCase{"TheWebSite", "", true, true},
    FailureCase{"TheWebSiteWithTrailingSpace", " ", true, false},
    FailureCase{"ANetworkAddress", "", false, false}),
    failureName);

} // namespace
} // namespace mgx
