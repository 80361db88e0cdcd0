// The page a tab shows when its page cannot be loaded.

#include "globals.h"
#include "load_failure_page.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

class LoadFailurePage : public testing::Test {
protected:
    void SetUp() override
    {
        savedLanguage = currentLanguage;
        translations.clear();
        currentLanguage = "fr_FR";
    }
    void TearDown() override
    {
        translations.clear();
        currentLanguage = savedLanguage;
    }
    static bool has(const wxString& html, const char* utf8) { return html.Contains(wxString::FromUTF8(utf8)); }

    wxString savedLanguage;
};

TEST(ServerName, IsTheHostAndPortOfTheAddress)
{
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://127.0.0.1:8800/", "127.0.0.1:8800"},
        {"http://serveur/customers?id=3", "serveur"},
        {"https://user:secret@erp.example.com:8443/x#y", "erp.example.com:8443"},
        {"http://[::1]:800/", "[::1]:800"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverNameOf(c.url), c.name) << c.url;
}

TEST_F(LoadFailurePage, AServerAwayIsNamedWithWhatHappenedAndTheCountdown)
{
    LoadFailure failure;
    failure.url = "http://127.0.0.1:8800/customers";
    failure.reason = Unreachable::Refused;
    failure.engineText = "Could not connect: Connection refused";
    failure.retrySeconds = 8;
    const wxString html = loadFailurePageHtml(failure);
    EXPECT_TRUE(has(html, "<title>Le serveur est injoignable</title>"));
    EXPECT_TRUE(has(html, "<bdi class=\"server\">127.0.0.1:8800</bdi>"));
    EXPECT_TRUE(has(html, "Le serveur refuse la connexion"));
    EXPECT_TRUE(has(html, "Nouvel essai automatique dans <span id=\"count\">8</span> s."));
    EXPECT_TRUE(has(html, "onclick=\"window.webkit.messageHandlers.mgxReload.postMessage(0)\">Réessayer</button>"));
    EXPECT_TRUE(has(html, "lang=\"fr\" dir=\"ltr\""));
    // The engine's words are for other failures; no local servers on a client.
    EXPECT_FALSE(has(html, "Could not connect"));
    EXPECT_FALSE(has(html, "id=\"local\""));
    EXPECT_FALSE(has(html, "mgxCommand"));
    // A screen reader is told the state once; the count, changed every
    // second, is not read out.
    EXPECT_TRUE(has(html, "<p id=\"reason\" role=\"status\" aria-live=\"polite\">Le serveur refuse"));
    EXPECT_TRUE(has(html, "<p id=\"next\" aria-live=\"off\">Nouvel essai"));
    EXPECT_EQ(html.Find("aria-live=\"polite\""), html.rfind("aria-live=\"polite\""));

    // Every reason has words of its own.
    for (Unreachable reason : {Unreachable::Reset, Unreachable::TimedOut, Unreachable::NameNotResolved,
                               Unreachable::NoNetwork}) {
        EXPECT_FALSE(unreachableWords(reason).empty());
        EXPECT_NE(unreachableWords(reason), unreachableWords(Unreachable::Refused));
    }
}

TEST_F(LoadFailurePage, OtherFailuresKeepTheEnginesTextEscapedAndPlanNoAttempt)
{
    LoadFailure failure;
    failure.url = "https://erp.example.com/";
    failure.engineText = "Unacceptable TLS certificate <x> & more";
    failure.retrySeconds = 4; // ignored: only a server away is tried again
    const wxString html = loadFailurePageHtml(failure);
    EXPECT_TRUE(has(html, "<title>La page n'a pas pu être affichée</title>"));
    EXPECT_TRUE(has(html, "Unacceptable TLS certificate &lt;x&gt; &amp; more"));
    EXPECT_FALSE(has(html, "id=\"count\""));
    EXPECT_TRUE(has(html, "id=\"retry\""));
}

