#pragma once
// The client of one PrintToPdf call: asks where to save the page (proposing
// the page's title as the name), prints it there with no further dialog and
// logs the outcome. It prints to a temporary file beside the chosen one and
// replaces that only once printing succeeded: a failed print leaves the old
// file as it was. It holds the browser, so it finishes even when the view
// goes meanwhile.

#include "engine.h"
#include "file_replacement.h"

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <vector>

namespace mgx {

// "The file", the quoted path, and "is saved." or "could not be saved.",
// each text translated.
wxString pdfPrintMessage(const wxString& path, bool saved);

class PdfPrintClient : public std::enable_shared_from_this<PdfPrintClient> {
public:
    PdfPrintClient(engine::BrowserRef browser, wxWindow* dialogParent, const wxString& pageTitle);

    // Shows the save dialog (asking before replacing a file, offering
    // ".pdf") once the event loop runs again; returns at once.
    void ShowSaveDialog();
    // paths is empty when the user cancelled.
    void OnFileDialogDismissed(int selectedFilter, const std::vector<wxString>& paths);
    void OnPdfPrintFinished(const wxString& path, bool ok);

private:
    engine::BrowserRef m_browser;
    wxWeakRef<wxWindow> m_dialogParent;
    wxString m_pageTitle;
    std::unique_ptr<FileReplacement> m_output;
};

} // namespace mgx
