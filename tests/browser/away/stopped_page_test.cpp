// The page a tab shows once the web process behind it has ended.
#include "globals.h"
#include "stopped_page.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

TEST(StoppedPage, SaysWhyInTheChosenLanguageWithAReloadButton)
{
    const wxString savedLanguage = currentLanguage;
    translations.clear();
    currentLanguage = "fr_FR";
    const wxString crashed = stoppedPageHtml(engine::ProcessEnd::Crashed);
    EXPECT_TRUE(crashed.Contains(wxString::FromUTF8("<title>La page s'est arrêtée</title>")));
    EXPECT_TRUE(crashed.Contains(wxString::FromUTF8("Le programme qui affichait la page s'est arrêté.")));
    EXPECT_TRUE(crashed.Contains("onclick=\"window.webkit.messageHandlers.mgxReload.postMessage(0)\""));
    EXPECT_TRUE(crashed.Contains("lang=\"fr\" dir=\"ltr\""));
    EXPECT_TRUE(stoppedPageHtml(engine::ProcessEnd::OutOfMemory)
                    .Contains(wxString::FromUTF8("La page utilisait trop de mémoire.")));

    // Translated, escaped, and right to left in Arabic.
    currentLanguage = "ar_AR";
    translations["Recharger la page"] = wxString::FromUTF8("<أعد> تحميل & الصفحة");
    const wxString arabic = stoppedPageHtml(engine::ProcessEnd::Crashed);
    EXPECT_TRUE(arabic.Contains("lang=\"ar\" dir=\"rtl\""));
    EXPECT_TRUE(arabic.Contains(wxString::FromUTF8("&lt;أعد&gt; تحميل &amp; الصفحة</button>")));
    translations.clear();
    currentLanguage = savedLanguage;
}

// What screen readers are told as the page shows.
TEST(StoppedPage, ItsNewsIsTheTitleAndWhy)
{
    translations.clear();
    EXPECT_EQ(stoppedPageNews(engine::ProcessEnd::OutOfMemory),
              wxString::FromUTF8("La page s'est arrêtée. La page utilisait trop de mémoire."));
    EXPECT_EQ(stoppedPageNews(engine::ProcessEnd::Ended),
              wxString::FromUTF8("La page s'est arrêtée. Le programme qui affichait la page a été arrêté."));
}

} // namespace
} // namespace mgx
