// GTK's save dialog and the engine's context menu speak the language chosen
// for the shell, whatever the desktop's locale (the tests run under C.UTF-8);
// the PDF save dialog opens in the documents folder, proposes the page's
// title and sits centred on its window. A process of its own: the engine's
// processes take the language from the environment when they start.

#include "browser_environment.h"
#include "save_dialog.h"
#include "toolkit_language.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <cstdlib>

namespace mgx::test {
namespace {

// The user's folders of this run, set before the first dialog reads them.
class LanguageEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        config = std::make_unique<TempDir>();
        documents = *config / "Mes documents";
        writeFile(documents + "/.keep", "");
        writeFile(*config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents.utf8_string() + "\"\n");
        setenv("XDG_CONFIG_HOME", config->path().utf8_str(), 1);
        applyToolkitLanguage("fr_FR");
    }
    void TearDown() override { config.reset(); }

    static std::unique_ptr<TempDir> config;
    static wxString documents;
};
std::unique_ptr<TempDir> LanguageEnvironment::config;
wxString LanguageEnvironment::documents;

[[maybe_unused]] testing::Environment* const languageEnvironment =
    testing::AddGlobalTestEnvironment(new LanguageEnvironment);

void collectTexts(GtkWidget* widget, std::vector<wxString>& texts)
{
    if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)))
        texts.push_back(wxString::FromUTF8(gtk_button_get_label(GTK_BUTTON(widget))));
    if (GTK_IS_MENU_ITEM(widget) && gtk_menu_item_get_label(GTK_MENU_ITEM(widget)))
        texts.push_back(wxString::FromUTF8(gtk_menu_item_get_label(GTK_MENU_ITEM(widget))));
    if (GTK_IS_LABEL(widget))
        texts.push_back(wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget))));
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
            collectTexts(child, *static_cast<std::vector<wxString>*>(data));
        }, &texts);
}

bool contains(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

wxString joined(const std::vector<wxString>& texts)
{
    wxString all;
    for (const wxString& text : texts)
        all += "[" + text + "] ";
    return all;
}

// What the open file dialog shows, read while it runs; the dialog is then cancelled.
struct DialogSeen {
    bool found = false;
    wxString title;
    std::vector<wxString> texts;
    GtkTextDirection direction = GTK_TEXT_DIR_NONE;
    wxString folder;
    wxString name;
    wxRect rect;
};

// The file chooser on screen, if any. wxGTK's file dialog is GTK's own and
// is not among wxTopLevelWindows, so it is looked for among GTK's windows.
GtkWidget* openFileChooser()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_WIDGET(w->data);
    g_list_free(windows);
    return found;
}

wxRect screenRect(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window)
        return wxRect();
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

// Waits for the file dialog, reads it once ready says so (placed, for
// instance), cancels it and waits until it has gone. The checks run in
// whichever loop is running: while the dialog is up, in its modal loop,
// which is the only place it can be read and ended.
void readFileDialog(DialogSeen& seen, const std::function<bool(GtkWidget*)>& ready)
{
    int waits = 0;
    bool cancelled = false;
    pumpUntil([&] {
        GtkWidget* dialog = openFileChooser();
        if (cancelled || !dialog)
            return cancelled && !dialog;
        if (!ready(dialog) && ++waits < 500)
            return false;
        seen.found = true;
        seen.title = wxString::FromUTF8(gtk_window_get_title(GTK_WINDOW(dialog)));
        collectTexts(dialog, seen.texts);
        seen.direction = gtk_widget_get_direction(dialog);
        gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
        seen.folder = wxString::FromUTF8(folder ? folder : "");
        g_free(folder);
        gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
        seen.name = wxString::FromUTF8(name ? name : "");
        g_free(name);
        seen.rect = screenRect(dialog);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        cancelled = true;
        return false;
    }, 60000);
}

class Language : public WebViewTest {
protected:
    void TearDown() override
    {
        WebViewTest::TearDown();
        applyToolkitLanguage("fr_FR");
    }
};

