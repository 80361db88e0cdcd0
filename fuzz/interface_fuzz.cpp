// An interface description as a downloaded "menu.xml": read from disk,
// parsed, and its "ui" read into the ribbon model, without any window. The
// ids the model hands out run on from the counter without gap in document
// order, each command belongs to the control with its id, and the debug and
// server modes only ever add controls.
#include "fuzz_support.h"

#include "control_ids.h"
#include "globals.h"
#include "interface_text.h"
#include "ribbon_model.h"

#include <map>

namespace {

using mgx::fuzz::check;

struct Walk {
    int expectedId = 0;
    std::map<int, wxString> commands; // every control's, empty ones too

    void take(int id, const wxString& command)
    {
        check(id == ++expectedId, "ids follow one another in document order");
        commands[id] = command;
    }
    void button(const mgx::RibbonButtonModel& model)
    {
        take(model.id, model.command);
        check(model.kind == mgx::RibbonButtonModel::Kind::DropDown || model.children.empty(),
              "only drop-down buttons hold children");
        for (const mgx::RibbonButtonModel& child : model.children) {
            check(child.kind == mgx::RibbonButtonModel::Kind::Normal, "children are normal buttons");
            button(child);
        }
    }
};

// The number of ids taken.
int readAndCheck(const wxXmlNode* ui, bool debug, bool server)
{
    mgx::debugMode = debug;
    mgx::serverMode = server;
    const int first = mgx::nextControlId = 20000;
    const mgx::RibbonModel model = mgx::readRibbon(ui);

    check(model.app.has_value() == ui->HasAttribute("app"), "app read when present");
    Walk walk;
    walk.expectedId = first;
    for (const mgx::RibbonPageModel& page : model.pages) {
        for (const mgx::RibbonPanelModel& panel : page.panels) {
            walk.take(panel.id, panel.command);
            for (const mgx::RibbonButtonModel& button : panel.buttons)
                walk.button(button);
        }
    }
    check(walk.expectedId == mgx::nextControlId, "every id taken belongs to a control");

    int previous = first;
    std::map<int, wxString> entered;
    for (const auto& [id, command] : model.commands) {
        check(id > previous, "commands in the order the ids were taken");
        previous = id;
        entered[id] = command;
    }
    check(entered == walk.commands, "an entry for each control, empty without a command, and only for ids taken");
    for (const wxString& message : model.messages)
        check(!message.empty(), "messages say something");
    return mgx::nextControlId - first;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = mgx::fuzz::writeScratch("menu.xml", data, size);
    const wxString text = mgx::readDownloadedText(path);
    wxXmlDocument doc;
    if (!mgx::parseInterfaceText(text, doc))
        return 0;
    const wxXmlNode* ui = mgx::findInterfaceUi(doc.GetRoot());
    if (!ui)
        return 0;
    const int plain = readAndCheck(ui, false, false);
    const int everything = readAndCheck(ui, true, true);
    check(everything >= plain, "debug and server modes only add controls");
    return 0;
}
