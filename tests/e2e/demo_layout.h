#pragma once
// Where things are in the shell's main window on the demo installation (module
// "c", French or Arabic), in pixels from the top-left corner of its client
// area. The tests' window manager maximises it: 1280 x 781 on their 1280 x 800
// screen, under openbox's title bar. The positions were read off screenshots
// of it; in French the ribbon is laid out from the left, so that they do not
// depend on the window's width. Areas that span the window take its width, and
// what sits at its bottom (the find bar, the notebook's tabs) its height.

#include "screen_image.h"

namespace mgx::e2e::layout {

struct Point {
    int x, y;
};

// Page tabs of the ribbon (French).
constexpr Point moduleTab{142, 14}; // "Gestion commerciale"
constexpr Point editTab{302, 14};   // "Édition"
constexpr Point viewTab{402, 14};   // "Affichage"

// Buttons of the page "Gestion commerciale".
constexpr Point customers{31, 55};   // "Clients", sid "/customers"
constexpr Point customerNew{88, 55}; // "Nouveau client", sid "#customer-new"
// Buttons of the page "Édition".
constexpr Point printPdf{256, 55}; // "Imprimer en PDF", PRINT_PDF
// Page tab "Serveur" and its first button, "Démarrer les serveurs" (START_SERVER).
constexpr Point serverTab{505, 14};
constexpr Point startServers{48, 55};
constexpr Point stopServers{128, 55}; // "Arrêter les serveurs", STOP_SERVER
// Buttons of the page "Affichage".
constexpr Point language{313, 55}; // "Langue", LANG
constexpr Point menus{462, 55};    // "Menus", sid "/menus"
// The only page of the demo's simple menu ("Consultation").
constexpr Point simpleMenuInvoices{87, 55}; // "Factures", sid "/invoices"

// The link "Menu simplifié" on the page /menus.
constexpr Point simpleMenuLink{117, 233};

// Browsing inside the pages (the start page, then the invoices).
constexpr Point pageBlank{700, 450};      // an empty part of the start page
constexpr Point invoices{159, 55};        // ribbon "Factures", sid "/invoices"
constexpr Point firstInvoice{73, 238};    // first number in the list of /invoices
constexpr Point previewHere{316, 312};    // "Ouvrir l'aperçu dans cet onglet" on /invoice: a plain link
// The find bar below the tabs (Ctrl+F): its field, and where it shows the count.
constexpr Point findField(int windowHeight)
{
    return {215, windowHeight - 21};
}
constexpr Rect findCount(int windowHeight)
{
    return {530, windowHeight - 32, 400, 22};
}
constexpr Rgb findBarBackground{200, 220, 255};
constexpr Rgb findNothingFound{255, 204, 204};
// The page shown when the web process of a tab has ended: its background and button.
constexpr Rgb stoppedPageBackground{253, 241, 228};
constexpr Point stoppedReload{144, 303};
// The page shown when the server of a tab cannot be reached: its background
// and its "try again" button.
constexpr Rgb awayPageBackground{232, 238, 247};
constexpr Point awayRetry{112, 303};
// On a server installation the page has a line more, on the local servers,
// and "Démarrer les serveurs" beside "Réessayer".
constexpr Point awayStartServers{262, 338};
// The first tab of the notebook (tabs below the pages, the find bar closed).
constexpr Point firstTab(int windowHeight)
{
    return {40, windowHeight - 19};
}

// The row of page tabs, without the ribbon's own buttons at either end
// (at the right in French, at the left in Arabic).
constexpr Rect ribbonTabRow(int windowWidth)
{
    return {60, 3, windowWidth - 120, 22};
}
constexpr Rgb ribbonTabRowBackground{254, 254, 254};
// The band of the ribbon's buttons (pictures and labels, above the panel labels).
constexpr Rect ribbonButtons(int windowWidth)
{
    return {4, 30, windowWidth - 8, 75};
}
constexpr Rgb ribbonPageBackground{245, 246, 247};
// A ribbon button drawn under the pointer, and pressed.
constexpr Rgb hoveredButtonFill{232, 239, 247};
constexpr Rgb pressedButtonFill{209, 232, 255};
// The tabs' content: the page of the selected tab, or the empty notebook.
// Its part that a window of 1024 x 630 shows, so inside that of any larger one.
constexpr Rect tabContent{8, 135, 1008, 455};

} // namespace mgx::e2e::layout
