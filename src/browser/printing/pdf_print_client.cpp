/*
 * Takes a page from the save dialog to a finished PDF: ShowSaveDialog posts the question,
 * OnFileDialogDismissed starts the print and its callback reports to OnPdfPrintFinished. The
 * object must be owned by a shared_ptr, since each pending callback keeps it alive through
 * shared_from_this.
 */
#include "pdf_print_client.h"

#include "pdf_file_name.h"
#include "save_dialog.h"
#include "translations.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace mgx {

wxString pdfPrintMessage(const wxString& path, bool saved)
{
    return translate("The file") + " \"" + path + "\" " + translate(saved ? "is saved." : "could not be saved.");
}

PdfPrintClient::PdfPrintClient(engine::BrowserRef browser, wxWindow* dialogParent, const wxString& pageTitle)
    : m_browser(std::move(browser)), m_dialogParent(dialogParent), m_pageTitle(pageTitle)
{
}

void PdfPrintClient::ShowSaveDialog()
{
    if (!wxTheApp)
        return;
    auto self = shared_from_this();
    wxTheApp->CallAfter([self] {
        SaveDialogRequest request;
        // Held weakly, so it is null if the window was destroyed before this ran.
        request.parent = self->m_dialogParent.get();
        request.kind = SaveKind::Pdf;
        request.proposedName = pdfFileName(self->m_pageTitle);
        request.wildcard = "PDF (*.pdf)|*.pdf";
        const wxString path = askSavePath(request);
        std::vector<wxString> paths;
        if (!path.empty())
            paths.push_back(path);
        self->OnFileDialogDismissed(0, paths);
    });
    wxWakeUpIdle();
}

void PdfPrintClient::OnFileDialogDismissed(int, const std::vector<wxString>& paths)
{
    // Cancelling ends here, with nothing printed or logged.
    if (paths.empty())
        return;
    // Kept as a member because the callback below still needs it after this function has returned.
    m_output = std::make_unique<FileReplacement>(paths.front());
    auto self = shared_from_this();
    m_browser->PrintToPDF(m_output->temporary(), [self](const wxString&, bool ok) {
        // commit is tried only after a successful print; if either fails, the output is discarded
        // and reported as not saved.
        const bool saved = ok && self->m_output->commit();
        if (!saved)
            self->m_output->discard();
        self->OnPdfPrintFinished(self->m_output->target(), saved);
    });
}

void PdfPrintClient::OnPdfPrintFinished(const wxString& path, bool ok)
{
    wxLogger(wxLOG_Message, "webview_chromium3", __LINE__,
             "wxWebViewChromium::PrintToPdf::Client::OnPdfPrintFinished", wxLOG_COMPONENT)
        .Log("%s", pdfPrintMessage(path, ok));
    // The log shows its messages when the event loop is next idle.
    wxWakeUpIdle();
}

} // namespace mgx
