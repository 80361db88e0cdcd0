// The caption of a tab from what a loaded page reports: its title, or its
// address when it has none.
#include "page_title.h"
#include "tab_caption.h"

#include <gtest/gtest.h>

namespace {

TEST(TabCaption, TitleOrAddressThroughTheRule)
{
    const wxString app = wxString::FromUTF8("MGX Démo");
    const struct {
        const char* ownTitle;
        const char* url;
        const char* caption;
    } cases[] = {
        {"Factures", "http://127.0.0.1:8800/invoices", "Factures"},
        // Without a title the address stands for it, and an address holds "/".
        {"", "http://127.0.0.1:8800/", "MGX Démo"},
        {"", "http://127.0.0.1:8800/customers?q=a", "MGX Démo"},
        {"", "about:blank", "about:blank"},
        // A title that is really an address.
        {"127.0.0.1:8800/x", "http://127.0.0.1:8800/x", "MGX Démo"},
        {"A / B", "http://h/", "MGX Démo"},
    };
    for (const auto& c : cases) {
        const wxString title = mgx::pageTitle(wxString::FromUTF8(c.ownTitle), wxString::FromUTF8(c.url));
        EXPECT_EQ(mgx::tabCaption(title, app), wxString::FromUTF8(c.caption)) << c.ownTitle << " " << c.url;
    }
    EXPECT_EQ(mgx::pageTitle("", "http://h/p"), "http://h/p");
    EXPECT_EQ(mgx::pageTitle("T", "http://h/p"), "T");
}

} // namespace
