/*
 * Reduces an address to its scheme, host and port and compares these with the server's and the
 * listed ones. originOf does the parsing both when the rules are set and when an address is asked
 * about, so the two sides of a comparison are normalised alike. What it cannot read becomes the
 * empty Origin, which kindOf answers with Other.
 */
#include "origins.h"

#include <wx/tokenzr.h>

namespace mgx {

OriginRules trustedOrigins;

namespace {

bool isSchemeChar(wxUniChar c, bool first)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

// The scheme in lower case, and the rest after its ":"; "" when there is none.
wxString splitScheme(const wxString& address, wxString& rest)
{
    const size_t colon = address.find(':');
    if (colon == wxString::npos || colon == 0)
        return wxString();
    for (size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(address[i], i == 0))
            return wxString();
    rest = address.Mid(colon + 1);
    return address.Left(colon).Lower();
}

int defaultPort(const wxString& scheme)
{
    return scheme == "https" ? 443 : 80;
}

} // namespace

wxString Origin::text() const
{
    if (empty())
        return wxString();
    return wxString::Format("%s://%s:%d", scheme, host, port);
}

Origin originOf(const wxString& address)
{
    wxString rest;
    const wxString scheme = splitScheme(address, rest);
    if (scheme == "blob") {
        // The page's origin follows; a blob of a blob is no address.
        wxString inner;
        // Refusing a nested blob here also keeps the recursion below to one level.
        if (splitScheme(rest, inner) == "blob")
            return Origin();
        return originOf(rest);
    }
    if ((scheme != "http" && scheme != "https") || !rest.StartsWith("//"))
        return Origin();

    // As the engine reads web addresses: the authority ends at the first
    // slash, backslash, "?" or "#", and a user name ends at its last "@".
    wxString authority = rest.Mid(2);
    const size_t end = authority.find_first_of("/\\?#");
    if (end != wxString::npos)
        authority = authority.Left(end);
    const size_t at = authority.rfind('@');
    if (at != wxString::npos)
        authority = authority.Mid(at + 1);

    wxString host = authority;
    wxString port;
    // A bracketed IPv6 host holds colons itself, so its port is sought after the "]": "[::1]:8080"
    // gives "[::1]" and "8080".
    if (authority.StartsWith("[")) {
        const size_t close = authority.find(']');
        if (close == wxString::npos)
            return Origin();
        host = authority.Left(close + 1);
        const wxString after = authority.Mid(close + 1);
        if (!after.empty()) {
            if (!after.StartsWith(":"))
                return Origin();
            port = after.Mid(1);
        }
    } else {
        const size_t colon = authority.rfind(':');
        if (colon != wxString::npos) {
            host = authority.Left(colon);
            port = authority.Mid(colon + 1);
        }
    }
    if (host.empty() || host.find_first_of(" \t\r\n") != wxString::npos)
        return Origin();

    Origin origin;
    origin.scheme = scheme;
    origin.host = host.Lower();
    origin.port = defaultPort(scheme);
    // "host:" with nothing after the colon keeps the default port. The digit test refuses signs,
    // which the number conversion may accept.
    if (!port.empty()) {
        unsigned long value = 0;
        if (port.length() > 5 || !port.ToULong(&value) || port.find_first_not_of("0123456789") != wxString::npos
            || value > 65535)
            return Origin();
        origin.port = static_cast<int>(value);
    }
    return origin;
}

void OriginRules::setServer(const wxString& serverUrl)
{
    server_ = originOf(serverUrl);
}

std::vector<wxString> OriginRules::setListed(const wxString& list)
{
    listed_.clear();
    std::vector<wxString> rejected;
    wxStringTokenizer entries(list, " \t\r\n", wxTOKEN_STRTOK);
    while (entries.HasMoreTokens()) {
        const wxString entry = entries.GetNextToken();
        const Origin origin = originOf(entry);
        if (origin.empty())
            rejected.push_back(entry);
        else
            listed_.push_back(origin);
    }
    return rejected;
}

OriginKind OriginRules::kindOf(const wxString& address) const
{
    const Origin origin = originOf(address);
    // Needed before the comparison: while no server is set, server_ is empty too and would equal
    // any address without an origin.
    if (origin.empty())
        return OriginKind::Other;
    if (origin == server_)
        return OriginKind::Server;
    for (const Origin& listed : listed_)
        if (origin == listed)
            return OriginKind::Listed;
    return OriginKind::Other;
}

} // namespace mgx
