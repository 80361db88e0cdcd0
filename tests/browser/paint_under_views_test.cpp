// Which paints of the windows under the page views can be left out: only
// those whose every part lies under a view.
#include "paint_under_views.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

wxRegion regionOf(std::initializer_list<wxRect> rects)
{
    wxRegion region;
    for (const wxRect& r : rects)
        region.Union(r);
    return region;
}

TEST(PaintUnderViews, CoveredOnlyWhenEveryPartLiesUnderAView)
{
    const wxRect view(10, 10, 100, 50);
    const wxRect beside(110, 10, 100, 50); // touching the first on its right
    struct Case {
        const char* what;
        wxRegion update;
        std::vector<wxRect> views;
        bool covered;
    };
    const Case cases[] = {
        {"inside the view", regionOf({{20, 20, 10, 10}}), {view}, true},
        {"the view exactly", regionOf({view}), {view}, true},
        {"one pixel past its bottom", regionOf({{20, 20, 10, 41}}), {view}, false},
        {"two parts, both inside", regionOf({{12, 12, 5, 5}, {90, 50, 5, 5}}), {view}, true},
        {"two parts, one outside", regionOf({{12, 12, 5, 5}, {200, 50, 5, 5}}), {view}, false},
        {"across two views side by side", regionOf({{100, 20, 20, 10}}), {view, beside}, true},
        {"across two views and below them", regionOf({{100, 20, 20, 50}}), {view, beside}, false},
        {"nothing to paint", wxRegion(), {view}, false},
        {"no view shown", regionOf({{20, 20, 10, 10}}), {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coveredByViews(c.update, c.views), c.covered) << c.what;
}

} // namespace
} // namespace mgx
