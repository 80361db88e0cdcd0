/*
 * Shows the translated language names in a modal list and, on OK, puts the chosen code in
 * currentLanguage and in the settings store. Rows are added in languageChoices() order, so the
 * selected row's index leads straight back to its code.
 */
#include "language_dialog.h"

#include "dialogs_for_screen_readers.h"
#include "globals.h"
#include "settings.h"
#include "translations.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

namespace mgx {

namespace {

// The toolkit's dialog shows about two rows of its list: tall enough here for
// every language, with the current one selected.
class LanguageDialog : public wxSingleChoiceDialog {
public:
    LanguageDialog(wxWindow* parent, const wxArrayString& names)
        : wxSingleChoiceDialog(parent, translate("Please choose a language and restart the software"),
                               translate("Changing language"), names, nullptr,
                               wxCHOICEDLG_STYLE | wxRESIZE_BORDER | wxCENTRE)
    {
        const int rowHeight = m_listbox->GetCharHeight() + 12;
        // Room for one row more than there are names: three names give four row heights. The -1
        // sets no minimum width.
        m_listbox->SetMinSize(wxSize(-1, rowHeight * (static_cast<int>(names.size()) + 1)));
        // Has the sizer take up the list's new minimum height before the dialog is centred.
        GetSizer()->SetSizeHints(this);
        Centre();
        presentAsDialog(this, translate("Please choose a language and restart the software"));
    }
};

} // namespace

void showLanguageDialog(wxWindow* parent)
{
    wxArrayString names;
    // The first row stays selected when currentLanguage matches no choice.
    int current = 0;
    for (const LanguageChoice& choice : languageChoices()) {
        if (currentLanguage == choice.code)
            current = static_cast<int>(names.size());
        names.Add(translate(choice.shown));
    }
    LanguageDialog dialog(parent, names);
    dialog.SetSelection(current);
    if (dialog.ShowModal() != wxID_OK)
        return;
    currentLanguage = languageChoices()[dialog.GetSelection()].code;
    writeSetting("locale", currentLanguage);
}

} // namespace mgx
