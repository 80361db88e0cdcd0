/*
 * Queues log records and shows them in modal dialogs when the log is flushed. DoLogRecord stamps
 * each record it queues with the purpose in force at that moment, a static string that
 * MessagesAbout sets and later restores. Flush then takes runs of equal purpose off the front of
 * the queue and opens one dialog for each run.
 */
#include "shell_log.h"

#include "globals.h"
#include "translations.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace mgx {

namespace {

wxString& currentPurpose()
{
    static wxString purpose;
    return purpose;
}

// The toolkit's own caption, from its catalog.
wxString toolkitCaption(wxLogLevel worst)
{
    const wxString name = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    if (worst <= wxLOG_Error)
        return wxString::Format(wxGetTranslation("%s Error"), name);
    if (worst == wxLOG_Warning)
        return wxString::Format(wxGetTranslation("%s Warning"), name);
    return wxString::Format(wxGetTranslation("%s Information"), name);
}

long iconOf(wxLogLevel worst)
{
    if (worst <= wxLOG_Error)
        return wxICON_ERROR;
    if (worst == wxLOG_Warning)
        return wxICON_WARNING;
    return wxICON_INFORMATION;
}

} // namespace

wxString messagesTitle(const wxString& applicationName, const wxString& purpose)
{
    if (purpose.empty())
        return applicationName;
    if (applicationName.empty())
        return purpose;
    return applicationName + " : " + purpose;
}

MessagesText messagesText(const std::vector<wxString>& texts, size_t shown)
{
    MessagesText result;
    if (texts.empty())
        return result;
    result.message = texts.front();
    // At least 1, because the first text is already in message even when shown is 0. With 15 texts
    // and shown at 12, last is 12: one text in message, eleven in extended, then a line for the 3
    // left over.
    const size_t last = std::min(texts.size(), std::max<size_t>(shown, 1));
    for (size_t i = 1; i < last; ++i)
        result.extended += (result.extended.empty() ? "" : "\n") + texts[i];
    if (texts.size() > last) {
        const wxString more =
            wxString::Format(translate(L"… et %d autres messages"), static_cast<int>(texts.size() - last));
        result.extended += (result.extended.empty() ? "" : "\n") + more;
    }
    return result;
}

void ShellLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info)
{
    switch (level) {
    case wxLOG_Info:
        if (!GetVerbose())
            return;
        [[fallthrough]];
    case wxLOG_FatalError:
    case wxLOG_Error:
    case wxLOG_Warning:
    case wxLOG_Message:
        waiting_.push_back({level, text, currentPurpose()});
        return;
    case wxLOG_Debug:
    case wxLOG_Trace: // written where the toolkit writes them
        wxLog::DoLogRecord(level, text, info);
        return;
    default: // the status bar's (the window has none), progress
        return;
    }
}

void ShellLog::Flush()
{
    wxLog::Flush(); // the toolkit's count of a message repeated
    // The dialog's own event loop flushes too: what comes meanwhile waits
    // for the next dialog.
    if (showing_)
        return;
    while (!waiting_.empty()) {
        // One dialog a purpose, in the order logged.
        const wxString purpose = waiting_.front().purpose;
        size_t count = 0;
        // Graver levels have lower values, so min keeps the worst. Starting from wxLOG_Message, a
        // run of wxLOG_Info alone stays there and gets the information icon.
        wxLogLevel worst = wxLOG_Message;
        std::vector<wxString> texts;
        while (count < waiting_.size() && waiting_[count].purpose == purpose) {
            worst = std::min(worst, waiting_[count].level);
            texts.push_back(waiting_[count].text);
            ++count;
        }
        // Taken off before the dialog opens: DoLogRecord may append to waiting_ while ShowModal
        // runs, and the outer loop picks up those entries once the dialog has closed.
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
        const wxString title = purpose.empty() ? toolkitCaption(worst) : messagesTitle(appName, purpose);
        const MessagesText text = messagesText(texts);
        wxMessageDialog dialog(nullptr, text.message, title, wxOK | wxCENTRE | iconOf(worst));
        if (!text.extended.empty())
            dialog.SetExtendedMessage(text.extended);
        showing_ = true;
        dialog.ShowModal();
        showing_ = false;
    }
}

MessagesAbout::MessagesAbout(const wxString& purpose) : previous_(currentPurpose())
{
    // Flushed before the purpose changes: the toolkit's line about a repeated message is logged by
    // the flush itself, and would otherwise carry the new purpose.
    wxLog::FlushActive();
    currentPurpose() = purpose;
}

MessagesAbout::~MessagesAbout()
{
    // Flushed while the purpose still holds, for the same reason. Putting back previous_ rather
    // than an empty string lets these objects nest.
    wxLog::FlushActive();
    currentPurpose() = previous_;
}

} // namespace mgx
