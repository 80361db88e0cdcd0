// The engine's settings from the process-wide values, and the zoom scale.

#include "engine_settings.h"
#include "globals.h"
#include "origins.h"
#include "zoom_levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mgx {
namespace {

// The underscore of a locale code becomes the hyphen of a language tag, and the bare language
// follows as second choice: "fr_FR" gives "fr-FR", then "fr". A code without a region is listed
// once, and an empty code gives an empty list.
TEST(AcceptLanguages, TagWithRegionThenTheLanguage)
{
    EXPECT_EQ(acceptLanguages("fr_FR"), (std::vector<wxString>{"fr-FR", "fr"}));
    EXPECT_EQ(acceptLanguages("ar_AR"), (std::vector<wxString>{"ar-AR", "ar"}));
    EXPECT_EQ(acceptLanguages("en-US"), (std::vector<wxString>{"en-US", "en"}));
    EXPECT_EQ(acceptLanguages("en"), (std::vector<wxString>{"en"}));
    EXPECT_TRUE(acceptLanguages("").empty());
}

// Dictionary names keep the underscore, unlike the tags above. Arabic drops its region, so "ar_AR"
// and "ar" both give "ar", and an empty code gives no dictionary.
TEST(SpellingLanguages, TheDictionaryOfEachLanguageOffered)
{
    const struct {
        const char* code;
        std::vector<std::string> dictionaries;
    } cases[] = {
        {"fr_FR", {"fr_FR"}}, {"en_US", {"en_US"}}, {"ar_AR", {"ar"}}, {"ar", {"ar"}}, {"de_DE", {"de_DE"}}, {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spellingLanguages(c.code), c.dictionaries) << c.code;
}

TEST(EngineSettings, ComeFromTheValuesAsTheyStandAtTheCall)
{
    // These values are shared by the whole process, so they are put back at the end for the tests
    // that run after this one.
    const wxString savedDir = installDir, savedLanguage = currentLanguage, savedAgent = userAgent;
    installDir = "/opt/mgx";
    currentLanguage = "en_US";
    const engine::Settings settings = engineSettings();
    EXPECT_EQ(settings.cachePath, "/opt/mgx/cache");
    EXPECT_EQ(settings.userAgent, "VANTRIC");
    EXPECT_EQ(settings.languages, (std::vector<wxString>{"en-US", "en"}));
    // Notifications for the server's origin alone; none before a server is known.
    EXPECT_TRUE(settings.notificationOrigins.empty());
    const OriginRules savedOrigins = trustedOrigins;
    // The address is reduced to its origin: scheme and host in lower case, the path dropped, and
    // port 80 still written out although it is the default for http.
    trustedOrigins.setServer("HTTP://Erp.Example:80/default/");
    EXPECT_EQ(engineSettings().notificationOrigins, (std::vector<wxString>{"http://erp.example:80"}));
    trustedOrigins = savedOrigins;
    installDir = savedDir;
    currentLanguage = savedLanguage;
    userAgent = savedAgent;
}

TEST(ZoomLevels, StepsAreChromiumLevelsOfTwentyPercent)
{
    const struct {
        wxWebViewZoom step;
        double level;
    } steps[] = {{wxWEBVIEW_ZOOM_TINY, -1.0}, {wxWEBVIEW_ZOOM_SMALL, -0.5}, {wxWEBVIEW_ZOOM_MEDIUM, 0.0},
                 {wxWEBVIEW_ZOOM_LARGE, 0.5}, {wxWEBVIEW_ZOOM_LARGEST, 1.0}};
    for (const auto& s : steps) {
        // 99 is no step's level, so a call that returned true without setting the level would fail
        // the next check.
        double level = 99;
        EXPECT_TRUE(zoomLevelOf(s.step, level));
        EXPECT_EQ(level, s.level);
    }
    double level = 99;
    // 5 is one past wxWEBVIEW_ZOOM_LARGEST, so it names no step and must be turned down.
    EXPECT_FALSE(zoomLevelOf(static_cast<wxWebViewZoom>(5), level));
    EXPECT_DOUBLE_EQ(zoomFactorOf(0.0), 1.0);
    EXPECT_DOUBLE_EQ(zoomFactorOf(1.0), 1.2);
    EXPECT_DOUBLE_EQ(zoomFactorOf(-1.0), 1 / 1.2);
    // The factor is 1.2 raised to the level, so half a level is the square root of 1.2, about
    // 1.095.
    EXPECT_DOUBLE_EQ(zoomFactorOf(0.5), std::sqrt(1.2));
}

TEST(ZoomLevels, KeysStepHalfALevelWithinLimits)
{
    const struct {
        double level;
        int direction;
        double next;
    } cases[] = {
        {0.0, 1, 0.5},   {0.0, -1, -0.5},  {0.5, 1, 1.0},     {-0.5, 1, 0.0},
        {0.3, 1, 0.5},   {0.3, -1, 0.0},   {-0.3, -1, -0.5},  {-0.3, 1, 0.0}, // off a step: to the nearest one that way
        {8.5, 1, 8.5},   {8.2, 1, 8.5},    {-7.5, -1, -7.5},  {-7.4, -1, -7.5},
        {20.0, -1, 8.5}, {-20.0, 1, -7.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(steppedZoomLevel(c.level, c.direction), c.next) << c.level << " " << c.direction;
    // The level of a factor read back from the engine, a hair off its step.
    EXPECT_DOUBLE_EQ(steppedZoomLevel(zoomLevelOfFactor(static_cast<float>(zoomFactorOf(1.5))), 1), 2.0);
    // As a float the factor may read back as a level just above -1.5. Taken literally, the step
    // down would then end at -1.5 and the key would seem to do nothing.
    EXPECT_DOUBLE_EQ(steppedZoomLevel(zoomLevelOfFactor(static_cast<float>(zoomFactorOf(-1.5))), -1), -2.0);
    EXPECT_NEAR(zoomLevelOfFactor(1.2), 1.0, 1e-12);
    // Zero and negative factors have no logarithm; they give level 0, which is the unscaled page.
    EXPECT_EQ(zoomLevelOfFactor(0.0), 0.0);
    EXPECT_EQ(zoomLevelOfFactor(-1.0), 0.0);
}

} // namespace
} // namespace mgx
