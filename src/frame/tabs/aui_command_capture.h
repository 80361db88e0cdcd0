#pragma once
// Pushed onto a window while the tab art's window-list menu is shown: it
// keeps the id of the chosen menu item instead of letting the window act on
// it, and passes every other event on.

#include <wx/event.h>

namespace mgx {

class wxAuiCommandCapture : public wxEvtHandler {
public:
    int GetCommandId() const { return m_lastId; }
    bool ProcessEvent(wxEvent& event) override;

private:
    int m_lastId = 0;
};

} // namespace mgx
