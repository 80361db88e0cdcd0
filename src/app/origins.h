#pragma once
// Which sites the shell trusts. An origin is a scheme, a host and a port, as
// browsers compare them: the server the shell connected to has the one
// trusted origin; the descriptor's "origins" may list others (a sign-in
// service), whose pages may show in tabs but get none of the server's powers
// (silent downloads, pop-ups without a click, the ribbon's scripts). Every
// other address is of another site.

#include <wx/string.h>

#include <vector>

namespace mgx {

// A web origin: "http" or "https", the host in lower case (an IPv6 address
// in brackets) and the port, the scheme's default one when the address gave
// none. Empty for an address that carries no origin of its own: "about:",
// "data:", "javascript:", "file:", other schemes, malformed addresses. A
// "blob:" address carries the origin of the page that made it.
struct Origin {
    wxString scheme;
    wxString host;
    int port = 0;

    bool empty() const { return scheme.empty(); }
    // "scheme://host:port"; "" when empty.
    wxString text() const;
    bool operator==(const Origin& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
    bool operator!=(const Origin& other) const { return !(*this == other); }
};

Origin originOf(const wxString& address);

enum class OriginKind {
    Server, // the server's own pages
    Listed, // a site the descriptor lists: shown in tabs, no powers
    Other,  // any other site, and addresses without an origin
};

class OriginRules {
public:
    // The server's origin, from the base address the shell connected to.
    // An address without an origin trusts no server.
    void setServer(const wxString& serverUrl);
    // The descriptor's list, separated by blanks. Returns the entries that
    // are no origin (they are left out).
    std::vector<wxString> setListed(const wxString& list);

    OriginKind kindOf(const wxString& address) const;
    bool isServer(const wxString& address) const { return kindOf(address) == OriginKind::Server; }
    // The server's or a listed site's: may show in a tab.
    bool mayShow(const wxString& address) const { return kindOf(address) != OriginKind::Other; }

    const Origin& server() const { return server_; }
    const std::vector<Origin>& listed() const { return listed_; }

private:
    Origin server_;
    std::vector<Origin> listed_;
};

// The rules of the run: the descriptor fills the list, a successful download
// of the interface description sets the server. GUI thread only.
extern OriginRules trustedOrigins;

} // namespace mgx
