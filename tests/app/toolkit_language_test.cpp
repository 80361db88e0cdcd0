// The toolkit's language: the locales, gettext's language list, wxWidgets'
// catalog and the direction for each language offered.

#include "toolkit_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mgx {
namespace {

TEST(ToolkitLanguage, EachOfferedLanguageAndAnUnknownCode)
{
    const struct {
        const char* code;
        const char* firstLocale;
        const char* gettext;
        const char* catalog;
        bool rightToLeft;
    } cases[] = {
        {"fr_FR", "fr_FR.UTF-8", "fr_FR:fr", "fr", false},
        {"en_US", "en_US.UTF-8", "en_US:en", "en", false},
        // No glibc locale is called ar_AR.
        {"ar_AR", "ar_EG.UTF-8", "ar", "ar", true},
        {"de_DE", "en_US.UTF-8", "en_US:en", "en", false},
        {"", "en_US.UTF-8", "en_US:en", "en", false},
    };
    for (const auto& c : cases) {
        const ToolkitLanguage language = toolkitLanguage(c.code);
        ASSERT_FALSE(language.locales.empty()) << c.code;
        EXPECT_EQ(language.locales.front(), c.firstLocale) << c.code;
        EXPECT_EQ(language.gettextLanguages, c.gettext) << c.code;
        EXPECT_EQ(language.catalogLanguage, c.catalog) << c.code;
        EXPECT_EQ(language.rightToLeft, c.rightToLeft) << c.code;
    }
}

TEST(ToolkitLanguage, ArabicTakesAnyArabicLocaleThere)
{
    const std::vector<std::string> locales = toolkitLanguage("ar_AR").locales;
    EXPECT_EQ(firstAvailableLocale(locales, [](const std::string& name) { return name == "ar_SA.UTF-8"; }),
              "ar_SA.UTF-8");
    for (const std::string& name : locales)
        EXPECT_EQ(name.substr(0, 3), "ar_") << name;
}

TEST(ToolkitLanguage, WithoutTheLanguagesLocaleCUtf8)
{
    EXPECT_EQ(firstAvailableLocale(toolkitLanguage("fr_FR").locales, [](const std::string&) { return false; }),
              "C.UTF-8");
    EXPECT_TRUE(localeAvailable("C.UTF-8"));
    EXPECT_FALSE(localeAvailable("xx_NOWHERE.UTF-8"));
}

TEST(ToolkitLanguage, LcAllIsHandedToEveryCategory)
{
    const std::vector<std::string> names = {"LC_ALL", "LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY",
                                            "LC_NUMERIC", "LC_TIME", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                                            "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
    std::vector<std::pair<std::string, const char*>> saved;
    for (const std::string& name : names) {
        const char* value = std::getenv(name.c_str());
        saved.emplace_back(value ? value : "", value);
    }

    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    replaceLcAllByCategories();
    EXPECT_EQ(std::getenv("LC_ALL"), nullptr);
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_STREQ(std::getenv(names[i].c_str()), "fr_FR.UTF-8") << names[i];

    for (size_t i = 0; i < names.size(); ++i) {
        if (saved[i].second)
            setenv(names[i].c_str(), saved[i].first.c_str(), 1);
        else
            unsetenv(names[i].c_str());
    }
}

} // namespace
} // namespace mgx