// First, while the engine's processes start with French in the environment.
TEST_F(Language, TheEnginesContextMenuIsFrench)
{
    ASSERT_TRUE(load("/a.html"));
    pumpFor(300);
    const wxPoint at = view->GetScreenPosition() + wxPoint(60, 60);
    runCommand(wxString::Format("xdotool mousemove %d %d click 3", at.x, at.y).utf8_string());
    std::vector<wxString> texts;
    pumpUntil([&] {
        texts.clear();
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (gtk_widget_get_visible(GTK_WIDGET(w->data))
                && gtk_window_get_window_type(GTK_WINDOW(w->data)) == GTK_WINDOW_POPUP)
                collectTexts(GTK_WIDGET(w->data), texts);
        g_list_free(windows);
        return !texts.empty();
    }, 10000);
    runCommand("xdotool key Escape");
    EXPECT_TRUE(contains(texts, "_Recharger") || contains(texts, "Recharger")) << joined(texts);
    EXPECT_FALSE(contains(texts, "_Reload") || contains(texts, "Reload")) << joined(texts);
}

// Centred on the window, or pushed inside the work area when that cannot be;
// shrunk when taller than the screen (GTK's chooser is 822 pixels high).
TEST_F(Language, ThePdfSaveDialogOpensInTheDocumentsWithThePagesTitleOverTheWindowInsideTheScreen)
{
    ASSERT_TRUE(load("/print.html"));
    // The title may come just after the load has finished.
    ASSERT_TRUE(pumpUntil([&] { return view->GetCurrentTitle() == "Print"; }, 5000));
    const wxRect workArea = wxDisplay(0u).GetClientArea();
    const struct {
        const char* where;
        wxRect frame;
        bool centred; // otherwise pushed against the work area's right and bottom edges
    } cases[] = {
        {"a large window", wxRect(workArea.x + 60, workArea.y + 40, workArea.width - 120, workArea.height - 80), true},
        {"a small window in the corner", wxRect(workArea.GetRight() - 300, workArea.GetBottom() - 200, 280, 180),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        frame->SetSize(c.frame);
        pumpUntil([&] { return frame->GetScreenRect() == c.frame; }, 3000);
        const wxRect frameRect = frame->GetScreenRect();
        const auto placed = [&](const wxRect& r) {
            if (!workArea.Contains(r))
                return false;
            if (c.centred)
                return std::abs(r.x + r.width / 2 - (frameRect.x + frameRect.width / 2)) <= 1
                    && (r.height >= workArea.height
                        || std::abs(r.y + r.height / 2 - (frameRect.y + frameRect.height / 2)) <= 1);
            return r.GetRight() == workArea.GetRight() && r.GetBottom() == workArea.GetBottom();
        };
        DialogSeen seen;
        view->PrintToPdf();
        readFileDialog(seen, [&](GtkWidget* dialog) {
            gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
            const bool hasFolder = folder != nullptr;
            g_free(folder);
            return hasFolder && placed(screenRect(dialog));
        });
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.folder, LanguageEnvironment::documents);
        EXPECT_EQ(seen.name, "Print.pdf");
        EXPECT_TRUE(placed(seen.rect)) << "dialog " << seen.rect.x << "," << seen.rect.y << " " << seen.rect.width
                                       << "x" << seen.rect.height << ", window " << frameRect.x << "," << frameRect.y
                                       << " " << frameRect.width << "x" << frameRect.height;
        pumpFor(200);
    }
}

TEST_F(Language, ThePdfSaveDialogSpeaksTheChosenLanguage)
{
    const struct {
        const char* code;
        const char* title;
        const char* cancel;
        const char* save;
        GtkTextDirection direction;
    } cases[] = {
        {"fr_FR", "Sélectionner un fichier", "Annuler", "Enregistrer", GTK_TEXT_DIR_LTR},
        {"ar_AR", "اختر ملفًا", "ألغِ", "احفظ", GTK_TEXT_DIR_RTL},
        {"en_US", "Select a File", "Cancel", "Save", GTK_TEXT_DIR_LTR},
    };
    ASSERT_TRUE(load("/print.html"));
    for (const auto& c : cases) {
        applyToolkitLanguage(c.code);
        DialogSeen seen;
        view->PrintToPdf();
        readFileDialog(seen, [](GtkWidget*) { return true; });
        ASSERT_TRUE(seen.found) << c.code;
        EXPECT_EQ(seen.title, wxString::FromUTF8(c.title)) << c.code;
        EXPECT_TRUE(contains(seen.texts, wxString::FromUTF8(c.cancel))) << c.code << ": " << joined(seen.texts);
        EXPECT_TRUE(contains(seen.texts, wxString::FromUTF8(c.save))) << c.code << ": " << joined(seen.texts);
        EXPECT_EQ(seen.direction, c.direction) << c.code;
        pumpFor(200);
    }
}

} // namespace
} // namespace mgx::test
