#include "ribbon_builder.h"

#include "metro_art_provider.h"
#include "picture.h"
#include "picture_scale.h"
#include "shell_accessibility.h"
#include "ribbon_items.h"
#include "translations.h"
#include "globals.h"

#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace mgx {

namespace {

// A picture one pixel wide or high has no side left once halved for a small
// button (the toolkit asserts on the empty size, for every button at every
// rebuild): it is widened to two pixels with transparent ones, which shows
// the same.
wxImage withoutThinSide(const wxImage& source)
{
    if (!source.IsOk() || (source.GetWidth() >= 2 && source.GetHeight() >= 2))
        return source;
    wxImage image = source;
    if (!image.HasAlpha())
        image.InitAlpha();
    wxImage wider(std::max(2, image.GetWidth()), std::max(2, image.GetHeight()));
    wider.InitAlpha();
    for (int y = 0; y < wider.GetHeight(); ++y)
        for (int x = 0; x < wider.GetWidth(); ++x) {
            const bool inside = x < image.GetWidth() && y < image.GetHeight();
            if (inside)
                wider.SetRGB(x, y, image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            wider.SetAlpha(x, y, inside ? image.GetAlpha(x, y) : wxIMAGE_ALPHA_TRANSPARENT);
        }
    return wider;
}

// A button's picture file. The toolkit's button bar does not accept an
// invalid bitmap (it asserts, for every button), which is what an
// installation without img/a.png would hand it: such a button gets a blank
// picture of the usual size instead.
PictureFile buttonPictureFile(const wxString& name, double scale)
{
    PictureFile file = readPicture(name, scale);
    if (!file.IsOk()) {
        wxImage blank(32, 32);
        blank.InitAlpha();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                blank.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
        file = {blank, 1};
    }
    file.image = withoutThinSide(file.image);
    return file;
}

// A button picture in the four forms a button bar shows: large, small
// (half size) and both greyed for a disabled button. Each is made from the
// picture's file at the size it is drawn at on this screen, so that none is
// a magnified or shrunk copy of another.
struct ButtonPictures {
    wxBitmap large, small, largeDisabled, smallDisabled;

    ButtonPictures(const PictureFile& file, double scale)
    {
        const wxImage largeImage = pictureAtScale(file.image, file.scale, scale);
        const wxImage smallImage = pictureAtScale(file.image, file.scale, scale, 0.5);
        large = wxBitmap(largeImage, -1, scale);
        small = wxBitmap(smallImage, -1, scale);
        largeDisabled = wxBitmap(largeImage.ConvertToGreyscale(), -1, scale);
        smallDisabled = wxBitmap(smallImage.ConvertToGreyscale(), -1, scale);
    }
};

// Enough of a file's identity to tell that it was rewritten.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static std::optional<FileStamp> of(const wxString& path)
    {
        struct stat info;
        if (::stat(path.fn_str(), &info) != 0)
            return std::nullopt;
        return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    }

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Button pictures kept from one description to the next while their files
// are unchanged. Decoded again at every rebuild, about 10 KB of each picture
// was measured never to come back once its buttons were gone: 1 MB a
// rebuild for a page of 96 pictures.
ButtonPictures keptButtonPictures(const wxString& name, double scale)
{
    using Stamps = std::vector<std::optional<FileStamp>>;
    struct Kept {
        Stamps stamps;
        ButtonPictures pictures;
    };
    // Never destroyed: bitmaps may not outlive the toolkit, which ends first.
    static auto& kept = *new std::unordered_map<wxString, Kept, StringHash>;
    Stamps stamps;
    bool any = false;
    for (int fileScale : pictureFileScales()) {
        stamps.push_back(FileStamp::of(picturePath(name, fileScale)));
        any = any || stamps.back().has_value();
    }
    if (!any)
        return ButtonPictures(buttonPictureFile(name, scale), scale); // the fallback picture
    const wxString key = picturePath(name) + wxString::Format("|%g", scale);
    auto it = kept.find(key);
    if (it == kept.end() || !(it->second.stamps == stamps))
        it = kept.insert_or_assign(key, Kept{stamps, ButtonPictures(buttonPictureFile(name, scale), scale)}).first;
    return it->second.pictures;
}

// Pictures read for one description's pages. A description names the same
// few pictures for hundreds of buttons: each is decoded once, and its four
// forms are shared by every button that shows it rather than made again for
// each (they were most of the memory a large ribbon took). A picture changed
// on disk shows at the next description.
class PictureCache {
public:
    const ButtonPictures& button(const wxString& name)
    {
        auto it = buttons_.find(name);
        if (it == buttons_.end())
            it = buttons_.emplace(name, keptButtonPictures(name, scale_)).first;
        return it->second;
    }

    // A page's or panel's picture (loadBitmap).
    const wxBitmap& picture(const wxString& name)
    {
        auto it = pictures_.find(name);
        if (it == pictures_.end())
            it = pictures_.emplace(name, loadBitmap(name, scale_)).first;
        return it->second;
    }

private:
    // The screen's, when the description is read.
    double scale_ = screenScale();
    std::unordered_map<wxString, ButtonPictures, StringHash> buttons_;
    std::unordered_map<wxString, wxBitmap, StringHash> pictures_;
};

// The label and kind stay with the button for the keyboard (key tips).
void describeButton(wxRibbonButtonBar* bar, wxRibbonButtonBarButtonBase* added, const RibbonButtonModel& button)
{
    if (added)
        bar->SetItemClientObject(
            added, new RibbonButtonInfo(translate(button.label), button.kind == RibbonButtonModel::Kind::DropDown));
}

void addButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button, const wxBitmap& bitmap)
{
    const wxString label = translate(button.label);
    if (button.kind == RibbonButtonModel::Kind::DropDown)
        describeButton(bar, bar->AddDropdownButton(button.id, label, bitmap, wxEmptyString), button);
    else
        describeButton(bar, bar->AddButton(button.id, label, bitmap, wxEmptyString, wxRIBBON_BUTTON_NORMAL), button);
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
    describeButton(bar,
                   bar->AddButton(button.id, translate(button.label), pictures.large, pictures.small,
                                  pictures.largeDisabled, pictures.smallDisabled, kind, wxEmptyString),
                   button);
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

// What the pages of one description share while they are built.
struct PageMaterials {
    PictureCache pictures;
    ThemeAttributes panelAttributes, barAttributes;
};

// A description's page: its tab at once, its panels and buttons the first
// time it is shown (selected, or active when the description is applied).
// Most pages of a large description are never opened; their ids and
// commands are entered from the model all the same.
class DescriptionPage : public wxRibbonPage {
public:
    DescriptionPage(wxRibbonBar* ribbon, RibbonPageModel model, std::shared_ptr<PageMaterials> materials)
        : wxRibbonPage(ribbon, wxID_ANY, translate(model.label), materials->pictures.picture(model.img)),
          panels_(std::move(model.panels)), materials_(std::move(materials))
    {
        exposeRibbonPage(this);
    }

    // The ribbon shows a page as it makes it the active one.
    bool Show(bool show = true) override
    {
        if (show)
            build();
        return wxRibbonPage::Show(show);
    }

    void build();

    // Never built from now on: the page is being replaced.
    void retire()
    {
        panels_ = {};
        materials_.reset();
    }

private:
    std::vector<RibbonPanelModel> panels_;
    std::shared_ptr<PageMaterials> materials_; // null once built or retired
};

void DescriptionPage::build()
{
    if (!materials_)
        return;
    const std::shared_ptr<PageMaterials> materials = std::move(materials_);
    const std::vector<RibbonPanelModel> panels = std::move(panels_);
    panels_ = {};
    for (const RibbonPanelModel& panelModel : panels) {
        if (panelModel.empty())
            continue; // its button bar would stay empty
        long style = wxRIBBON_PANEL_MINIMISE_BUTTON;
        if (panelModel.hasExtButton())
            style |= wxRIBBON_PANEL_EXT_BUTTON;
        const wxString label = translate(panelModel.label);
        auto* panel = new ShellRibbonPanel(this, panelModel.id, label, materials->pictures.picture(panelModel.img),
                                           wxDefaultPosition, wxDefaultSize, style);
        materials->panelAttributes.applyTo(panel);
        auto* bar = new wxRibbonButtonBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
        materials->barAttributes.applyTo(bar);
        wxSize barSize;
        for (const RibbonButtonModel& button : panelModel.buttons)
            addButton(bar, button, materials->pictures.button(button.img), barSize);
        exposeRibbonPanel(panel, panelModel.hasExtButton());
        exposeButtonBar(bar, label, panelModel.buttons);
    }
    Realize();
    // The ribbon's height was taken from the pages built before: a taller
    // one has it laid out again.
    auto* ribbon = static_cast<wxRibbonBar*>(GetParent());
    if (GetSize().y > 0 && GetMinSize().y > GetSize().y)
        ribbon->CallAfter([ribbon] {
            ribbon->Realize();
            ribbon->GetParent()->Layout();
        });
}

} // namespace

wxRibbonBar* createRibbonBar(wxWindow* parent)
{
    // The row of page tabs is always drawn: with a single page the toolkit
    // would shrink it to a two-pixel sliver of half-drawn tab, and with it
    // the minimise and help buttons that live in that row.
    auto* ribbon = new ShellRibbonBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxRIBBON_BAR_ALWAYS_SHOW_TABS | wxRIBBON_BAR_SHOW_PAGE_LABELS |
                                       wxRIBBON_BAR_SHOW_PAGE_ICONS |
                                       wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                                       wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS |
                                       wxRIBBON_BAR_SHOW_TOGGLE_BUTTON | wxRIBBON_BAR_SHOW_HELP_BUTTON |
                                       wxBORDER_NONE);
    ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
    exposeRibbonBar(ribbon);
    return ribbon;
}

