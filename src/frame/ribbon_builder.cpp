#include "ribbon_builder.h"

#include "metro_art_provider.h"
#include "picture.h"
#include "translations.h"

#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

namespace mgx {

namespace {

// A button's picture. The toolkit's button bar does not accept an invalid
// bitmap (it asserts, for every button), which is what an installation
// without img/a.png would hand it: such a button gets a blank picture of
// the usual size instead.
wxBitmap buttonPicture(const wxString& name)
{
    wxBitmap bitmap = loadBitmap(name);
    if (!bitmap.IsOk()) {
        wxImage blank(32, 32);
        blank.InitAlpha();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                blank.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
        bitmap = wxBitmap(blank);
    }
    return bitmap;
}

} // namespace

wxRibbonBar* createRibbonBar(wxWindow* parent)
{
    auto* ribbon = new wxRibbonBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_PAGE_ICONS |
                                       wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                                       wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS |
                                       wxRIBBON_BAR_SHOW_TOGGLE_BUTTON | wxRIBBON_BAR_SHOW_HELP_BUTTON |
                                       wxBORDER_NONE);
    ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
    return ribbon;
}

void hideRibbonPages(wxRibbonBar* ribbon)
{
    for (size_t i = 0; i < ribbon->GetPageCount(); ++i)
        ribbon->HidePage(i);
}

void addRibbonButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button)
{
    const wxString label = translate(button.label);
    const wxBitmap bitmap = buttonPicture(button.img);
    if (button.kind == RibbonButtonModel::Kind::DropDown)
        bar->AddDropdownButton(button.id, label, bitmap, wxEmptyString);
    else
        bar->AddButton(button.id, label, bitmap, wxEmptyString, wxRIBBON_BUTTON_NORMAL);
}

void buildRibbonPages(wxRibbonBar* ribbon, const RibbonModel& model)
{
    for (const RibbonPageModel& pageModel : model.pages) {
        auto* page = new wxRibbonPage(ribbon, wxID_ANY, translate(pageModel.label), loadBitmap(pageModel.img));
        size_t panels = 0;
        for (const RibbonPanelModel& panelModel : pageModel.panels) {
            long style = wxRIBBON_PANEL_MINIMISE_BUTTON;
            if (panelModel.hasExtButton())
                style |= wxRIBBON_PANEL_EXT_BUTTON;
            auto* panel = new wxRibbonPanel(page, panelModel.id, translate(panelModel.label),
                                            loadBitmap(panelModel.img), wxDefaultPosition, wxDefaultSize, style);
            auto* bar = new wxRibbonButtonBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
            for (const RibbonButtonModel& button : panelModel.buttons)
                addRibbonButton(bar, button);
            if (bar->GetButtonCount() == 0) {
                panel->Destroy();
                continue;
            }
            ++panels;
        }
        if (panels == 0)
            ribbon->HidePage(ribbon->GetPageNumber(page));
    }
}

} // namespace mgx
