/*
 * Turns the program's arguments into moduleLetter and firstRun. The caller hands one parser first
 * to declareCommandLine, then parses, then passes it to evaluateCommandLine, which only reads the
 * result. quickAnswer works from the raw arguments and needs no parser.
 */
#include "command_line.h"

#include "globals.h"
#include "translations.h"

#include <wx/cmdline.h>

namespace mgx {

namespace {

struct Switch {
    const char* shortName;
    const char* longName;
    const char* description;
    bool translated;
};

// The order of declaration, which is also the order of the usage text.
const Switch switches[] = {
    {"o", "collaboration", "Réunion", false},
    {"a", "administration", "Gestion adminstrative", false},
    {"c", "commercial", "Gestion commerciale", false},
    {"t", "tresorerie", "Gestion de la tresorerie", true},
    {"i", "inventaire", "Inventaires et gestion des immobilisations", false},
    {"p", "comptabilite", "Gestion comptable", false},
    {"r", "rh", "Gestion des ressources humaines", false},
    {"f", "firstrun", "Premier demarrage", true},
    {"d", "default", "Progiciel de Gestion Integre", true},
};

} // namespace

void declareCommandLine(wxCmdLineParser& parser)
{
    // The parser rejects a positional argument beyond those declared, so each ignored one needs
    // its own optional entry.
    for (int i = 0; i < 8; ++i)
        parser.AddParam(wxString(), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    for (const Switch& s : switches) {
        const wxString description = wxString::FromUTF8(s.description);
        // Looked up at this moment: translations loaded later do not reach the usage text.
        parser.AddSwitch(s.shortName, s.longName, s.translated ? translate(description) : description);
    }
    parser.AddLongSwitch("version", "Version du programme");
}

QuickAnswer quickAnswer(int argc, const wxChar* const* argv)
{
    return quickAnswerOf(argc, argv);
}

wxString versionText()
{
    return "mgx " MGX_VERSION;
}

void evaluateCommandLine(const wxCmdLineParser& parser)
{
    // This list's order decides, not the order typed: "-r -a" gives "a". Without a match
    // moduleLetter keeps its earlier value.
    for (const char* letter : {"a", "c", "t", "i", "p", "r", "d"}) {
        if (parser.Found(letter)) {
            moduleLetter = letter;
            break;
        }
    }
    if (parser.Found("f"))
        firstRun = true;
}

} // namespace mgx
