/*
 * Turns the XML tree of an interface description into a RibbonModel: nested pages, panels and
 * buttons, with flat lists of commands and messages beside them. readRibbon walks down from the ui
 * element; each nested reader returns its own part and appends commands and messages to the one
 * model passed along as sink. Ids come straight from takeControlId or, when settings.numbered is
 * set, are provisional numbers that numberControls must exchange before the model's ids are used
 * for controls.
 */
#include "ribbon_model.h"

#include "control_ids.h"
#include "globals.h"
#include "translations.h"

namespace mgx {

namespace {

bool isElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// Only the exact text "true" turns a flag on.
bool flagSet(const wxXmlNode* node, const char* name)
{
    wxString value;
    return node->GetAttribute(name, &value) && value == "true";
}

// Callers ask this before taking an id, so a hidden element uses up no number and leaves neither
// command nor message.
bool hiddenByDebug(const wxXmlNode* node, const RibbonReadSettings& settings)
{
    return !settings.debug && flagSet(node, "debug");
}

// Incremented before use: a counter that starts at 0 hands out 1 first and ends at the count
// numberControls expects.
int takeId(const RibbonReadSettings& settings)
{
    return settings.numbered ? ++*settings.numbered : takeControlId();
}

// Declared ahead because readPanel calls both readers before their definitions.
std::optional<RibbonButtonModel> readButton(const wxXmlNode* button, const wxString& panelLabel,
                                            const wxString& pageLabel, RibbonModel& sink,
                                            const RibbonReadSettings& settings);
std::optional<RibbonButtonModel> readDropButton(const wxXmlNode* dropButton, const wxString& panelLabel,
                                                const wxString& pageLabel, RibbonModel& sink,
                                                const RibbonReadSettings& settings);

// Reads a required attribute; when it is absent the value stays empty and
// message is reported.
wxString required(const wxXmlNode* node, const char* name, const wxString& message, RibbonModel& sink)
{
    wxString value;
    // Presence is what counts: an attribute written as an empty string is not reported.
    if (!node->GetAttribute(name, &value))
        sink.messages.push_back(message);
    return value;
}

// Every control's entry, an empty one too: after the id counter wraps, a
// control without a command may take the id of one that had a command, and
// must not inherit it.
void enterCommand(int id, const wxString& command, RibbonModel& sink)
{
    sink.commands.emplace_back(id, command);
}

// The panel takes its id before its children take theirs: if it gets number 4, its two plain
// buttons get 5 and 6.
RibbonPanelModel readPanel(const wxXmlNode* panel, const wxString& pageLabel, RibbonModel& sink,
                           const RibbonReadSettings& settings)
{
    RibbonPanelModel model;
    model.label = required(panel, "label", "E362c Attribut label manquant sur un panel", sink);
    model.img = panel->GetAttribute("img", "a");
    model.id = takeId(settings);
    // "url" is consulted when "s_id" is absent, not when it is present but empty. With neither,
    // the command stays empty and, unlike for a button, no message is reported.
    if (!panel->GetAttribute("s_id", &model.command))
        panel->GetAttribute("url", &model.command);
    enterCommand(model.id, model.command, sink);

    for (const wxXmlNode* child = panel->GetChildren(); child; child = child->GetNext()) {
        std::optional<RibbonButtonModel> button;
        if (isElement(child, "button"))
            button = readButton(child, model.label, pageLabel, sink, settings);
        else if (isElement(child, "dropButton"))
            button = readDropButton(child, model.label, pageLabel, sink, settings);
        // Empty for a child of another kind and for one hidden by its debug flag.
        if (button)
            model.buttons.push_back(std::move(*button));
    }
    return model;
}

RibbonPageModel readPage(const wxXmlNode* page, RibbonModel& sink, const RibbonReadSettings& settings)
{
    RibbonPageModel model;
    model.label = required(page, "label", "E362a Attribut label manquant sur une page", sink);
    if (!page->GetAttribute("img", &model.img))
        sink.messages.push_back("E362b Attribut img manquant sur la page: " + model.label);

    for (const wxXmlNode* child = page->GetChildren(); child; child = child->GetNext()) {
        if (!isElement(child, "panel") || hiddenByDebug(child, settings))
            continue;
        if (!settings.server && flagSet(child, "server"))
            continue;
        // Kept even when no button was read from it, since its id and command are already entered;
        // hasVisiblePanel and the builder sort out the empty ones.
        model.panels.push_back(readPanel(child, model.label, sink, settings));
    }
    return model;
}

std::optional<RibbonButtonModel> readButton(const wxXmlNode* button, const wxString& panelLabel,
                                            const wxString& pageLabel, RibbonModel& sink,
                                            const RibbonReadSettings& settings)
{
    if (hiddenByDebug(button, settings))
        return std::nullopt;
    RibbonButtonModel model;
    model.kind = RibbonButtonModel::Kind::Normal;
    model.id = takeId(settings);
    model.label = required(button, "label", "E362e Attribut label manquant sur un bouton", sink);
    if (!button->GetAttribute("img", &model.img))
        sink.messages.push_back("E362f Attribut img manquant sur le bouton " + model.label);
    // The second lookup runs when the first fails, so "sid" wins over "url" and the message
    // appears when both are absent.
    if (!button->GetAttribute("sid", &model.command) && !button->GetAttribute("url", &model.command))
        sink.messages.push_back("E362h Attributs sid et url manquant sur le bouton label=" + model.label +
                                " du panel " + panelLabel + " de la page " + pageLabel);
    // Asked a second time on purpose: a button without a label is reported
    // once by kind and once by the command it carries.
    if (!button->HasAttribute("label"))
        sink.messages.push_back("E362f Attribut label manquant sur bouton id=" + model.command);
    enterCommand(model.id, model.command, sink);
    return model;
}

std::optional<RibbonButtonModel> readDropButton(const wxXmlNode* dropButton, const wxString& panelLabel,
                                                const wxString& pageLabel, RibbonModel& sink,
                                                const RibbonReadSettings& settings)
{
    if (hiddenByDebug(dropButton, settings))
        return std::nullopt;
    RibbonButtonModel model;
    model.kind = RibbonButtonModel::Kind::DropDown;
    model.id = takeId(settings);
    model.label = required(dropButton, "label", "E362e Attribut label manquant sur un bouton", sink);
    if (!dropButton->GetAttribute("img", &model.img))
        sink.messages.push_back("E362f Attribut img manquant sur le bouton " + model.label);
    dropButton->GetAttribute("sid", &model.command); // "url" is not consulted here
    if (!dropButton->HasAttribute("label"))
        sink.messages.push_back("E362f Attribut label manquant sur bouton id=" + model.command);
    enterCommand(model.id, model.command, sink);

    for (const wxXmlNode* child = dropButton->GetChildren(); child; child = child->GetNext()) {
        if (!isElement(child, "button"))
            continue;
        // Children stay under their drop button instead of joining the panel's list, but take ids
        // and enter commands like other buttons. They come after their parent: number 5 for the
        // drop button gives 6 and 7 to two visible children.
        if (std::optional<RibbonButtonModel> hidden = readButton(child, panelLabel, pageLabel, sink, settings))
            model.children.push_back(std::move(*hidden));
    }
    return model;
}

// Replaces each control's number by its id.
void renumber(RibbonButtonModel& button, const std::vector<int>& ids)
{
    // Until here the id is an index into ids. A second pass would use a real id as an index, so a
    // model is renumbered once.
    button.id = ids[button.id];
    for (RibbonButtonModel& child : button.children)
        renumber(child, ids);
}

} // namespace

// The label is inserted as given, after the template is translated, so the caller passes the text
// it wants shown. It is plain replacement, not formatting: a percent sign in the label stays as it
// is.
wxString panelDialogName(const wxString& panelLabel)
{
    wxString name = translate(L"Plus d'options : %s");
    name.Replace("%s", panelLabel);
    return name;
}

// Copies the global flags at the time of the call; a later change does not affect a reading
// already under way.
RibbonReadSettings RibbonReadSettings::program()
{
    RibbonReadSettings settings;
    settings.debug = debugMode;
    settings.server = serverMode;
    return settings;
}

// False for a page without panels too; buildRibbonPages hides the tab of such a page.
bool RibbonPageModel::hasVisiblePanel() const
{
    for (const RibbonPanelModel& panel : panels)
        if (!panel.empty())
            return true;
    return false;
}

// Returns the first "ui" in document order; a "main" without one does not end the search. The
// root's own name is not checked. The result points into the caller's tree and lasts no longer
// than it.
const wxXmlNode* findInterfaceUi(const wxXmlNode* root)
{
    if (!root)
        return nullptr;
    for (const wxXmlNode* main = root->GetChildren(); main; main = main->GetNext()) {
        if (!isElement(main, "main"))
            continue;
        for (const wxXmlNode* ui = main->GetChildren(); ui; ui = ui->GetNext())
            if (isElement(ui, "ui"))
                return ui;
    }
    return nullptr;
}

RibbonModel readRibbon(const wxXmlNode* ui)
{
    return readRibbon(ui, RibbonReadSettings::program());
}

// ui must not be null, so the result of findInterfaceUi has to be tested first.
RibbonModel readRibbon(const wxXmlNode* ui, const RibbonReadSettings& settings)
{
    RibbonModel model;
    wxString app;
    if (ui->GetAttribute("app", &app))
        model.app = app;
    for (const wxXmlNode* child = ui->GetChildren(); child; child = child->GetNext()) {
        // Looked at between pages: a page already begun is read to its end, and the model returned
        // holds the pages read so far. Relaxed order is enough, as nothing else read here depends
        // on the flag.
        if (settings.stop && settings.stop->load(std::memory_order_relaxed))
            break;
        // A page needs a "ui" attribute to be read, whatever its value.
        if (!isElement(child, "page") || hiddenByDebug(child, settings) || !child->HasAttribute("ui"))
            continue;
        model.pages.push_back(readPage(child, model, settings));
    }
    return model;
}

std::optional<RibbonButtonModel> readButton(const wxXmlNode* button, const wxString& panelLabel,
                                            const wxString& pageLabel, RibbonModel& sink)
{
    return readButton(button, panelLabel, pageLabel, sink, RibbonReadSettings::program());
}

std::optional<RibbonButtonModel> readDropButton(const wxXmlNode* dropButton, const wxString& panelLabel,
                                                const wxString& pageLabel, RibbonModel& sink)
{
    return readDropButton(dropButton, panelLabel, pageLabel, sink, RibbonReadSettings::program());
}

// count must be the last number handed out, or the lookups below run past the table. Slot 0 stays
// unused because numbers start at 1. With count 3 and takeControlId giving 701, 702 and 703, a
// panel numbered 1 becomes 701 and its buttons 2 and 3 become 702 and 703.
void numberControls(RibbonModel& model, int count)
{
    // Numbers were taken in document order, which is the order of this walk.
    std::vector<int> ids(static_cast<size_t>(count) + 1);
    for (int number = 1; number <= count; ++number)
        ids[static_cast<size_t>(number)] = takeControlId();
    for (RibbonPageModel& page : model.pages)
        for (RibbonPanelModel& panel : page.panels) {
            panel.id = ids[panel.id];
            for (RibbonButtonModel& button : panel.buttons)
                renumber(button, ids);
        }
    // The same table serves the commands, so each stays with its control, including those of drop
    // button children.
    for (auto& command : model.commands)
        command.first = ids[command.first];
}

} // namespace mgx
