#include "startup_window.h"

#include "drawn_accessible.h"
#include "globals.h"
#include "picture.h"
#include "translations.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace mgx {

namespace {

wxString title()
{
    return appName.empty() ? wxString("mgx") : appName;
}

} // namespace

StartupWindow::StartupWindow(std::function<void()> onClose)
    : wxFrame(nullptr, wxID_ANY, title(), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_NO_TASKBAR),
      onClose_(std::move(onClose))
{
    auto* panel = new wxPanel(this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    const wxBitmap picture = loadBitmap("a");
    if (picture.IsOk())
        row->Add(new wxStaticBitmap(panel, wxID_ANY, picture), 0, wxALIGN_CENTER_VERTICAL | wxALL, 16);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(panel, wxID_ANY, title());
    name->SetFont(name->GetFont().Bold().Scaled(1.3f));
    texts->Add(name, 0, wxBOTTOM, 8);
    step_ = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(280, -1),
                             wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    texts->Add(step_, 0, wxEXPAND);
    row->Add(texts, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 16);

    panel->SetSizer(row);
    auto* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(frame);
    SetIcons(loadIconBundle("a"));
    // Screen readers tell it from the main window, which has the same title.
    setAccessibleName(this, title() + " : " + translate(L"Démarrage"));
    Centre();
    Bind(wxEVT_CLOSE_WINDOW, &StartupWindow::OnClose, this);
}

void StartupWindow::setStep(const wxString& text)
{
    // The same step may be set repeatedly; an unchanged label is not set again, which spares a
    // repaint.
    if (step_->GetLabel() != text)
        step_->SetLabel(text);
}

void StartupWindow::OnClose(wxCloseEvent& event)
{
    // Start-up owns the window and destroys it when it ends.
    if (event.CanVeto())
        event.Veto();
    Hide();
    if (onClose_)
        onClose_();
}

} // namespace mgx
