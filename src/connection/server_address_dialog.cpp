/*
 * Runs the prompt modally; address is written only after OK, so cancelling leaves the caller's
 * text as it was.
 */
#include "server_address_dialog.h"

#include "translations.h"

#include <wx/textdlg.h>

namespace mgx {

bool askServerAddress(wxString& address)
{
    wxTextEntryDialog dialog(nullptr, translate("Veuillez saisir l'adresse du serveur."),
                             translate("Connexion au serveur"), address, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    address = dialog.GetValue();
    return true;
}

} // namespace mgx
