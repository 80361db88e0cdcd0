// The downloads bar on its own, in a plain window, over a list of the test's
// own: it shows from the first download, tells of the newest one, and offers
// what can be done with it.
#include "download_list.h"
#include "download_shelf.h"
#include "frame_fixture.h"
#include "test_support.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

using namespace mgx;
using mgx::test::FrameTest;

namespace {

// What this process tells screen readers as news, as ATK emits it: a
// notification object that shows (older ATK) or a "notification" signal.
class HeardNews {
public:
    HeardNews()
    {
        const guint stateChange = g_signal_lookup("state-change", ATK_TYPE_OBJECT);
        hooks_.emplace_back(stateChange, g_signal_add_emission_hook(stateChange, 0, onStateChange, this, nullptr));
        if (const guint notification = g_signal_lookup("notification", ATK_TYPE_OBJECT))
            hooks_.emplace_back(notification,
                                g_signal_add_emission_hook(notification, 0, onNotification, this, nullptr));
    }
    ~HeardNews()
    {
        for (const auto& [signal, hook] : hooks_)
            g_signal_remove_emission_hook(signal, hook);
    }

    std::vector<std::string> said;

private:
    static gboolean onStateChange(GSignalInvocationHint*, guint count, const GValue* values, gpointer self)
    {
        auto* object = ATK_OBJECT(g_value_get_object(&values[0]));
        if (count >= 3 && atk_object_get_role(object) == ATK_ROLE_NOTIFICATION &&
            std::string(g_value_get_string(&values[1])) == "showing" && g_value_get_boolean(&values[2]))
            static_cast<HeardNews*>(self)->said.push_back(atk_object_get_name(object));
        return TRUE;
    }
    static gboolean onNotification(GSignalInvocationHint*, guint count, const GValue* values, gpointer self)
    {
        if (count >= 2)
            static_cast<HeardNews*>(self)->said.push_back(g_value_get_string(&values[1]));
        return TRUE;
    }

    std::vector<std::pair<guint, gulong>> hooks_;
};

class DownloadShelfTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        window = new wxFrame(nullptr, wxID_ANY, "downloads");
        sizer = new wxBoxSizer(wxVERTICAL);
        window->SetSizer(sizer);
        shelf = new DownloadShelf(window, sizer, list);
        window->Show();
    }
    void TearDown() override
    {
        // Gone before the list it listens to.
        window->Destroy();
        runIdle();
        FrameTest::TearDown();
    }

    wxString text(const char* name) const
    {
        auto* label = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName(name, shelf));
        return label ? label->GetLabel() : wxString("(none)");
    }
    // The labels of the buttons shown, in order.
    std::vector<wxString> buttons() const
    {
        std::vector<wxString> shown;
        for (wxWindow* child : shelf->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child); button && button->IsShown())
                shown.push_back(button->GetLabel());
        return shown;
    }

    mgx::test::TempDir folder;
    DownloadList list;
    wxFrame* window = nullptr;
    wxBoxSizer* sizer = nullptr;
    DownloadShelf* shelf = nullptr;
};

TEST_F(DownloadShelfTest, TellsOfTheNewestDownloadAndOffersWhatFits)
{
    EXPECT_FALSE(shelf->IsShown());
    int cancelled = 0;
    list.start(1, folder / "ledger.pdf", [&] { ++cancelled; });
    EXPECT_TRUE(shelf->IsShown());
    list.progress(1, 0, 24 * 1024 * 1024, 0);
    list.progress(1, 3 * 1024 * 1024 + 300 * 1024, 24 * 1024 * 1024, 1);
    EXPECT_EQ(text("downloadName"), "ledger.pdf");
    EXPECT_EQ(text("downloadStatus"), "3,2 Mo sur 24 Mo, 7 s restantes");
    EXPECT_EQ(buttons(), (std::vector<wxString>{"Annuler", wxString::FromUTF8("Téléchargements"), wxString::FromUTF8("×")}));

    // A second one: the bar tells of it; the first one's progress does not take it back.
    list.start(2, folder / "export.csv", {});
    list.progress(1, 4 * 1024 * 1024, 24 * 1024 * 1024, 1.5);
    EXPECT_EQ(text("downloadName"), "export.csv");
    list.end(2, DownloadStatus::Failed, "connexion perdue");
    EXPECT_EQ(text("downloadStatus"), wxString::FromUTF8("Échec : connexion perdue"));

    // Closing with one running, where the user cannot be asked: it is cancelled.
    EXPECT_TRUE(shelf->mayClose(false));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(list.runningCount(), 0);
    EXPECT_TRUE(shelf->mayClose(true)) << "nothing runs: no question";
}

TEST_F(DownloadShelfTest, ADoneDownloadOffersToOpenAndShowIt)
{
    const wxString temporary = list.start(1, folder / "ledger.pdf", {});
    mgx::test::writeFile(temporary, "%PDF");
    list.progress(1, 4, 4, 0);
    list.end(1, DownloadStatus::Complete);
    EXPECT_TRUE(mgx::test::exists(folder / "ledger.pdf"));
    EXPECT_EQ(text("downloadStatus"), "4 octets");
    EXPECT_EQ(buttons(), (std::vector<wxString>{"Ouvrir", "Afficher dans le dossier",
                                                wxString::FromUTF8("Téléchargements"), wxString::FromUTF8("×")}));
}

// Screen readers are told of each end once, whether the bar shows it or
// not; progress is no news.
TEST_F(DownloadShelfTest, TellsScreenReadersOfEachEndOnce)
{
    HeardNews news;
    const wxString temporary = list.start(1, folder / "ledger.pdf", {});
    list.start(2, folder / "export.csv", {});
    list.progress(1, 2, 4, 0);
    list.progress(2, 1, 10, 0);
    EXPECT_TRUE(news.said.empty());
    mgx::test::writeFile(temporary, "%PDF");
    list.progress(1, 4, 4, 0.5);
    list.end(1, DownloadStatus::Complete);
    list.end(2, DownloadStatus::Failed, "connexion perdue");
    // Later changes of an ended one (the list redrawn, the tick) say nothing.
    list.end(2, DownloadStatus::Failed, "connexion perdue");
    runIdle();
    EXPECT_EQ(news.said, (std::vector<std::string>{"Téléchargement terminé : ledger.pdf, 4 octets",
                                                   "Téléchargement échoué : export.csv, Échec : connexion perdue"}));
}

} // namespace
