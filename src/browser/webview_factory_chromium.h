#pragma once
// wxWebViewFactoryChromium: makes wxWebViewChromium views for
// wxWebView::New once registered, e.g.
//   wxWebView::RegisterFactory(wxWebViewBackendChromium,
//       wxSharedPtr<wxWebViewFactory>(new wxWebViewFactoryChromium));

#include "webview_chromium3.h"

namespace mgx {

class wxWebViewFactoryChromium : public wxWebViewFactory {
public:
    wxWebView* Create() override;
    wxWebView* Create(wxWindow* parent, wxWindowID id, const wxString& url = wxASCII_STR(wxWebViewDefaultURLStr),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxASCII_STR(wxWebViewNameStr)) override;
};

} // namespace mgx
