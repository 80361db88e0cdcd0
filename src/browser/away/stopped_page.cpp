/*
 * Builds what a tab says once its page's process has ended, as a whole HTML document and as one
 * plain text to announce. Both take the reason from reasonText, so what is shown and what is said
 * agree. In the document, texts are translated first and escaped after, so a translation's own
 * characters cannot break the markup; the announced text is no markup and stays unescaped.
 */
#include "stopped_page.h"

#include "globals.h"
#include "html_text.h"
#include "translations.h"

namespace mgx {

namespace {

wxString reasonText(engine::ProcessEnd reason)
{
    switch (reason) {
    case engine::ProcessEnd::OutOfMemory:
        return translate(L"La page utilisait trop de mémoire.");
    case engine::ProcessEnd::Ended:
        return translate(L"Le programme qui affichait la page a été arrêté.");
    // Falls to the general sentence after the switch, which also covers a value not listed here.
    case engine::ProcessEnd::Crashed:
        break;
    }
    return translate(L"Le programme qui affichait la page s'est arrêté.");
}

} // namespace

StoppedPageColours stoppedPageColours()
{
    // Dark brown on pale cream, in the order of the struct's members: text first, then background.
    return {wxColour(0x3e, 0x27, 0x23), wxColour(0xfd, 0xf1, 0xe4)};
}

wxString stoppedPageHtml(engine::ProcessEnd reason)
{
    // Fixed colours, and the page's own controls kept light to match them
    // under a dark theme.
    const StoppedPageColours colours = stoppedPageColours();
    // The part before the underscore, for the lang attribute: fr_FR gives fr, and a name without
    // an underscore is kept whole.
    const wxString language = currentLanguage.BeforeFirst('_');
    const wxString direction = currentLanguage.StartsWith("ar") ? "rtl" : "ltr";
    const wxString title = htmlEscaped(translate(L"La page s'est arrêtée"));
    // The page stands in for the one at its address: its button has the
    // engine load that address again, as F5 does.
    return "<!DOCTYPE html>\n<html lang=\"" + htmlEscaped(language) + "\" dir=\"" + direction + "\">\n<head>\n"
           "<meta charset=\"utf-8\">\n<title>" + title + "</title>\n<style>\n"
           "html { color-scheme: light; background: " + colours.background.GetAsString(wxC2S_HTML_SYNTAX) + "; }\n"
           "body { font-family: sans-serif; color: " + colours.text.GetAsString(wxC2S_HTML_SYNTAX) + "; margin: 3em; }\n"
           "h1 { font-size: 1.4em; }\n"
           "button { font-size: 1em; padding: 0.4em 1.2em; }\n"
           "</style>\n</head>\n<body>\n"
           "<h1>" + title + "</h1>\n"
           "<p>" + htmlEscaped(reasonText(reason)) + "</p>\n"
           "<p>" + htmlEscaped(translate(L"Rechargez la page pour l'afficher à nouveau (F5).")) + "</p>\n"
           "<p><button id=\"reload\" type=\"button\" onclick=\"window.webkit.messageHandlers.mgxReload.postMessage(0)\">" +
           htmlEscaped(translate("Recharger la page")) + "</button></p>\n"
           "</body>\n</html>\n";
}

wxString stoppedPageNews(engine::ProcessEnd reason)
{
    return translate(L"La page s'est arrêtée") + ". " + reasonText(reason);
}

} // namespace mgx
