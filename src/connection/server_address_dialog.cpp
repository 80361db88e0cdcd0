/*
 * Blocks on a modal text prompt until the user accepts or cancels a server address.
 */
#include "server_address_dialog.h"

#include "dialogs_for_screen_readers.h"
#include "translations.h"

#include <wx/textdlg.h>

namespace mgx {

bool askServerAddress(wxString& address)
{
    wxTextEntryDialog dialog(nullptr, translate("Veuillez saisir l'adresse du serveur."),
                             translate("Connexion au serveur"), address, wxOK | wxCANCEL | wxCENTRE);
    presentAsDialog(&dialog);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Reached only on OK, so cancelling leaves the caller's string unchanged; an empty entry still
    // returns true.
    address = dialog.GetValue();
    return true;
}

} // namespace mgx
