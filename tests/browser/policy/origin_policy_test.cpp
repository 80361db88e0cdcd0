// What pages may do by whose they are: the rules behind navigation, popups
// and downloads, as tables.

#include "origin_policy.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

// Checks three decisions in turn: which origin is held to have asked, where a page or popup goes,
// and how a download is saved. The last two take an asking origin of the kind askingOrigin()
// returns, but their tables supply it directly, so each rule is tested apart from the others. All
// rows share the rules built by rules().
const wxString server = "http://127.0.0.1:8800";
const wxString listed = "https://login.example.com";
const wxString other = "http://ads.example";

OriginRules rules()
{
    OriginRules r;
    r.setServer(server);
    // Being listed lets an address show in the tab, but gives its pages no more say as askers:
    // without a click, `other` is Nowhere whether a listed page or a foreign one asks.
    r.setListed(listed);
    return r;
}

TEST(OriginPolicy, WhoAsked)
{
    const Origin page = originOf(server);
    EXPECT_EQ(askingOrigin(other + "/frame.html", page, false).text(), "http://ads.example:80");
    EXPECT_EQ(askingOrigin(other + "/", page, true).text(), "http://ads.example:80");
    // Without a Referer only a page with no frame of another site vouches.
    EXPECT_EQ(askingOrigin("", page, false), page);
    // With a foreign frame present, the page or the frame may have asked, so the answer is the
    // empty origin, which the tables below call `unknown`.
    EXPECT_TRUE(askingOrigin("", page, true).empty());
}

TEST(OriginPolicy, WhereAPageOrAPopupGoes)
{
    const OriginRules r = rules();
    const Origin fromServer = originOf(server), fromListed = originOf(listed), fromOther = originOf(other),
                 unknown;
    const auto Here = Destination::Here, Desktop = Destination::DesktopBrowser, Nowhere = Destination::Nowhere;
    const struct {
        wxString url;
        Origin asking;
        bool click;
        // Both columns judge the same request. For the server's PDF asked for by `other`, the page
        // is Here either way, while the popup is Nowhere without a click and Desktop with one.
        Destination page, popup;
    } cases[] = {
        {server + "/customers", fromServer, false, Here, Here},
        {server + "/pdf/invoice", fromOther, false, Here, Nowhere},
        {server + "/pdf/invoice", fromOther, true, Here, Desktop},
        {listed + "/auth", fromServer, false, Here, Here},
        {listed + "/auth", fromListed, true, Here, Desktop},
        {"about:blank", fromServer, false, Here, Here},
        {"", unknown, false, Here, Nowhere},
        {other + "/", fromServer, false, Desktop, Desktop},
        {other + "/", fromOther, true, Desktop, Desktop},
        {other + "/", fromOther, false, Nowhere, Nowhere},
        {other + "/", unknown, false, Nowhere, Nowhere},
        {other + "/", fromListed, false, Nowhere, Nowhere},
        {"file:///etc/passwd", fromServer, true, Nowhere, Nowhere},
        {"blob:" + other + "/1", fromOther, true, Nowhere, Nowhere},
    };
    for (const auto& c : cases) {
        const std::string what = (c.url + " asked by " + c.asking.text() + (c.click ? " with a click" : "")).utf8_string();
        EXPECT_EQ(pageDestination(r, c.url, c.asking, c.click), c.page) << "page " << what;
        EXPECT_EQ(popupDestination(r, c.url, c.asking, c.click), c.popup) << "popup " << what;
    }
}

TEST(OriginPolicy, HowADownloadIsSaved)
{
    const OriginRules r = rules();
    const Origin fromServer = originOf(server), fromListed = originOf(listed), fromOther = originOf(other),
                 unknown;
    const struct {
        wxString url;
        Origin asking;
        // A click turns Refused into SaveDialog for foreign and listed askers; the server's own
        // requests need none.
        bool click;
        // Instances is expected only when both the address and the asker are the server's; for a
        // blob, the address that counts is the one inside it.
        DownloadWay way;
    } cases[] = {
        {server + "/download/menu.xml", fromServer, false, DownloadWay::Instances},
        {"blob:" + server + "/1", fromServer, false, DownloadWay::Instances},
        // The server's address asked for by another site's frame is that frame's download.
        {server + "/download/menu.xml", fromOther, false, DownloadWay::Refused},
        {server + "/download/menu.xml", fromOther, true, DownloadWay::SaveDialog},
        {server + "/download/menu.xml", unknown, false, DownloadWay::Refused},
        {other + "/menu.xml", fromServer, false, DownloadWay::SaveDialog},
        {other + "/menu.xml", fromOther, true, DownloadWay::SaveDialog},
        {other + "/menu.xml", fromOther, false, DownloadWay::Refused},
        {listed + "/menu.xml", fromListed, false, DownloadWay::Refused},
        {listed + "/menu.xml", fromListed, true, DownloadWay::SaveDialog},
        {"data:text/xml,<main/>", fromOther, false, DownloadWay::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(downloadWay(r, c.url, c.asking, c.click), c.way)
            << c.url << " asked by " << c.asking.text() << (c.click ? " with a click" : "");
}

} // namespace
} // namespace mgx
