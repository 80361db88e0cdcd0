// The ".lang" file rules, on a fixture folder written by each test.
#include "globals.h"
#include "translations.h"
#include "test_support.h"

#include <gtest/gtest.h>

using mgx::test::CapturedLog;
using mgx::test::TempDir;
using mgx::test::writeFile;

namespace {

class TranslationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        mgx::installDir = dir.path();
        mgx::currentLanguage = "en_US";
    }
    void TearDown() override { mgx::translations.clear(); }
    void lang(const wxString& relative, const std::string& text)
    {
        writeFile(dir / ("langs/en_US/" + relative), text);
    }
    TempDir dir;
};

TEST_F(TranslationsTest, LineRules)
{
    lang("main.lang",
         "# Comment = not an entry\n"
         " #hash = kept\n"
         "  Spaced key   =   spaced value  \n"
         "Expr = a = b\n"
         "Windows = crlf\r\n"
         "NoValue =   \n"
         " = no key\n"
         "no equals sign\n"
         "Last = no newline at end");
    CapturedLog log;
    mgx::loadTranslations();

    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"# Comment", "# Comment"},
        {"#hash", "kept"},
        {"Spaced key", "spaced value"},
        {"Expr", "a = b"},
        {"Windows", "crlf"},
        {"NoValue", "NoValue"},
        {"no equals sign", "no equals sign"},
        {"Last", "no newline at end"},
        {"Not in the table", "Not in the table"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mgx::translate(c.text), c.expected) << c.text;
    EXPECT_EQ(mgx::translations.size(), 5u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TranslationsTest, SubFoldersHiddenFilesAndLaterFileWins)
{
    lang("a.lang", "Shared = from a\nOnlyA = a\n");
    lang("b.lang", "Shared = from b\n");
    lang("sub/deeper/c.lang", "Deep = c\n");
    lang(".hidden.lang", "Hidden = h\n");
    lang("notes.txt", "Txt = ignored\n");
    // Another language's files are not read.
    writeFile(dir / "langs/fr_FR/x.lang", "OnlyA = fr\n");
    mgx::loadTranslations();
    EXPECT_EQ(mgx::translate("Shared"), "from b");
    EXPECT_EQ(mgx::translate("OnlyA"), "a");
    EXPECT_EQ(mgx::translate("Deep"), "c");
    EXPECT_EQ(mgx::translate("Hidden"), "h");
    EXPECT_EQ(mgx::translate("Txt"), "Txt");
}

TEST_F(TranslationsTest, UnicodeAndInvalidUtf8)
{
    lang("ar.lang", "Gestion comptable = \xd8\xa7\xd9\x84\xd9\x85\xd8\xad\xd8\xa7\xd8\xb3\xd8\xa8\xd8\xa9\n");
    lang("broken.lang", "Before = avant\nBroken = \xff\xfe value\nOverlong = \xc0\xaf\nAfter = apr\xc3\xa8s\n");
    mgx::loadTranslations();
    EXPECT_EQ(mgx::translate("Gestion comptable"), wxString::FromUTF8("المحاسبة"));
    // Only the lines that are not UTF-8 are lost.
    EXPECT_EQ(mgx::translate("Broken"), "Broken");
    EXPECT_EQ(mgx::translate("Overlong"), "Overlong");
    EXPECT_EQ(mgx::translate("Before"), "avant");
    EXPECT_EQ(mgx::translate("After"), wxString::FromUTF8("après"));
}

TEST_F(TranslationsTest, MissingFolderEmptiesTheTable)
{
    mgx::translations["Old"] = "entry";
    CapturedLog log;
    mgx::loadTranslations();
    EXPECT_TRUE(mgx::translations.empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TranslationsTest, VanishedFileLogsInternalInconsistency)
{
    lang("a.lang", "Kept = yes\n");
    CapturedLog log;
    mgx::retrieveTranslations(dir / "langs/en_US/a.lang");
    mgx::retrieveTranslations(dir / "langs/en_US/gone.lang");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], wxString::FromUTF8("E452b Incohérence interne"));
    EXPECT_EQ(mgx::translate("Kept"), "yes");
}

TEST(KnownLanguage, FallsBackForUnknownCodes)
{
    EXPECT_EQ(mgx::knownLanguageOr("ar_AR", "fr_FR"), "ar_AR");
    EXPECT_EQ(mgx::knownLanguageOr("en_US", "fr_FR"), "en_US");
    EXPECT_EQ(mgx::knownLanguageOr("de_DE", "fr_FR"), "fr_FR");
    EXPECT_EQ(mgx::knownLanguageOr("", "fr_FR"), "fr_FR");
}

} // namespace
