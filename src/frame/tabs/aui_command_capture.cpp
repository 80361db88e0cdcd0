#include "aui_command_capture.h"

namespace mgx {

bool wxAuiCommandCapture::ProcessEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_MENU) {
        m_lastId = event.GetId();
        return true;
    }
    if (wxEvtHandler* next = GetNextHandler())
        return next->ProcessEvent(event);
    return false;
}

} // namespace mgx
