#include "language_dialog.h"

#include "globals.h"
#include "settings.h"
#include "translations.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>

namespace mgx {

void showLanguageDialog(wxWindow* parent)
{
    wxArrayString names;
    for (const LanguageChoice& choice : languageChoices())
        names.Add(translate(choice.shown));
    wxSingleChoiceDialog dialog(parent, translate("Please choose a language and restart the software"),
                                translate("Changing language"), names, nullptr,
                                wxCHOICEDLG_STYLE | wxRESIZE_BORDER | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    currentLanguage = languageChoices()[dialog.GetSelection()].code;
    writeSetting("locale", currentLanguage);
}

} // namespace mgx
