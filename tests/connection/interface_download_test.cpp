/*
 * Downloads the description of the interface over HTTP and checks what each kind of answer leaves
 * behind. A download passes through stages: the address is built from globals, the answer is
 * judged by status and size, its text is stored, and then it is parsed into the document. A
 * failure at one stage keeps the results of the later ones as they were, so a broken body can
 * replace the text but not the document. The tests set the globals, give the local server its
 * answer, call downloadInterface and compare the text, the document, the trusted server and the
 * log.
 */
#include "interface_download.h"
#include "origins.h"
#include "saved_globals.h"
#include "test_servers.h"
#include "xml_loading.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <chrono>
#include <cstdlib>

namespace mgx {
namespace {

const std::string descriptionPath = "/default/fr/client-c.xml";
const std::string validXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui><page label=\"Ventes\"/></ui>\n";

// The state a failed download must leave in place.
void loadPrevious()
{
    interfaceText = "<old/>";
    // The length is given in bytes: "<old/>" has six.
    wxMemoryInputStream input("<old/>", 6);
    ASSERT_TRUE(interfaceDocument.Load(input, "UTF-8"));
}

wxString rootName()
{
    // A document that was never loaded has no root, which gives an empty name here instead of a
    // null access.
    return interfaceDocument.GetRoot() ? interfaceDocument.GetRoot()->GetName() : wxString();
}

// A document of exactly `size` bytes: a flat list of some 380 000 pages at
// the limit, so that a slow handling of large descriptions shows too.
std::string xmlOfSize(std::size_t size)
{
    // The opening takes 5 bytes, each page 23 and the end 6. For a size of 60, two pages fit (5 +
    // 46 + 6 = 57) and 3 spaces fill the rest. A size below 11 would make the subtraction for the
    // padding wrap around.
    const std::string head = "<ui>\n", line = "<page label=\"Ventes\"/>\n", tail = "</ui>\n";
    std::string xml = head;
    while (xml.size() + line.size() + tail.size() <= size)
        xml += line;
    xml.append(size - xml.size() - tail.size(), ' ');
    return xml + tail;
}

// levels nested elements, the deepest holding text: 7 bytes a level.
std::string nested(int levels)
{
    // nested(2) gives "<ui><ui>t</ui></ui>". The text lies one level below the deepest element, so
    // nested(maxXmlDepth) places it at maxXmlDepth + 1.
    std::string xml;
    for (int i = 0; i < levels; ++i)
        xml += "<ui>";
    xml += "t";
    for (int i = 0; i < levels; ++i)
        xml += "</ui>";
    return xml;
}

class DownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        serverAddress = server.address();
        // No server is trusted at the start, so trust found after a download was given by that
        // download.
        trustedOrigins.setServer(wxString());
        interfaceText.clear();
        interfaceDocument = wxXmlDocument();
    }

    // The paths asked of the server, in order of arrival. Comparing the whole list also catches a
    // request too many.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.path);
        return out;
    }

    test::SavedGlobals saved;
    test::CapturedLog log;
    test::PhpServer server;
};

// What one answer of the server makes of the download.
struct AnswerCase {
    const char* name;
    test::PhpServer::Answer answer;
    bool ok;
    // True even for some failures: the text is taken before parsing, so a body that does not parse
    // replaces the text while the document keeps its old root.
    bool takesBody;   // interfaceText holds the body afterwards
    bool logsError;   // an error was logged: the XML library's, or the refusal of a size or depth
};

class DownloadAnswerTest : public DownloadTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(DownloadAnswerTest, TakesOnlyAWellFormedDescriptionWithA2xxStatus)
{
    const AnswerCase& c = GetParam();
    server.answer(descriptionPath, c.answer);
    // The target of the redirection holds a valid description. Were it followed, the download
    // would succeed and a second path would appear.
    server.answer("/elsewhere.xml", {200, validXml});
    loadPrevious();

    EXPECT_EQ(downloadInterface(), c.ok);

    EXPECT_EQ(paths(), std::vector<std::string>{descriptionPath}); // a redirection is not followed
    // For bytes that are not valid UTF-8 the conversion gives an empty string. In that case the
    // test expects the old text to be gone and nothing in its place.
    const wxString body = wxString::FromUTF8(c.answer.body.data(), c.answer.body.size());
    EXPECT_EQ(interfaceText, c.takesBody ? body : wxString("<old/>"));
    // The root tells which document is in place: "ui" from the server or "old" from loadPrevious.
    EXPECT_EQ(rootName(), c.ok ? "ui" : "old");
    EXPECT_EQ(!log.errors().empty(), c.logsError);
    // The server whose description was taken is the one trusted.
    EXPECT_EQ(trustedOrigins.isServer("http://" + wxString(server.address()) + "/"), c.ok);
}

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

std::string answerName(const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; }

