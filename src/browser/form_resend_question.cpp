/*
 * Asks in a modal warning box whether a form may be submitted a second time, and returns true for
 * the resend button alone.
 */
#include "form_resend_question.h"

#include "globals.h"
#include "translations.h"

#include <wx/msgdlg.h>

namespace mgx {

bool askToSendFormAgain(wxWindow* parent)
{
    wxMessageDialog question(parent, translate(L"Renvoyer le formulaire ?"), appName,
                             wxOK | wxCANCEL | wxICON_WARNING);
    question.SetExtendedMessage(translate(L"Cette page est la réponse à un formulaire envoyé. L'afficher de "
                                          L"nouveau enverra ce formulaire une seconde fois : une commande ou un "
                                          L"paiement pourrait être enregistré deux fois."));
    // New labels leave the button ids alone, so the resend button still ends the dialog with
    // wxID_OK.
    question.SetOKCancelLabels(translate(L"&Renvoyer"), translate(L"&Annuler"));
    return question.ShowModal() == wxID_OK;
}

} // namespace mgx
