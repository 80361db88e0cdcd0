/*
 * Runs askServerAddress() with its real modal dialog. The call blocks until the dialog ends, so
 * each test first creates a DialogDriver, whose timer fires inside the dialog's own event loop and
 * hands the dialog to the test's lambda. The lambda checks or fills it and ends it, after which
 * the test looks at the returned bool and the address.
 */
#include "saved_globals.h"
#include "server_address_dialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include <functional>

namespace mgx {
namespace {

// Searches the window itself, then its descendants depth first; a label must equal the whole text.
bool hasText(wxWindow* window, const wxString& text)
{
    if (auto* label = dynamic_cast<wxStaticText*>(window); label && label->GetLabel() == text)
        return true;
    for (wxWindow* child : window->GetChildren())
        if (hasText(child, text))
            return true;
    return false;
}

// Waits for the modal dialog to show, then hands it to `act`, which must end it.
class DialogDriver : public wxTimer {
public:
    explicit DialogDriver(std::function<void(wxTextEntryDialog&)> act) : act_(std::move(act)) { Start(50); }
    void Notify() override
    {
        // Ticks that come before the dialog is shown find nothing and the timer goes on. IsModal()
        // matters because EndModal() is valid only while ShowModal() runs.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxTextEntryDialog*>(window); dialog && dialog->IsModal()) {
                // Stopped first, so that no later tick calls act_ a second time.
                Stop();
                act_(*dialog);
                return;
            }
    }

private:
    std::function<void(wxTextEntryDialog&)> act_;
};

class ServerAddressDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        translations["Connexion au serveur"] = "Server connection";
        translations["Veuillez saisir l'adresse du serveur."] = "Please enter the server address.";
    }
    test::SavedGlobals saved;
};

TEST_F(ServerAddressDialogTest, ShowsTheTranslatedQuestionAndReturnsTheEntry)
{
    // Shows that the lambda ran: its expectations would otherwise be skipped unnoticed.
    bool checked = false;
    DialogDriver driver([&](wxTextEntryDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Server connection");
        EXPECT_TRUE(hasText(&dialog, "Please enter the server address."));
        EXPECT_EQ(dialog.GetValue(), "srv:8080");
        EXPECT_EQ(dialog.GetParent(), nullptr);
        EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
        const wxPoint centre = dialog.GetScreenRect().GetPosition() + dialog.GetSize() / 2;
        const wxRect screen = wxDisplay(&dialog).GetGeometry();
        // Allows less than 50 pixels either way: on a screen 1920 wide starting at 0, a centre
        // from 911 to 1009 passes.
        EXPECT_LT(std::abs(centre.x - (screen.x + screen.width / 2)), 50);
        EXPECT_LT(std::abs(centre.y - (screen.y + screen.height / 2)), 50);
        checked = true;
        dialog.SetValue(L"serveur-é:81");
        dialog.EndModal(wxID_OK);
    });
    wxString address = "srv:8080";
    EXPECT_TRUE(askServerAddress(address));
    EXPECT_TRUE(checked);
    EXPECT_EQ(address, wxString(L"serveur-é:81"));
}

TEST_F(ServerAddressDialogTest, CancelLeavesTheAddress)
{
    DialogDriver driver([](wxTextEntryDialog& dialog) {
        // The value is changed before cancelling, so an unchanged address shows that the entry was
        // dropped.
        dialog.SetValue("typed but cancelled");
        dialog.EndModal(wxID_CANCEL);
    });
    wxString address = "srv";
    EXPECT_FALSE(askServerAddress(address));
    EXPECT_EQ(address, "srv");
}

} // namespace
} // namespace mgx
