// A key the page leaves unhandled comes back to the toolkit a moment later,
// to whichever widget has the focus then. Here a key in the page moves the
// focus out at once (as Alt does, showing the key tips), so the key comes
// back elsewhere: the page, given the focus again, still gets the next key.

#include "browser_environment.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace mgx::test {
namespace {

// Moves the focus to `to` when A is released, wherever it was typed.
class FocusMoverAtA : public wxEventFilter {
public:
    explicit FocusMoverAtA(wxWindow* to) : to_(to) { wxEvtHandler::AddFilter(this); }
    ~FocusMoverAtA() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == 'A' && !moved_) {
            moved_ = true;
            to_->SetFocus();
        }
        return Event_Skip;
    }

private:
    wxWindow* to_;
    bool moved_ = false;
};

TEST_F(WebViewTest, AKeyTheFocusLeftBeforeThePageAnsweredDoesNotTakeThePagesNextKey)
{
    auto* other = new wxButton(frame, wxID_ANY, "Other");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    sizer->Add(other, 0);
    frame->SetSizer(sizer);
    frame->Layout();
    ASSERT_TRUE(load("/keys.html"));
    const wxPoint at = view->GetScreenPosition() + wxPoint(200, 200);
    runCommand(wxString::Format("xdotool mousemove %d %d click 1", at.x, at.y).utf8_string());
    pumpFor(300);

    {
        FocusMoverAtA mover(other);
        runCommand("xdotool key a");
        // The page's answer to A comes back while the button has the focus.
        ASSERT_TRUE(pumpUntil([&] { return evaluate(view, "keys.join(' ')") == "a"; }, 5000));
        pumpFor(300);
    }
    view->SetFocus();
    pumpFor(300);
    runCommand("xdotool key Tab");
    EXPECT_TRUE(pumpUntil([&] { return evaluate(view, "keys.join(' ')") == "a Tab"; }, 5000))
        << "the page got: " << evaluate(view, "keys.join(' ')");
    EXPECT_EQ(evaluate(view, "document.activeElement.textContent"), "One");
    EXPECT_NE(wxWindow::FindFocus(), other);
}

} // namespace
} // namespace mgx::test
