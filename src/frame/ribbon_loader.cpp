// LogicFrame's reading of interface descriptions: the text or the document
// is read into a RibbonModel first, then the ribbon is rebuilt from it in one
// frozen pass: every page's tab, the active page's panels (the others' when
// first shown), every id and command. The pages of the description it
// replaces are hidden at once and removed at the next idle time, their
// commands at once.
//
// A downloaded "menu.xml" is read on the description reader's thread; the
// GUI thread applies the readings in the order the downloads finished, each
// as it would have been applied on arrival.
#include "logic_frame.h"

#include "description_reader.h"
#include "drawn_accessible.h"
#include "frame_keyboard.h"
#include "globals.h"
#include "interface_download.h"
#include "interface_text.h"
#include "ribbon_builder.h"
#include "ribbon_model.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/sizer.h>

namespace mgx {

void LogicFrame::applyReading(const RibbonModel& reading)
{
    for (const wxString& message : reading.messages)
        wxLogError("%s", message);
    for (const auto& [id, command] : reading.commands)
        (*commandMap)[id] = command;
}

bool LogicFrame::setupUI(const wxString& text)
{
    wxXmlDocument doc;
    if (!parseInterfaceText(text, doc)) {
        wxLogError("%s", "E4558 Noeud invailde");
        return false;
    }
    if (!setupUI(doc.GetRoot()))
        return false;
    currentInterface = text;
    return true;
}

bool LogicFrame::setupUI(const wxXmlNode* root)
{
    if (const wxXmlNode* ui = findInterfaceUi(root))
        return loadUI(ui);
    wxLogError("%s", "Erreur 5223:  Impossible de charger l'interface de l'application.");
    return false;
}

bool LogicFrame::loadUI(const wxXmlNode* ui)
{
    if (!ui)
        return false;
    return applyRibbon(readRibbon(ui));
}

bool LogicFrame::applyRibbon(RibbonModel reading)
{
    Freeze();
    if (ribbon) {
        retireRibbonPages(ribbon);
    } else {
        ribbon = createRibbonBar(contentPanel);
        sizer->Insert(0, ribbon, 0, wxEXPAND);
    }

    // The description may rename the application: the caption follows.
    if (reading.app) {
        appName = *reading.app;
        wxFrame::SetTitle(appName);
    }
    for (const wxString& message : reading.messages)
        wxLogError("%s", message);
    ribbonCommands.replace(*commandMap, reading.commands);
    ribbonSearch = ribbonSearchEntries(reading.pages);
    const size_t firstNewPage = ribbon->GetPageCount();
    ribbonPages = buildRibbonPages(ribbon, std::move(reading.pages));

    // A hidden page that was the active one stays on screen with its buttons
    // under the new page tabs: the first shown page of the new ones becomes
    // active. It is built before the ribbon measures itself, which takes its
    // height from the pages built.
    int active = ribbon->GetActivePage();
    if (active == wxNOT_FOUND || !ribbon->IsPageShown(static_cast<size_t>(active))) {
        active = wxNOT_FOUND;
        for (size_t i = firstNewPage; i < ribbon->GetPageCount(); ++i)
            if (ribbon->IsPageShown(i)) {
                active = static_cast<int>(i);
                break;
            }
    }
    if (active != wxNOT_FOUND)
        buildRibbonPage(ribbon->GetPage(static_cast<size_t>(active)));
    ribbon->Realize();
    if (active != wxNOT_FOUND)
        ribbon->SetActivePage(static_cast<size_t>(active));
    auiManager.Update();
    SendSizeEvent();
    Thaw();
    // Screen readers learn of the new pages now, not at the next repaint.
    drawnControlsChanged(ribbon);
    keyboard->ribbonRebuilt();

    // Later, not here: this may run under a handler of a page being replaced
    // (a ribbon button whose command made the download).
    if (firstNewPage > 0 && !replacedPagesPending) {
        replacedPagesPending = true;
        CallAfter(&LogicFrame::deleteReplacedPages);
    }
    return true;
}

void LogicFrame::deleteReplacedPages()
{
    replacedPagesPending = false;
    if (ribbon)
        deleteRibbonPagesExcept(ribbon, ribbonPages);
}

bool LogicFrame::loadButton(const wxXmlNode* button, const wxString& panelLabel, const wxString& pageLabel,
                            wxRibbonButtonBar* bar)
{
    RibbonModel reading;
    const std::optional<RibbonButtonModel> model = readButton(button, panelLabel, pageLabel, reading);
    applyReading(reading);
    if (!model || !bar)
        return false;
    addRibbonButton(bar, *model);
    return true;
}

bool LogicFrame::loadDropButton(const wxXmlNode* dropButton, const wxString& panelLabel,
                                const wxString& pageLabel, wxRibbonButtonBar* bar)
{
    RibbonModel reading;
    const std::optional<RibbonButtonModel> model = readDropButton(dropButton, panelLabel, pageLabel, reading);
    applyReading(reading);
    if (!model)
        return false;
    if (bar)
        addRibbonButton(bar, *model);
    return true;
}

void LogicFrame::onAfterDownload(wxCommandEvent& event)
{
    const wxString path = event.GetString();
    if (!isMenuDownload(path))
        return;

    // Over the limit of the start-up download it is refused unread: reading
    // and parsing it would hold the window for as long as that takes.
    const wxULongLong size = wxFileName::GetSize(path);
    if (size != wxInvalidSize && size > maxInterfaceBytes) {
        wxRemoveFile(path);
        wxLogError(L"E4603 Fichier menu.xml refusé : plus de %d Mo",
                   static_cast<int>(maxInterfaceBytes / (1024 * 1024)));
        return;
    }

    // Read and removed here, as the download finishes: the browser may save
    // the next "menu.xml" under the same name at any time.
    std::string bytes = readDownloadedBytes(path);
    wxRemoveFile(path);
    if (!reader)
        reader = std::make_unique<DescriptionReader>([this](std::unique_ptr<DescriptionReading> reading) {
            std::shared_ptr<DescriptionReading> done(std::move(reading));
            CallAfter([this, done] { applyDownload(*done); });
        });
    if (reader->read(bytes, debugMode, serverMode) != 0) {
        ++readingsPending;
        return;
    }
    // No thread to read it on (nothing else is queued then): read here.
    const std::unique_ptr<DescriptionReading> reading = DescriptionReader::readNow(bytes, debugMode, serverMode);
    applyDescription(*reading);
}

void LogicFrame::applyDownload(DescriptionReading& reading)
{
    // Delivered in order, one call each: nothing was skipped.
    wxASSERT(reading.sequence == readingsApplied + 1);
    readingsApplied = reading.sequence;
    --readingsPending;
    if (!IsBeingDeleted())
        applyDescription(reading);
}

void LogicFrame::applyDescription(DescriptionReading& reading)
{
    // The texts of the earlier downloads are all applied by now.
    if (reading.text == currentInterface)
        return;

    using Outcome = DescriptionReading::Outcome;
    Outcome outcome = reading.outcome;
    wxXmlDocument doc;
    if (outcome == Outcome::Unparsed)
        outcome = !parseInterfaceText(reading.text, doc) ? Outcome::NotADocument
                  : findInterfaceUi(doc.GetRoot())       ? Outcome::Read
                                                         : Outcome::NoInterface;
    switch (outcome) {
    case Outcome::NotADocument:
        wxLogError("%s", "E4559 Noeud invailde");
        break;
    case Outcome::NoInterface:
        setupUI(doc.GetRoot()); // reports it
        break;
    case Outcome::Read:
        if (doc.GetRoot()) {
            setupUI(doc.GetRoot());
        } else {
            numberControls(reading.model, reading.controls);
            applyRibbon(std::move(reading.model));
        }
        break;
    case Outcome::Unparsed:
        break;
    }
    // Kept even when it could not be applied: the same text again changes
    // nothing. Swapped, not assigned: the toolkit's strings are copied.
    currentInterface.swap(reading.text);
}

} // namespace mgx
