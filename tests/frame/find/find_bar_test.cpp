// The find bar's count of matches, in the chosen language.
#include "find_bar.h"
#include "globals.h"

#include <gtest/gtest.h>

namespace {

TEST(FindBarCount, FrenchSourceTextsAndTheirTranslations)
{
    mgx::translations.clear();
    EXPECT_EQ(mgx::matchCountText(0), wxString::FromUTF8("Aucun résultat"));
    EXPECT_EQ(mgx::matchCountText(1), wxString::FromUTF8("1 résultat"));
    EXPECT_EQ(mgx::matchCountText(12), wxString::FromUTF8("12 résultats"));

    mgx::translations[wxString::FromUTF8("Aucun résultat")] = "No match";
    mgx::translations[wxString::FromUTF8("1 résultat")] = "1 match";
    mgx::translations[wxString::FromUTF8("%d résultats")] = "%d matches";
    EXPECT_EQ(mgx::matchCountText(0), "No match");
    EXPECT_EQ(mgx::matchCountText(1), "1 match");
    EXPECT_EQ(mgx::matchCountText(3), "3 matches");
    // A translation without the number, or with another placeholder, is shown as it stands.
    mgx::translations[wxString::FromUTF8("%d résultats")] = "%s matches";
    EXPECT_EQ(mgx::matchCountText(3), "%s matches");
    mgx::translations.clear();
}

} // namespace
