#pragma once
// The ribbon of the main window, from its interface description: the text or
// the document is read into a RibbonModel first, then the bar is rebuilt from
// it in one frozen pass: every page's tab, the active page's panels (the
// others' when first shown), every id and command. The pages of the
// description it replaces are hidden at once and removed at the next idle
// time, their commands at once.
//
// A downloaded "menu.xml" is read on the description reader's thread; the
// GUI thread applies the readings in the order the downloads finished, each
// as it would have been applied on arrival.

#include "command_search.h"
#include "ribbon_commands.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <vector>

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonPage;
class wxSizer;
class wxWindow;
class wxXmlNode;

namespace mgx {

class DescriptionReader;
struct DescriptionReading;
struct RibbonModel;

// What the ribbon asks of the window it is in.
class RibbonHost {
public:
    virtual ~RibbonHost() = default;

    // The window the ribbon is in: frozen while the ribbon is rebuilt, and
    // where the ribbon's later work waits its turn.
    virtual wxWindow& ribbonWindow() = 0;
    // The description renamed the application.
    virtual void applicationRenamed(const wxString& name) = 0;
    // The rebuilt ribbon is laid out, before the window thaws.
    virtual void layOutRibbon() = 0;
    // The ribbon was rebuilt and the screen readers told: what the keyboard
    // held there has gone.
    virtual void ribbonRebuilt() = 0;
};

class Ribbon {
public:
    using CommandMap = RibbonCommands::Map;

    // The bar is made in parent, first in sizer, by the first description;
    // commands are the window's, where the description's go.
    Ribbon(RibbonHost& host, wxWindow* parent, wxSizer* sizer, CommandMap& commands);
    ~Ribbon();
    Ribbon(const Ribbon&) = delete;
    Ribbon& operator=(const Ribbon&) = delete;

    // Applies the description downloaded at start-up, from firstReading when
    // it holds the reading of a ribbon (DescriptionReader::readDocument).
    bool setupDefaultUI(std::unique_ptr<DescriptionReading> firstReading = nullptr);
    bool setupUI(const wxString& text);
    bool setupUI(const wxXmlNode* root);
    bool loadUI(const wxXmlNode* ui);
    bool loadButton(const wxXmlNode* button, const wxString& panelLabel, const wxString& pageLabel,
                    wxRibbonButtonBar* bar);
    bool loadDropButton(const wxXmlNode* dropButton, const wxString& panelLabel, const wxString& pageLabel,
                        wxRibbonButtonBar* bar);

    // A file the browser downloaded: a "menu.xml" replaces the ribbon.
    void onAfterDownload(const wxString& path);

    // Absent until the first description.
    wxRibbonBar* bar() const { return bar_; }
    const wxString& currentInterface() const { return currentInterface_; }
    // Downloaded descriptions still being read, or read and not yet applied.
    bool readingDescriptions() const { return readingsPending_ > 0; }
    // The current description's commands, for the command search.
    const std::vector<SearchEntry>& searchEntries() const { return search_; }

private:
    // Reports a reading's messages and enters its commands.
    void applyReading(const RibbonModel& reading);
    // Rebuilds the ribbon from a reading whose ids are taken.
    bool applyRibbon(RibbonModel reading);
    // Applies a downloaded description read by the reader, in order.
    void applyDownload(DescriptionReading& reading);
    // Applies a downloaded description's reading as a download always has
    // been: nothing when it is the current text, else its ribbon or message.
    void applyDescription(DescriptionReading& reading);
    // Removes the pages of replaced descriptions (called at idle time).
    void deleteReplacedPages();

    RibbonHost& host_;
    wxWindow* parent_;
    wxSizer* sizer_;
    CommandMap& commands_;
    wxRibbonBar* bar_ = nullptr;
    std::vector<wxRibbonPage*> pages_; // the current description's
    RibbonCommands ribbonCommands_;
    std::vector<SearchEntry> search_; // the current description's commands
    bool replacedPagesPending_ = false;
    wxString currentInterface_;
    std::unique_ptr<DescriptionReader> reader_; // made at the first download
    int readingsPending_ = 0;
    unsigned long readingsApplied_ = 0;
};

} // namespace mgx
