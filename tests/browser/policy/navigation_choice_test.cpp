// What becomes of a navigation when it starts, as a table: forms sent again
// ask, the tab page's links and forms to another site never leave the shell,
// and everything else goes on to be judged at its response.

#include "navigation_choice.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

// Checks navigationChoice() against fixed origin rules: one server, one listed site and a third
// address that is neither. The table test copies each row into a NavigationStart and compares the
// choice with the row's expected one. The redirect test instead keeps a single start and changes
// it between checks, so the order of its assignments matters. Both get their rules from rules().
const wxString server = "http://127.0.0.1:8800";
const wxString listed = "https://login.example.com";
const wxString other = "http://shop.example";

// `other` is passed to neither call, which is what makes it a foreign site in the rows. Links to a
// listed address are expected to Go, so listing it here would contradict the rows that expect
// Desktop.
OriginRules rules()
{
    OriginRules r;
    r.setServer(server);
    r.setListed(listed);
    return r;
}

TEST(NavigationChoice, Table)
{
    using K = NavigationKind;
    const auto Go = NavigationChoice::Go, Ask = NavigationChoice::AskToResend,
               Desktop = NavigationChoice::DesktopBrowser, Refuse = NavigationChoice::RefuseForm;
    // `none` is a default-constructed Origin. One row uses it as the asker and another as the
    // page, and both expect Go even with a click.
    const Origin fromServer = originOf(server), fromListed = originOf(listed), fromOther = originOf(other), none;
    // Names for two adjacent bool columns: post/get fill sendsForm, click/script fill userGesture.
    // Swapping them in a row would still compile.
    const bool post = true, get = false, click = true, script = false;
    const struct {
        // Neither the kind nor the form decides alone: Reload expects Ask with a form and Go
        // without one, while BackForward expects Go even with a form.
        K kind;
        wxString url;
        bool sendsForm, userGesture;
        // Who started the navigation, then whose page the tab shows. They differ for a frame: a
        // clicked link to `other` expects Desktop when both are the server, but Go when `other`
        // asks inside the server's page.
        Origin asking, page;
        NavigationChoice expected;
        const char* why;
    } cases[] = {
        // Sending a form again, whoever's it is and however it came.
        {K::FormResubmitted, server + "/order", post, script, fromServer, fromServer, Ask, "F5 on a form's answer"},
        {K::FormResubmitted, server + "/order", post, click, fromServer, fromServer, Ask, "the reload button"},
        {K::Reload, server + "/order", post, script, fromServer, fromServer, Ask, "a reload that carries a form"},
        {K::FormResubmitted, listed + "/login", post, script, fromListed, fromListed, Ask, "a listed site's form"},
        {K::FormResubmitted, other + "/buy", post, script, fromServer, fromServer, Ask, "another site's answer"},
        {K::Reload, server + "/list", get, script, fromServer, fromServer, Go, "a page's reload"},
        {K::BackForward, server + "/order", post, script, fromServer, fromServer, Go,
         "back to an answer comes from the cache"},
        // The tab page's click to another site: nothing leaves the shell.
        {K::Link, other + "/page", get, click, fromServer, fromServer, Desktop, "a link to another site"},
        {K::FormSubmitted, other + "/search?q=1", get, click, fromServer, fromServer, Desktop, "a GET form"},
        {K::FormSubmitted, other + "/buy", post, click, fromServer, fromServer, Refuse, "a POST form"},
        {K::Other, other + "/page", get, click, fromServer, fromServer, Desktop, "a click's script"},
        {K::Link, other + "/page", get, click, fromListed, fromListed, Desktop, "from a listed site's page"},
        {K::FormSubmitted, "https://shop.example/buy", post, click, fromListed, fromListed, Refuse,
         "a listed site's POST form"},
        // What may show here goes on.
        {K::Link, server + "/customers", get, click, fromServer, fromServer, Go, "the server's link"},
        {K::FormSubmitted, server + "/order", post, click, fromServer, fromServer, Go, "the server's form"},
        {K::Link, listed + "/login", get, click, fromServer, fromServer, Go, "a listed site"},
        {K::FormSubmitted, listed + "/login", post, click, fromServer, fromServer, Go, "a form to a listed site"},
        {K::Link, "about:blank", get, click, fromServer, fromServer, Go, "a blank page"},
        {K::Link, "mailto:someone@example.com", get, click, fromServer, fromServer, Go,
         "no web address: the engine's own refusal"},
        // Not the page's doing, or no click: the response decides, as before.
        {K::Link, other + "/next", get, click, fromOther, fromServer, Go, "a frame of another site"},
        {K::FormSubmitted, other + "/pay", post, click, fromOther, fromServer, Go, "another site's framed form"},
        {K::Link, other + "/page", get, click, none, fromServer, Go, "a page with frames and no Referer"},
        {K::Link, other + "/page", get, click, fromServer, none, Go, "no page shown yet"},
        {K::Other, other + "/page", get, script, fromServer, fromServer, Go, "a script without a click"},
        {K::FormSubmitted, other + "/buy", post, script, fromServer, fromServer, Go, "a form sent by a timer"},
    };
    const OriginRules r = rules();
    for (const auto& c : cases) {
        // A new start for each row, so nothing carries over; redirect has no column and keeps its
        // default.
        NavigationStart start;
        start.kind = c.kind;
        start.url = c.url;
        start.sendsForm = c.sendsForm;
        start.userGesture = c.userGesture;
        start.asking = c.asking;
        start.page = c.page;
        EXPECT_EQ(navigationChoice(r, start), c.expected) << c.why;
    }
}

TEST(NavigationChoice, RedirectsAreLeftToTheirResponse)
{
    NavigationStart start;
    start.kind = NavigationKind::Link;
    start.url = other + "/landing";
    start.userGesture = true;
    start.asking = start.page = originOf(server);
    // The baseline: the same start without a redirect goes to the desktop browser, so the Go that
    // follows can only come from the flag.
    EXPECT_EQ(navigationChoice(rules(), start), NavigationChoice::DesktopBrowser);
    start.redirect = true;
    EXPECT_EQ(navigationChoice(rules(), start), NavigationChoice::Go);
    // redirect is still true here. Without it, a clicked POST form from the server's page to
    // `other` is the table's RefuseForm case.
    start.sendsForm = true;
    start.kind = NavigationKind::FormSubmitted;
    EXPECT_EQ(navigationChoice(rules(), start), NavigationChoice::Go);
}

} // namespace
} // namespace mgx
