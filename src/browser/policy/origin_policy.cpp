#include "origin_policy.h"

namespace mgx {

namespace {

bool isServer(const OriginRules& rules, const Origin& origin)
{
    return !origin.empty() && origin == rules.server();
}

// Addresses the desktop's browser can open: web pages. Other schemes
// (file:, data:) are nothing to hand over.
bool isWebAddress(const wxString& url)
{
    return !originOf(url).empty() && !url.Lower().StartsWith("blob:");
}

// Pages the shell or the page itself wrote: they carry no other site.
bool isBlankOrData(const wxString& url)
{
    const wxString lower = url.Lower();
    return url.empty() || lower.StartsWith("about:") || lower.StartsWith("data:");
}

} // namespace

Origin askingOrigin(const wxString& referrer, const Origin& page, bool framesOfOtherOrigins)
{
    if (!referrer.empty())
        return originOf(referrer);
    if (framesOfOtherOrigins)
        return Origin();
    return page;
}

Destination pageDestination(const OriginRules& rules, const wxString& url, const Origin& asking, bool userGesture)
{
    if (rules.mayShow(url) || isBlankOrData(url))
        return Destination::Here;
    if (isWebAddress(url) && (userGesture || isServer(rules, asking)))
        return Destination::DesktopBrowser;
    return Destination::Nowhere;
}

Destination popupDestination(const OriginRules& rules, const wxString& url, const Origin& asking, bool userGesture)
{
    if (isServer(rules, asking)) {
        if (rules.mayShow(url) || isBlankOrData(url))
            return Destination::Here;
        return isWebAddress(url) ? Destination::DesktopBrowser : Destination::Nowhere;
    }
    if (userGesture && isWebAddress(url))
        return Destination::DesktopBrowser;
    return Destination::Nowhere;
}

DownloadWay downloadWay(const OriginRules& rules, const wxString& url, const Origin& asking, bool userGesture)
{
    // The server's address asked for by another site's frame is still that
    // frame's doing: it gets no more than its own downloads.
    if (rules.isServer(url) && isServer(rules, asking))
        return DownloadWay::Instances;
    if (userGesture || isServer(rules, asking))
        return DownloadWay::SaveDialog;
    return DownloadWay::Refused;
}

} // namespace mgx
