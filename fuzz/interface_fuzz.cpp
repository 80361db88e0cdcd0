// An interface description as a downloaded "menu.xml": read from disk,
// parsed, and its "ui" read into the ribbon model, without any window. The
// ids the model hands out run on from the counter without gap in document
// order, each command belongs to the control with its id, and the debug and
// server modes only ever add controls. The reading made away from the GUI
// thread (bytes decoded, parsed, controls numbered, ids given afterwards)
// comes to the same model and messages.
#include "fuzz_support.h"

#include "control_ids.h"
#include "description_reader.h"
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

using Outcome = mgx::DescriptionReading::Outcome;

// The reader thread's work on the same bytes, against the direct reading.
void checkThreadReading(const std::string& bytes, const wxString& text, const wxXmlNode* root, bool debug, bool server)
{
    std::unique_ptr<mgx::DescriptionReading> reading = mgx::DescriptionReader::readNow(bytes, debug, server);
    check(reading->text == text, "the bytes decode as the file reads");
    if (reading->outcome == Outcome::Unparsed)
        return; // parsed on the GUI thread, as the direct reading is
    const wxXmlNode* ui = root ? mgx::findInterfaceUi(root) : nullptr;
    check((reading->outcome == Outcome::NotADocument) == !root, "a document either way");
    check((reading->outcome == Outcome::NoInterface) == (root && !ui), "an interface either way");
    if (reading->outcome != Outcome::Read)
        return;
    mgx::debugMode = debug;
    mgx::serverMode = server;
    mgx::nextControlId = 20000;
    const mgx::RibbonModel direct = mgx::readRibbon(ui);
    const int after = mgx::nextControlId;
    mgx::debugMode = mgx::serverMode = false; // the reading goes by its own flags
    mgx::nextControlId = 20000;
    mgx::numberControls(reading->model, reading->controls);
    check(mgx::nextControlId == after, "as many ids taken");
    check(reading->model.commands == direct.commands, "the same commands on the same ids");
    check(reading->model.messages == direct.messages, "the same messages");
    check(reading->model.pages.size() == direct.pages.size(), "the same pages");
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
    const bool parsed = mgx::parseInterfaceText(text, doc);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkThreadReading(bytes, text, parsed ? doc.GetRoot() : nullptr, false, false);
    checkThreadReading(bytes, text, parsed ? doc.GetRoot() : nullptr, true, true);
    if (!parsed)
        return 0;
    const wxXmlNode* ui = mgx::findInterfaceUi(doc.GetRoot());
    if (!ui)
        return 0;
    const int plain = readAndCheck(ui, false, false);
    const int everything = readAndCheck(ui, true, true);
    check(everything >= plain, "debug and server modes only add controls");
    return 0;
}
