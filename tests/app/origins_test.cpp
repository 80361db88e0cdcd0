// The trusted origins: what origin an address has, and whose it is.
#include "origins.h"

#include <gtest/gtest.h>

namespace {

struct OriginCase {
    const char* address;
    const char* origin; // Origin::text(); "" for none
};

TEST(Origins, OriginOfAnAddress)
{
    const OriginCase cases[] = {
        {"http://127.0.0.1:8800/customers?id=1#top", "http://127.0.0.1:8800"},
        // Default ports made explicit; scheme and host compared without case.
        {"http://Example.COM/x", "http://example.com:80"},
        {"HTTPS://example.com", "https://example.com:443"},
        {"http://example.com:80/", "http://example.com:80"},
        {"https://example.com:8443?q", "https://example.com:8443"},
        {"http://example.com:/", "http://example.com:80"},
        {"http://[::1]:8800/", "http://[::1]:8800"},
        {"http://[::1]/", "http://[::1]:80"},
        // A user name changes nothing; the host is what follows the last "@".
        {"http://user:secret@server:8800/p", "http://server:8800"},
        {"http://server:8800@evil.example/", "http://evil.example:80"},
        {"http://a@b@evil.example:81/", "http://evil.example:81"},
        // The engine ends the host at a backslash, "?" or "#" as at a slash.
        {"http://server:8800\\@evil.example/", "http://server:8800"},
        {"http://server:8800#@evil.example/", "http://server:8800"},
        // blob: carries the origin of the page that made it.
        {"blob:http://server:8800/5d2c-11", "http://server:8800"},
        {"blob:null/5d2c-11", ""},
        {"blob:blob:http://server:8800/x", ""},
        // Addresses without an origin of their own.
        {"data:text/html,<h1>x</h1>", ""},
        {"about:blank", ""},
        {"about:srcdoc", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://server/", ""},
        {"mailto:a@b.c", ""},
        {"", ""},
        {"server:8800", ""},
        {"//server:8800/", ""},
        {"http:server", ""},
        // Malformed hosts and ports.
        {"http:///path", ""},
        {"http://:8800/", ""},
        {"http://server:99999/", ""},
        {"http://server:88a/", ""},
        {"http://server:8800.evil.example/", ""},
        {"http://[::1/", ""},
        {"http://[::1]x/", ""},
    };
    for (const OriginCase& c : cases)
        EXPECT_EQ(mgx::originOf(wxString::FromUTF8(c.address)).text(), wxString::FromUTF8(c.origin)) << c.address;
}

TEST(Origins, WhoseAnAddressIs)
{
    using mgx::OriginKind;
    mgx::OriginRules rules;
    rules.setServer("http://127.0.0.1:8800");
    const std::vector<wxString> rejected =
        rules.setListed("  https://LOGIN.example.com/\thttp://sign.example:8080 login.example.com  about:blank\n");
    EXPECT_EQ(rejected, (std::vector<wxString>{"login.example.com", "about:blank"}));

    const struct {
        const char* address;
        OriginKind kind;
    } cases[] = {
        {"http://127.0.0.1:8800/", OriginKind::Server},
        {"HTTP://127.0.0.1:8800/pdf/invoice?id=1", OriginKind::Server},
        {"http://admin@127.0.0.1:8800/", OriginKind::Server},
        {"blob:http://127.0.0.1:8800/7f1e", OriginKind::Server},
        {"http://127.0.0.1:8801/", OriginKind::Other},
        {"https://127.0.0.1:8800/", OriginKind::Other},
        {"http://localhost:8800/", OriginKind::Other},
        {"http://127.0.0.1:8800@evil.example/", OriginKind::Other},
        {"https://login.example.com:443/auth", OriginKind::Listed},
        {"https://login.example.com:444/auth", OriginKind::Other},
        {"http://login.example.com/", OriginKind::Other},
        {"http://Sign.Example:8080/x", OriginKind::Listed},
        {"blob:https://login.example.com/1", OriginKind::Listed},
        {"about:blank", OriginKind::Other},
        {"data:text/html,x", OriginKind::Other},
        {"", OriginKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.kindOf(c.address), c.kind) << c.address;
    EXPECT_TRUE(rules.isServer("http://127.0.0.1:8800/x"));
    EXPECT_TRUE(rules.mayShow("https://login.example.com/"));
    EXPECT_FALSE(rules.mayShow("http://evil.example/"));

    // A server address written without its default port is the same origin;
    // the list is replaced, not added to.
    rules.setServer("http://Server.Local");
    rules.setListed("");
    EXPECT_EQ(rules.kindOf("http://server.local:80/"), OriginKind::Server);
    EXPECT_EQ(rules.kindOf("https://login.example.com/"), OriginKind::Other);

    // Rules that know no server trust nothing.
    mgx::OriginRules none;
    none.setServer("");
    EXPECT_EQ(none.kindOf("http://127.0.0.1:8800/"), OriginKind::Other);
    EXPECT_EQ(none.kindOf("about:blank"), OriginKind::Other);
}

} // namespace
