#pragma once
// The small window shown while start-up waits: the application's picture and
// name, and the step in progress. Closing it asks start-up to give up.

#include <wx/frame.h>

#include <functional>

class wxStaticText;

namespace mgx {

class StartupWindow : public wxFrame {
public:
    // onClose runs when the user closes the window; the window then hides.
    explicit StartupWindow(std::function<void()> onClose);

    void setStep(const wxString& text);

private:
    void OnClose(wxCloseEvent& event);

    std::function<void()> onClose_;
    wxStaticText* step_ = nullptr;
};

} // namespace mgx