// The size cases sit on both sides of the limit: exactly at it the description is taken, one byte
// more and it is refused, whether the size was announced or not. The hex escape in the NotUtf8
// case ends its literal, since the "e" that follows would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Answers, DownloadAnswerTest, testing::Values(
    AnswerCase{"Ok", {200, validXml}, true, true, false},
    AnswerCase{"Created", {201, validXml}, true, true, false},
    AnswerCase{"Redirection", {302, validXml, "/elsewhere.xml"}, false, false, false},
    AnswerCase{"NotFound", {404, validXml}, false, false, false},
    AnswerCase{"ServerError", {500, validXml}, false, false, false},
    AnswerCase{"EmptyBody", {200, ""}, false, true, true},
    AnswerCase{"BrokenXml", {200, "<ui><page></ui>"}, false, true, true},
    AnswerCase{"NotUtf8", {200, "<ui label=\"Donn\xe9" "es\"/>"}, false, true, true},
    AnswerCase{"BeyondUnicode", {200, "<ui label=\"\xf4\x90\x80\x80\"/>"}, false, true, false},
    AnswerCase{"AtTheSizeLimit", {200, xmlOfSize(maxInterfaceBytes)}, true, true, false},
    AnswerCase{"OverTheLimitAnnounced", {200, xmlOfSize(maxInterfaceBytes + 1), "", true}, false, false, true},
    AnswerCase{"OverTheLimitUnannounced", {200, xmlOfSize(maxInterfaceBytes + 1)}, false, false, true},
    AnswerCase{"NestedTooDeep", {200, nested(maxXmlDepth)}, false, true, true},
    AnswerCase{"NestedEightHundredThousandLevels", {200, nested(800000)}, false, true, true}),
    answerName);

TEST_F(DownloadTest, DecodesTheBodyFromUtf8)
{
    // The literal is split after the escape for the same reason as above: "e" is a hex digit and
    // would be taken into it.
    server.answer(descriptionPath, {200, "<ui><page label=\"Donn\xc3\xa9" "es \xd8\xa8\"/></ui>"});
    ASSERT_TRUE(downloadInterface());
    EXPECT_EQ(interfaceText, wxString(L"<ui><page label=\"Données \u0628\"/></ui>"));
    EXPECT_EQ(interfaceDocument.GetRoot()->GetChildren()->GetAttribute("label"), wxString(L"Données \u0628"));
}

TEST_F(DownloadTest, AsksForTheFileOfTheModuleAndLanguage)
{
    // The path takes the language without its country, and the module's letter: "en_US" with "t"
    // asks for /default/en/client-t.xml.
    struct { const char* language; const char* module; const char* path; } cases[] = {
        {"fr_FR", "c", "/default/fr/client-c.xml"},
        {"en_US", "t", "/default/en/client-t.xml"},
        {"ar_AR", "d", "/default/ar/client-d.xml"},
    };
    for (const auto& c : cases) {
        currentLanguage = c.language;
        moduleLetter = c.module;
        server.answer(c.path, {200, validXml});
        EXPECT_TRUE(downloadInterface()) << c.path;
    }
    EXPECT_EQ(paths(), (std::vector<std::string>{cases[0].path, cases[1].path, cases[2].path}));
}

TEST_F(DownloadTest, SendsNoHeaderBeyondHostAndAccept)
{
    server.answer(descriptionPath, {200, validXml});
    ASSERT_TRUE(downloadInterface());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    for (const std::string& name : requests[0].headers)
        EXPECT_TRUE(name == "Host" || name == "Accept") << name;
}

TEST_F(DownloadTest, ALocalServerIsNeverReachedThroughTheProxyOfTheEnvironment)
{
    // A proxy that refuses: going through it would fail the download of 127.0.0.1.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(test::freePort());
    // Both spellings are set, so that the result does not depend on which one is read.
    setenv("http_proxy", proxy.c_str(), 1);
    setenv("HTTP_PROXY", proxy.c_str(), 1);
    server.answer(descriptionPath, {200, validXml});
    // The result is kept until the variables are removed, so that no later test runs with the
    // refusing proxy.
    const bool ok = downloadInterface();
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    EXPECT_TRUE(ok);
}

TEST_F(DownloadTest, UsesTheWebServerPortWhenTheAddressHasNone)
{
    serverAddress = "127.0.0.1";
    webServerPort = server.port();
    server.answer(descriptionPath, {200, validXml});
    EXPECT_TRUE(downloadInterface());
}

TEST_F(DownloadTest, ASecondDownloadReplacesTextAndDocument)
{
    server.answer(descriptionPath, {200, "<ui><page label=\"A\"/></ui>"});
    ASSERT_TRUE(downloadInterface());
    // The root's name changes along with the label, so a stale document shows even if the text was
    // replaced.
    server.answer(descriptionPath, {200, "<menu><page label=\"B\"/></menu>"});
    ASSERT_TRUE(downloadInterface());
    EXPECT_EQ(interfaceText, "<menu><page label=\"B\"/></menu>");
    EXPECT_EQ(rootName(), "menu");
    EXPECT_EQ(interfaceDocument.GetRoot()->GetChildren()->GetAttribute("label"), "B");

    // A failing third one keeps the second.
    server.answer(descriptionPath, {404, "<gone/>"});
    // The status is refused before the body is taken, so the text stays as well as the document.
    EXPECT_FALSE(downloadInterface());
    EXPECT_EQ(interfaceText, "<menu><page label=\"B\"/></menu>");
    EXPECT_EQ(rootName(), "menu");
}

