#pragma once
// wxStringVisitor: receives the page source or text the engine delivers
// after a main-frame load and keeps it in the view, if the view is still
// there.

#include "engine.h"
#include "webview_chromium3.h"

#include <wx/weakref.h>

namespace mgx {

class wxStringVisitor : public engine::StringVisitor {
public:
    enum StringType { PAGE_SOURCE, PAGE_TEXT };

    wxStringVisitor(wxWebViewChromium* view, StringType type) : m_view(view), m_type(type) {}
    void Visit(const wxString& string) override;

private:
    wxWeakRef<wxWebViewChromium> m_view;
    StringType m_type;
};

} // namespace mgx