TEST_F(LoadFailurePage, AFormThatCouldNotBeSentWaitsForTheClick)
{
    LoadFailure failure;
    failure.url = "http://127.0.0.1:8800/order";
    failure.reason = Unreachable::Reset;
    failure.formWaits = true;
    const wxString html = loadFailurePageHtml(failure);
    EXPECT_TRUE(has(html, "<p id=\"form\">Le formulaire n'est pas renvoyé automatiquement"));
    EXPECT_FALSE(has(html, "id=\"count\""));
    EXPECT_TRUE(has(html, "id=\"retry\""));
    // After the buttons, which keep their place.
    EXPECT_GT(html.Find("id=\"form\""), html.Find("id=\"retry\""));
    failure.formWaits = false;
    EXPECT_FALSE(has(loadFailurePageHtml(failure), "id=\"form\""));
}

TEST_F(LoadFailurePage, OnAServerInstallationTellsTheLocalServersAndOffersToStartThem)
{
    LoadFailure failure;
    failure.url = "http://localhost:8800/";
    failure.reason = Unreachable::Refused;
    failure.retrySeconds = 2;
    failure.localServers = LocalServersState{true, false};
    const wxString stopped = loadFailurePageHtml(failure);
    EXPECT_TRUE(has(stopped, "base de données en marche, serveur web arrêté."));
    EXPECT_TRUE(has(stopped, "mgxCommand.postMessage('START_SERVER')\">Démarrer les serveurs</button>"));

    failure.localServers = LocalServersState{true, true};
    const wxString running = loadFailurePageHtml(failure);
    EXPECT_TRUE(has(running, "base de données en marche, serveur web en marche."));
    EXPECT_FALSE(has(running, "START_SERVER"));
}

TEST_F(LoadFailurePage, TranslatedAndRightToLeftInArabic)
{
    currentLanguage = "ar_AR";
    translations["Le serveur est injoignable"] = wxString::FromUTF8("لا يمكن الوصول إلى الخادم");
    translations["Nouvel essai automatique dans %s s."] = wxString::FromUTF8("محاولة جديدة خلال %s ث.");
    translations[wxString::FromUTF8("Réessayer")] = wxString::FromUTF8("<إعادة> المحاولة");
    LoadFailure failure;
    failure.url = "http://10.0.0.5:800/";
    failure.reason = Unreachable::TimedOut;
    failure.retrySeconds = 30;
    const wxString html = loadFailurePageHtml(failure);
    EXPECT_TRUE(has(html, "lang=\"ar\" dir=\"rtl\""));
    EXPECT_TRUE(has(html, "<title>لا يمكن الوصول إلى الخادم</title>"));
    EXPECT_TRUE(has(html, "محاولة جديدة خلال <span id=\"count\">30</span> ث."));
    EXPECT_TRUE(has(html, "&lt;إعادة&gt; المحاولة</button>"));
    // A translation that lost the count's place still shows it.
    translations["Nouvel essai automatique dans %s s."] = wxString::FromUTF8("محاولة جديدة");
    EXPECT_TRUE(has(loadFailurePageHtml(failure), "محاولة جديدة <span id=\"count\">30</span>"));
}

// What screen readers are told as the page shows: the title and what
// happened, the same at every attempt (the count is not in it); for a
// failure that is not the server's absence, the engine's text.
TEST_F(LoadFailurePage, ItsNewsIsTheTitleAndWhatHappenedWithoutTheCount)
{
    LoadFailure failure;
    failure.url = "http://10.0.0.5:800/";
    failure.reason = Unreachable::Refused;
    failure.retrySeconds = 2;
    const wxString news = loadFailureNews(failure);
    EXPECT_TRUE(has(news, "Le serveur est injoignable. Le serveur refuse la connexion")) << news;
    failure.retrySeconds = 4;
    EXPECT_EQ(loadFailureNews(failure), news);
    EXPECT_FALSE(news.Contains("4")) << news;
    failure.reason = Unreachable::TimedOut;
    EXPECT_TRUE(has(loadFailureNews(failure), "pas répondu à temps"));

    failure.reason = Unreachable::No;
    failure.engineText = "Erreur de certificat";
    EXPECT_EQ(loadFailureNews(failure), wxString::FromUTF8("La page n'a pas pu être affichée. Erreur de certificat"));
    failure.engineText.clear();
    EXPECT_EQ(loadFailureNews(failure), wxString::FromUTF8("La page n'a pas pu être affichée."));
}

} // namespace
} // namespace mgx
