#include "ribbon.h"

#include "description_reader.h"
#include "drawn_accessible.h"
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
#include <wx/xml/xml.h>

namespace mgx {

Ribbon::Ribbon(RibbonHost& host, wxWindow* parent, wxSizer* sizer, CommandMap& commands)
    : host_(host), parent_(parent), sizer_(sizer), commands_(commands)
{
}

// A description still being read is dropped; the reader's thread ends first.
Ribbon::~Ribbon() = default;

bool Ribbon::setupDefaultUI(std::unique_ptr<DescriptionReading> firstReading)
{
    if (interfaceDocument.GetRoot() && firstReading && firstReading->outcome == DescriptionReading::Outcome::Read) {
        numberControls(firstReading->model, firstReading->controls);
        applyRibbon(std::move(firstReading->model));
        currentInterface_ = interfaceText;
        return true;
    }
    if (interfaceDocument.GetRoot())
        return setupUI(interfaceText);
    wxLogMessage("%s", "Fichier de configuration invalide.");
    return false;
}

void Ribbon::applyReading(const RibbonModel& reading)
{
    for (const wxString& message : reading.messages)
        wxLogError("%s", message);
    for (const auto& [id, command] : reading.commands)
        commands_[id] = command;
}

bool Ribbon::setupUI(const wxString& text)
{
    wxXmlDocument doc;
    if (!parseInterfaceText(text, doc)) {
        wxLogError("%s", "E4558 Noeud invailde");
        return false;
    }
    if (!setupUI(doc.GetRoot()))
        return false;
    currentInterface_ = text;
    return true;
}

bool Ribbon::setupUI(const wxXmlNode* root)
{
    if (const wxXmlNode* ui = findInterfaceUi(root))
        return loadUI(ui);
    wxLogError("%s", "Erreur 5223:  Impossible de charger l'interface de l'application.");
    return false;
}

bool Ribbon::loadUI(const wxXmlNode* ui)
{
    if (!ui)
        return false;
    return applyRibbon(readRibbon(ui));
}

bool Ribbon::applyRibbon(RibbonModel reading)
{
    wxWindow& window = host_.ribbonWindow();
    window.Freeze();
    if (bar_) {
        retireRibbonPages(bar_);
    } else {
        bar_ = createRibbonBar(parent_);
        sizer_->Insert(0, bar_, 0, wxEXPAND);
    }

    // The description may rename the application: the caption follows.
    if (reading.app) {
        appName = *reading.app;
        host_.applicationRenamed(appName);
    }
    for (const wxString& message : reading.messages)
        wxLogError("%s", message);
    ribbonCommands_.replace(commands_, reading.commands);
    search_ = ribbonSearchEntries(reading.pages);
    const size_t firstNewPage = bar_->GetPageCount();
    pages_ = buildRibbonPages(bar_, std::move(reading.pages));

    // A hidden page that was the active one stays on screen with its buttons
    // under the new page tabs: the first shown page of the new ones becomes
    // active. It is built before the ribbon measures itself, which takes its
    // height from the pages built.
    int active = bar_->GetActivePage();
    if (active == wxNOT_FOUND || !bar_->IsPageShown(static_cast<size_t>(active))) {
        active = wxNOT_FOUND;
        for (size_t i = firstNewPage; i < bar_->GetPageCount(); ++i)
            if (bar_->IsPageShown(i)) {
                active = static_cast<int>(i);
                break;
            }
    }
    if (active != wxNOT_FOUND)
        buildRibbonPage(bar_->GetPage(static_cast<size_t>(active)));
    bar_->Realize();
    if (active != wxNOT_FOUND)
        bar_->SetActivePage(static_cast<size_t>(active));
    host_.layOutRibbon();
    window.Thaw();
    // Screen readers learn of the new pages now, not at the next repaint.
    drawnControlsChanged(bar_);
    host_.ribbonRebuilt();

    // Later, not here: this may run under a handler of a page being replaced
    // (a ribbon button whose command made the download).
    if (firstNewPage > 0 && !replacedPagesPending_) {
        replacedPagesPending_ = true;
        window.CallAfter([this] { deleteReplacedPages(); });
    }
    return true;
}

void Ribbon::deleteReplacedPages()
{
    replacedPagesPending_ = false;
    if (bar_)
        deleteRibbonPagesExcept(bar_, pages_);
}

bool Ribbon::loadButton(const wxXmlNode* button, const wxString& panelLabel, const wxString& pageLabel,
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

bool Ribbon::loadDropButton(const wxXmlNode* dropButton, const wxString& panelLabel,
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

void Ribbon::onAfterDownload(const wxString& path)
{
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
    if (!reader_)
        reader_ = std::make_unique<DescriptionReader>([this](std::unique_ptr<DescriptionReading> reading) {
            std::shared_ptr<DescriptionReading> done(std::move(reading));
            host_.ribbonWindow().CallAfter([this, done] { applyDownload(*done); });
        });
    if (reader_->read(bytes, debugMode, serverMode) != 0) {
        ++readingsPending_;
        return;
    }
    // No thread to read it on (nothing else is queued then): read here.
    const std::unique_ptr<DescriptionReading> reading = DescriptionReader::readNow(bytes, debugMode, serverMode);
    applyDescription(*reading);
}

void Ribbon::applyDownload(DescriptionReading& reading)
{
    // Delivered in order, one call each: nothing was skipped.
    wxASSERT(reading.sequence == readingsApplied_ + 1);
    readingsApplied_ = reading.sequence;
    --readingsPending_;
    if (!host_.ribbonWindow().IsBeingDeleted())
        applyDescription(reading);
}

void Ribbon::applyDescription(DescriptionReading& reading)
{
    // The texts of the earlier downloads are all applied by now.
    if (reading.text == currentInterface_)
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
    currentInterface_.swap(reading.text);
}

} // namespace mgx
