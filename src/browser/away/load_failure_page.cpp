/*
 * Builds the HTML page and the spoken text for a failed load from one LoadFailure. Its reason
 * picks the branch: Unreachable::No shows the engine's own text, any other value shows translated
 * words and, when a retry is planned, a countdown. The page grows from top to bottom in body, and
 * the frame is put around body and script at the end. Translated texts, the server's name and the
 * engine's text are escaped as they join the markup, while the spoken text stays plain.
 */
#include "load_failure_page.h"

#include "globals.h"
#include "html_text.h"
#include "translations.h"

namespace mgx {

wxString serverNameOf(const wxString& url)
{
    const int scheme = url.Find("://");
    if (scheme == wxNOT_FOUND)
        return url;
    wxString rest = url.Mid(scheme + 3);
    // The path and query go first, so that an @ inside them is not taken for the end of the user
    // and password. The port stays: host:8080/a@b gives host:8080.
    rest = rest.BeforeFirst('/').BeforeFirst('?').BeforeFirst('#');
    // User and password are nobody's business on this page.
    if (rest.Contains("@"))
        rest = rest.AfterLast('@');
    return rest.empty() ? url : rest;
}

wxString unreachableWords(Unreachable reason)
{
    switch (reason) {
    case Unreachable::Refused:
        return translate(L"Le serveur refuse la connexion : il est peut-être arrêté ou en cours de redémarrage.");
    case Unreachable::Reset:
        return translate(L"La connexion avec le serveur a été interrompue.");
    case Unreachable::TimedOut:
        return translate(L"Le serveur n'a pas répondu à temps.");
    case Unreachable::NameNotResolved:
        return translate(L"Le nom du serveur est introuvable : vérifiez l'adresse ou le réseau.");
    case Unreachable::NoNetwork:
        return translate(L"L'ordinateur n'est relié à aucun réseau qui mène au serveur.");
    case Unreachable::No:
        break;
    }
    // Reached for Unreachable::No. The switch has no default, so a compiler can warn about a
    // reason added without its words.
    return wxString();
}

namespace {

wxString runningWords(bool running)
{
    return running ? translate(L"en marche") : translate(L"arrêté");
}

wxString button(const wxString& id, const wxString& script, const wxString& label)
{
    // The script stands in a double-quoted attribute, so it is escaped like text, and the browser
    // decodes it before running it. The id goes in as it is, so it must need no escaping.
    return "<button id=\"" + id + "\" type=\"button\" onclick=\"" + htmlEscaped(script) + "\">" +
           htmlEscaped(label) + "</button>";
}

} // namespace

wxString loadFailurePageHtml(const LoadFailure& failure)
{
    // The part before the underscore, fr for fr_FR, goes into the lang attribute, which screen
    // readers can use to choose a voice.
    const wxString language = currentLanguage.BeforeFirst('_');
    const wxString direction = currentLanguage.StartsWith("ar") ? "rtl" : "ltr";
    const bool away = failure.reason != Unreachable::No;
    const wxString server = serverNameOf(failure.url);
    // Escaped once here, since the title element and the heading both take it as it stands.
    const wxString title =
        htmlEscaped(away ? translate(L"Le serveur est injoignable") : translate(L"La page n'a pas pu être affichée"));

    wxString body = "<h1>" + title + "</h1>\n";
    // The server's name stays left to right inside Arabic text.
    body += "<p>" + htmlEscaped(translate(L"Serveur :")) + " <bdi class=\"server\">" + htmlEscaped(server) +
            "</bdi></p>\n";
    // The page's state is its one status line, read politely once; the
    // count below changes every second and is left for the reader to find.
    if (away)
        body += "<p id=\"reason\" role=\"status\" aria-live=\"polite\">" +
                htmlEscaped(unreachableWords(failure.reason)) + "</p>\n";
    else
        body += "<p id=\"reason\"><bdi>" + htmlEscaped(failure.engineText) + "</bdi></p>\n";

    if (failure.localServers) {
        body += "<p id=\"local\">" + htmlEscaped(translate(L"Serveurs de cet ordinateur :")) + " " +
                htmlEscaped(translate(L"base de données")) + " " + htmlEscaped(runningWords(failure.localServers->database)) +
                ", " + htmlEscaped(translate(L"serveur web")) + " " + htmlEscaped(runningWords(failure.localServers->web)) +
                ".</p>\n";
    }

    body += "<p>" + button("retry", "window.webkit.messageHandlers.mgxReload.postMessage(0)", translate(L"Réessayer"));
    // Offered when at least one of the two servers is stopped. The command name sits between
    // single quotes in the script, so it must contain none.
    if (failure.localServers && !(failure.localServers->database && failure.localServers->web))
        body += " " + button("start", wxString("window.webkit.messageHandlers.mgxCommand.postMessage('") +
                                           startServersCommandName + "')",
                             translate(L"Démarrer les serveurs"));
    body += "</p>\n";
    if (failure.formWaits)
        body += "<p id=\"form\">" +
                htmlEscaped(translate(L"Le formulaire n'est pas renvoyé automatiquement : vérifiez s'il a été reçu "
                                      L"avant de l'envoyer de nouveau.")) +
                "</p>\n";

    wxString script;
    if (away && failure.retrySeconds > 0) {
        // The shell tries again when the count ends; the page only shows it.
        const wxString count = wxString::Format("<span id=\"count\">%d</span>", failure.retrySeconds);
        // Escaped before the count goes in: the other way round, the span's tags would show as
        // text. If a translation has lost its %s, the count is added at the end, as the script
        // needs the element.
        wxString words = htmlEscaped(translate(L"Nouvel essai automatique dans %s s."));
        if (!words.Replace("%s", count))
            words += " " + count;
        body += "<p id=\"next\" aria-live=\"off\">" + words + "</p>\n";
        // left starts at the number already in the span, so a count of 5 shows 4 after one second;
        // it then stops at 0 rather than going negative.
        script = "<script>\n"
                 "(function () {\n"
                 "  var left = " + wxString::Format("%d", failure.retrySeconds) + ";\n"
                 "  var count = document.getElementById('count');\n"
                 "  setInterval(function () { if (left > 0) count.textContent = --left; }, 1000);\n"
                 "})();\n"
                 "</script>\n";
    }

    return "<!DOCTYPE html>\n<html lang=\"" + htmlEscaped(language) + "\" dir=\"" + direction + "\">\n<head>\n"
           "<meta charset=\"utf-8\">\n<title>" + title + "</title>\n<style>\n"
           "html { background: #e8eef7; }\n"
           "body { font-family: sans-serif; color: #1a2a3a; margin: 3em; }\n"
           "h1 { font-size: 1.4em; }\n"
           ".server { font-weight: bold; }\n"
           "button { font-size: 1em; padding: 0.4em 1.2em; }\n"
           "</style>\n</head>\n<body>\n" + body + script + "</body>\n</html>\n";
}

wxString loadFailureNews(const LoadFailure& failure)
{
    if (failure.reason != Unreachable::No)
        return translate(L"Le serveur est injoignable") + ". " + unreachableWords(failure.reason);
    const wxString title = translate(L"La page n'a pas pu être affichée") + ".";
    return failure.engineText.empty() ? title : title + " " + failure.engineText;
}

} // namespace mgx
