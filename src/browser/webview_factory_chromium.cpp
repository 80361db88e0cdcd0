/*
 * Both overloads hand back a bare new view: one default-constructed, still to be given its window
 * and address, the other fully specified.
 */
#include "webview_factory_chromium.h"

namespace mgx {

wxWebView* wxWebViewFactoryChromium::Create()
{
    return new wxWebViewChromium;
}

wxWebView* wxWebViewFactoryChromium::Create(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& pos,
                                            const wxSize& size, long style, const wxString& name)
{
    return new wxWebViewChromium(parent, id, url, pos, size, style, name);
}

} // namespace mgx
