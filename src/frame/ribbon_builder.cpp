#include "ribbon_builder.h"

#include "metro_art_provider.h"
#include "picture.h"
#include "translations.h"
#include "globals.h"

#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <algorithm>
#include <unordered_map>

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

// A button picture in the four forms a button bar shows: large, small
// (half size) and both greyed for a disabled button, made as the bar itself
// makes them when it is given the large one alone.
struct ButtonPictures {
    wxBitmap large, small, largeDisabled, smallDisabled;

    explicit ButtonPictures(const wxBitmap& picture) : large(picture)
    {
        wxImage image = picture.ConvertToImage();
        const wxSize half = picture.GetSize() / 2;
        wxImage smallImage = image.Scale(half.x, half.y, wxIMAGE_QUALITY_HIGH);
        small = wxBitmap(smallImage);
        largeDisabled = wxBitmap(image.ConvertToGreyscale());
        smallDisabled = wxBitmap(smallImage.ConvertToGreyscale());
    }
};

// Pictures read during one build. A description names the same few pictures
// for hundreds of buttons: each is decoded once, and its four forms are
// shared by every button that shows it rather than made again for each
// (they were most of the memory a large ribbon took). Kept for one build
// only, so that a picture changed on disk shows at the next.
class PictureCache {
public:
    const ButtonPictures& button(const wxString& name)
    {
        auto it = buttons_.find(name);
        if (it == buttons_.end())
            it = buttons_.emplace(name, ButtonPictures(buttonPicture(name))).first;
        return it->second;
    }

    // A page's or panel's picture (loadBitmap).
    const wxBitmap& picture(const wxString& name)
    {
        auto it = pictures_.find(name);
        if (it == pictures_.end())
            it = pictures_.emplace(name, loadBitmap(name)).first;
        return it->second;
    }

private:
    std::unordered_map<wxString, ButtonPictures, StringHash> buttons_;
    std::unordered_map<wxString, wxBitmap, StringHash> pictures_;
};

void addButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button, const wxBitmap& bitmap)
{
    const wxString label = translate(button.label);
    if (button.kind == RibbonButtonModel::Kind::DropDown)
        bar->AddDropdownButton(button.id, label, bitmap, wxEmptyString);
    else
        bar->AddButton(button.id, label, bitmap, wxEmptyString, wxRIBBON_BUTTON_NORMAL);
}

// The bar takes its picture size from its first button and resizes the
// others' pictures to it: only pictures of that size are given in their
// four forms, the others as they are, for the bar to fit.
void addButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button, const ButtonPictures& pictures,
               wxSize& barSize)
{
    if (bar->GetButtonCount() == 0)
        barSize = pictures.large.GetSize();
    if (pictures.large.GetSize() != barSize || pictures.small.GetSize() != barSize / 2) {
        addButton(bar, button, pictures.large);
        return;
    }
    const wxRibbonButtonKind kind =
        button.kind == RibbonButtonModel::Kind::DropDown ? wxRIBBON_BUTTON_DROPDOWN : wxRIBBON_BUTTON_NORMAL;
    bar->AddButton(button.id, translate(button.label), pictures.large, pictures.small, pictures.largeDisabled,
                   pictures.smallDisabled, kind, wxEmptyString);
}

// The ribbon's panels and button bars measure themselves (every button,
// every layout step) through device contexts of their own, which ask for the
// window's font and colours; unless they are set, each ask goes to the GTK
// theme, and that took over half of a large build. Set, they are the values
// the theme gave the first window of the kind.
class ThemeAttributes {
public:
    void applyTo(wxWindow* window)
    {
        if (!font_.IsOk()) {
            font_ = window->GetFont();
            foreground_ = window->GetForegroundColour();
            background_ = window->GetBackgroundColour();
        }
        window->SetFont(font_);
        window->SetForegroundColour(foreground_);
        window->SetBackgroundColour(background_);
    }

private:
    wxFont font_;
    wxColour foreground_;
    wxColour background_;
};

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
    addButton(bar, button, buttonPicture(button.img));
}

std::vector<wxRibbonPage*> buildRibbonPages(wxRibbonBar* ribbon, const RibbonModel& model)
{
    std::vector<wxRibbonPage*> built;
    PictureCache pictures;
    ThemeAttributes panelAttributes, barAttributes;
    for (const RibbonPageModel& pageModel : model.pages) {
        auto* page = new wxRibbonPage(ribbon, wxID_ANY, translate(pageModel.label), pictures.picture(pageModel.img));
        built.push_back(page);
        size_t panels = 0;
        for (const RibbonPanelModel& panelModel : pageModel.panels) {
            long style = wxRIBBON_PANEL_MINIMISE_BUTTON;
            if (panelModel.hasExtButton())
                style |= wxRIBBON_PANEL_EXT_BUTTON;
            auto* panel = new wxRibbonPanel(page, panelModel.id, translate(panelModel.label),
                                            pictures.picture(panelModel.img), wxDefaultPosition, wxDefaultSize,
                                            style);
            panelAttributes.applyTo(panel);
            auto* bar = new wxRibbonButtonBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
            barAttributes.applyTo(bar);
            wxSize barSize;
            for (const RibbonButtonModel& button : panelModel.buttons)
                addButton(bar, button, pictures.button(button.img), barSize);
            if (bar->GetButtonCount() == 0) {
                panel->Destroy();
                continue;
            }
            ++panels;
        }
        if (panels == 0)
            ribbon->HidePage(ribbon->GetPageNumber(page));
    }
    return built;
}

void deleteRibbonPagesExcept(wxRibbonBar* ribbon, const std::vector<wxRibbonPage*>& keep)
{
    // The ribbon remembers the hovered tab by its index, which the removal
    // would leave pointing past the pages: it is let go first.
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(ribbon);
    ribbon->GetEventHandler()->ProcessEvent(leave);
    for (size_t i = ribbon->GetPageCount(); i-- > 0;)
        if (std::find(keep.begin(), keep.end(), ribbon->GetPage(i)) == keep.end())
            ribbon->DeletePage(i);
}

} // namespace mgx
