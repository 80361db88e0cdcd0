// The title of a page's dialogs: the application's name, with the site's
// host when the page is not the server's.
#include "page_dialog_title.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

TEST(PageDialogTitle, NameAndTheHostOfAnotherSite)
{
    OriginRules rules;
    rules.setServer("http://127.0.0.1:8800");
    rules.setListed("https://login.example.com");
    const wxString name = wxString::FromUTF8("MGX Démo");
    const struct {
        const char* url;
        const char* title;
    } cases[] = {
        {"http://127.0.0.1:8800/?page=factures", "MGX Démo"},
        // The same host on another port is another site.
        {"http://127.0.0.1:9900/", "MGX Démo – 127.0.0.1"},
        {"https://login.example.com/signin?x=1", "MGX Démo – login.example.com"},
        {"http://ADS.Example:81/a", "MGX Démo – ads.example"},
        {"http://[::1]:8800/", "MGX Démo – [::1]"},
        // No site to name.
        {"about:blank", "MGX Démo"},
        {"", "MGX Démo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageDialogTitle(name, rules, wxString::FromUTF8(c.url)), wxString::FromUTF8(c.title)) << c.url;
    EXPECT_EQ(pageDialogTitle("", rules, "http://ads.example/"), "ads.example");
}

} // namespace
} // namespace mgx