void retireRibbonPages(wxRibbonBar* ribbon)
{
    for (size_t i = 0; i < ribbon->GetPageCount(); ++i) {
        ribbon->HidePage(i);
        if (auto* page = dynamic_cast<DescriptionPage*>(ribbon->GetPage(i)))
            page->retire();
    }
}

void addRibbonButton(wxRibbonButtonBar* bar, const RibbonButtonModel& button)
{
    const double scale = screenScale();
    addButton(bar, button, ButtonPictures(buttonPictureFile(button.img, scale), scale).large);
}

std::vector<wxRibbonPage*> buildRibbonPages(wxRibbonBar* ribbon, std::vector<RibbonPageModel> pages)
{
    std::vector<wxRibbonPage*> built;
    built.reserve(pages.size());
    auto materials = std::make_shared<PageMaterials>();
    for (RibbonPageModel& model : pages) {
        const bool hidden = !model.hasVisiblePanel();
        auto* page = new DescriptionPage(ribbon, std::move(model), materials);
        built.push_back(page);
        if (hidden) {
            ribbon->HidePage(ribbon->GetPageNumber(page));
            page->retire(); // nothing of it would show
        }
    }
    return built;
}

void buildRibbonPage(wxRibbonPage* page)
{
    if (auto* description = dynamic_cast<DescriptionPage*>(page))
        description->build();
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
