#include "quick_answer.h"

#include "descriptor.h"
#include "globals.h"
#include "settings.h"
#include "toolkit_language.h"

#include <wx/cmdline.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include <cstdio>

namespace mgx {

namespace {

// Where the parser's words go when only its verdict is wanted.
class SilentOutput : public wxMessageOutput {
protected:
    void Output(const wxString&) override {}
};

} // namespace

void sendMessagesToTerminal()
{
    delete wxLog::SetActiveTarget(new wxLogStderr);
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
}

void readStoredLanguage()
{
    // The language chosen in the language dialog applies from the next
    // start on: it must be known before the translations load, and before
    // GTK starts, which reads the locale.
    wxString company, name;
    if (peekDescriptorNames(installDir + "/app.xml", company, name))
        currentLanguage = storedLanguage(company, name);
}

bool answerQuickly(QuickAnswer answer, int argc, wxChar** argv,
                   const std::function<void(wxCmdLineParser&)>& declare)
{
    // The parser tells a faulty command line as it would after start-up, in
    // wxWidgets' words: its catalogs are read for the usage text only.
    const auto parse = [&](bool tell) {
        wxCmdLineParser parser(argc, argv);
        declare(parser);
        if (!tell) {
            SilentOutput silent;
            wxMessageOutput* const terminal = wxMessageOutput::Set(&silent);
            const int result = parser.Parse(false);
            wxMessageOutput::Set(terminal);
            return result;
        }
        const int result = parser.Parse(false);
        parser.Usage(); // after the fault, if any
        return result;
    };
    if (answer == QuickAnswer::Version && parse(false) == 0) {
        std::printf("%s\n", static_cast<const char*>(versionText().utf8_str()));
        return true;
    }
    loadToolkitCatalogs(currentLanguage);
    parse(true);
    return false;
}

} // namespace mgx
