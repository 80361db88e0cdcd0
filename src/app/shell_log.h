#pragma once
// How the program's messages reach the user. What the toolkit's log gathers
// until the next idle time is shown in one message dialog, whose texts a
// screen reader says as it opens (the toolkit shows several messages in a
// list window of which it says nothing). Messages logged while a command
// names its purpose (MessagesAbout) are shown as it ends, titled with the
// application's name and that purpose ("MGX Démo : Maintenance"); the others
// keep the toolkit's caption ("MGX Démo Erreur").

#include <wx/log.h>
#include <wx/string.h>

#include <vector>

namespace mgx {

class ShellLog : public wxLog {
public:
    void Flush() override;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;

private:
    struct Entry {
        wxLogLevel level;
        wxString text;
        wxString purpose;
    };
    std::vector<Entry> waiting_;
    bool showing_ = false;
};

// While it lives, what is logged is about `purpose` (translated already, a
// command's label for instance); what was logged before is shown first, and
// what is logged meanwhile as it ends.
class MessagesAbout {
public:
    explicit MessagesAbout(const wxString& purpose);
    ~MessagesAbout();
    MessagesAbout(const MessagesAbout&) = delete;
    MessagesAbout& operator=(const MessagesAbout&) = delete;

private:
    wxString previous_;
};

// "<application> : <purpose>", or either alone when the other is empty.
wxString messagesTitle(const wxString& applicationName, const wxString& purpose);

// The texts of one dialog: the first of `texts`, and the rest below it, at
// most `shown` in all, then a line telling how many more there were.
struct MessagesText {
    wxString message;
    wxString extended;
};
MessagesText messagesText(const std::vector<wxString>& texts, size_t shown = 12);

} // namespace mgx
