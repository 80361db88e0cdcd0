#pragma once
// What an interface description asks of the ribbon, read without any window:
// the pages, panels and buttons that are built, the control id each takes,
// the commands entered for them and the fault messages, in document order.
// The ribbon builder then makes widgets of it; tests and fuzzers read it
// directly.
//
// Reading takes control ids from nextControlId and looks at debugMode and
// serverMode; it changes nothing else. A reading away from the GUI thread is
// given the flags instead and numbers its controls 1, 2, 3... in document
// order; numberControls then gives them their ids on the GUI thread.

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace mgx {

struct RibbonButtonModel {
    enum class Kind { Normal, DropDown };
    Kind kind = Kind::Normal;
    int id = 0;
    wxString label; // untranslated
    wxString img;
    wxString command; // "sid", else "url" (buttons only); may be empty
    // Buttons under a drop-down button: they hold an id and a command but are
    // never shown; a click on the drop-down runs the drop-down's own command.
    std::vector<RibbonButtonModel> children;
};

struct RibbonPanelModel {
    int id = 0;
    wxString label;
    wxString img = "a";
    wxString command; // "s_id", else "url": what the extension button runs
    std::vector<RibbonButtonModel> buttons; // the ones added to its button bar

    bool hasExtButton() const { return !command.empty(); }
    bool empty() const { return buttons.empty(); } // destroyed by the builder
};

struct RibbonPageModel {
    wxString label;
    wxString img;
    std::vector<RibbonPanelModel> panels; // empty ones included

    bool hasVisiblePanel() const; // else the page is hidden
};

// The reading of one "ui" element, or the part of it a single button read
// contributes (commands and messages only).
struct RibbonModel {
    std::optional<wxString> app; // the "ui" element's "app"
    std::vector<RibbonPageModel> pages;
    // id -> command of every control read, in order taken; empty for a
    // control that runs nothing.
    std::vector<std::pair<int, wxString>> commands;
    std::vector<wxString> messages;                 // error-level texts, in order
};

// What a reading depends on besides the document.
struct RibbonReadSettings {
    bool debug = false;  // debugMode
    bool server = false; // serverMode
    // Null: ids from nextControlId. Else the count of controls so far, each
    // taking the next number.
    int* numbered = nullptr;
    // Set: the reading ends early, with what it read so far.
    const std::atomic<bool>* stop = nullptr;

    // The program's flags and ids (GUI thread).
    static RibbonReadSettings program();
};

// The first "ui" under the first "main" child of root that has one, or null.
const wxXmlNode* findInterfaceUi(const wxXmlNode* root);

// Reads a "ui" element: pages, panels, buttons and drop-down buttons.
// The name a panel's dialog corner goes by, in the chosen language.
wxString panelDialogName(const wxString& panelLabel);

RibbonModel readRibbon(const wxXmlNode* ui);
RibbonModel readRibbon(const wxXmlNode* ui, const RibbonReadSettings& settings);

// Gives the controls of a numbered reading (numbers 1 to count, in document
// order) the ids nextControlId hands out, in the same order, and the same to
// its commands.
void numberControls(RibbonModel& model, int count);

// Reads one "button": nothing when "debug" hides it (no id taken). Its
// command and messages go to sink.
std::optional<RibbonButtonModel> readButton(const wxXmlNode* button, const wxString& panelLabel,
                                            const wxString& pageLabel, RibbonModel& sink);

// Reads one "dropButton" and the "button" children it registers.
std::optional<RibbonButtonModel> readDropButton(const wxXmlNode* dropButton, const wxString& panelLabel,
                                                const wxString& pageLabel, RibbonModel& sink);

} // namespace mgx
