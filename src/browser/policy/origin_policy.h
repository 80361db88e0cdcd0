#pragma once
// What pages may do, by whose they are (the origins of origins.h): what a
// tab's main frame may show, where a popup goes, how a download is saved.
// The server's pages keep the powers the shell has always given them; pages
// of other sites get what a careful browser gives them, and no more.

#include "origins.h"

#include <wx/string.h>

namespace mgx {

// The origin that asked: the one of the Referer when the request carries
// one (a page cannot forge it, only leave it out); else the page's own
// origin when no frame of another origin has been in the page, as nothing
// else in it could have asked; else none.
Origin askingOrigin(const wxString& referrer, const Origin& page, bool framesOfOtherOrigins);

enum class Destination {
    Here,           // in the tab (a popup: a new tab)
    DesktopBrowser, // handed to the desktop's browser; the tab stays as it was
    Nowhere,        // refused
};

// A page about to show in a tab's main frame: the server's and listed sites'
// show; another site's goes to the desktop's browser when a click, or a page
// of the server, asked for it.
Destination pageDestination(const OriginRules& rules, const wxString& url, const Origin& asking, bool userGesture);

// A popup: the server's pages open tabs (another site's address goes to the
// desktop's browser); any other page's popup goes to the desktop's browser
// when the user clicked for it, and nowhere without a click.
Destination popupDestination(const OriginRules& rules, const wxString& url, const Origin& asking, bool userGesture);

enum class DownloadWay {
    Instances,  // the server's, asked for by its page: interface descriptions go under instances/ without asking
    SaveDialog, // the user chooses where, one dialog at a time
    Refused,
};

// url is the address that answered (after redirects). Another site's
// download started without a click is refused.
DownloadWay downloadWay(const OriginRules& rules, const wxString& url, const Origin& asking, bool userGesture);

} // namespace mgx