// The refusals say what was refused, from where.
TEST_F(DownloadTest, RefusalsOfSizeAndDepthAreReportedWithTheirCode)
{
    const wxString url = "http://" + wxString(server.address()) + wxString(descriptionPath);
    server.answer(descriptionPath, {200, xmlOfSize(maxInterfaceBytes + 1)});
    EXPECT_FALSE(downloadInterface());
    EXPECT_EQ(log.errors(), std::vector<wxString>{wxString(L"E4601 Description de l'interface refusée : plus de 8 Mo (") +
                                                  url + ")"});

    // The list is compared whole, so the first refusal must be removed before the second is
    // provoked.
    log.clear();
    server.answer(descriptionPath, {200, nested(maxXmlDepth)});
    EXPECT_FALSE(downloadInterface());
    EXPECT_EQ(log.errors(),
              std::vector<wxString>{wxString(L"E4602 Description de l'interface refusée : plus de 1000 niveaux "
                                             L"d'imbrication (") + url + ")"});
}

TEST_F(DownloadTest, RefusedConnectionFailsAndKeepsThePrevious)
{
    serverAddress = wxString::Format("127.0.0.1:%d", test::freePort());
    loadPrevious();
    EXPECT_FALSE(downloadInterface());
    EXPECT_EQ(interfaceText, "<old/>");
    EXPECT_EQ(rootName(), "old");
    // A refused connection is reported by the result alone; telling the user is left to the
    // caller.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DownloadTest, ASilentServerTimesOut)
{
    test::SilentServer silent;
    serverAddress = silent.address();
    // At most 1 second to connect and 1.5 seconds in all, so that the test does not wait out the
    // defaults.
    setTransferTimeouts({std::chrono::milliseconds(1000), std::chrono::milliseconds(1500)});
    loadPrevious();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(downloadInterface());
    // The bound is loose enough for a slow machine, yet below the default total of 30 seconds: a
    // download that ignored the limits set above would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(interfaceText, "<old/>");
    EXPECT_EQ(rootName(), "old");
}

// Reads the limits without setting them, so a value left behind by another test in the same
// process would show here.
TEST(TransferTimeouts, DefaultToAFewSecondsToConnectAndHalfAMinuteInAll)
{
    EXPECT_EQ(transferTimeouts().connect, std::chrono::seconds(5));
    EXPECT_EQ(transferTimeouts().total, std::chrono::seconds(30));
}

// onlineMode: the address is the web site's exactly, before any trimming.
struct OnlineCase {
    const char* name;
    const char* suffix; // appended to the site's URL to make serverAddress
    // The case without the scheme reaches the same host but is a different text, and so does not
    // count as the web site.
    bool sameSite;      // serverAddress starts as siteUrl (else the bare host:port)
    bool online;
};

class OnlineModeTest : public DownloadTest, public testing::WithParamInterface<OnlineCase> {};

TEST_P(OnlineModeTest, FollowsTheAddressExactly)
{
    const OnlineCase& c = GetParam();
    siteUrl = "http://" + server.address();
    serverAddress = (c.sameSite ? siteUrl : server.address()) + c.suffix;
    // Starts from the opposite of what is expected, so the check passes only if the download wrote
    // the value.
    onlineMode = !c.online;
    server.answer(descriptionPath, {200, validXml});

    // With two trailing spaces the address still leads to the server once trimmed, so the download
    // succeeds while onlineMode is false.
    EXPECT_TRUE(downloadInterface()); // the URL is built from the trimmed address
    EXPECT_EQ(onlineMode, c.online);
}

void PrintTo(const OnlineCase& c, std::ostream* out) { *out << c.name; }

std::string onlineName(const testing::TestParamInfo<OnlineCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Addresses, OnlineModeTest, testing::Values(
    OnlineCase{"SiteUrl", "", true, true},
    OnlineCase{"SiteUrlWithTrailingSpaces", "  ", true, false},
    OnlineCase{"SameHostWithoutScheme", "", false, false}),
    onlineName);

// The mode depends on the address and not on the outcome: the port refuses the connection, yet
// onlineMode goes from false to true.
TEST_F(DownloadTest, OnlineModeIsSetAlsoWhenTheDownloadFails)
{
    siteUrl = wxString::Format("http://127.0.0.1:%d", test::freePort());
    serverAddress = siteUrl;
    onlineMode = false;
    EXPECT_FALSE(downloadInterface());
    EXPECT_TRUE(onlineMode);
}

} // namespace
} // namespace mgx
