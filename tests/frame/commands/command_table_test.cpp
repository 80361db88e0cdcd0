// The table of named commands: what every reader of it relies on.
#include "command_table.h"
#include "globals.h"
#include "test_support.h"
#include "translations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Reads the table from mgx::namedCommands() twice over: once for its shape, with namedCommand() as
// the lookup, and once per language for its labels. The second test works through shared globals:
// it points installDir at the demo folder, sets currentLanguage, and only then calls
// loadTranslations(). At its end it empties the translations and puts the two settings back.
TEST(NamedCommands, NamesAndIdsAreUniqueAndKeysHaveAnId)
{
    std::set<std::string> names;
    std::set<int> ids;
    for (const mgx::NamedCommand& command : mgx::namedCommands()) {
        EXPECT_TRUE(names.insert(command.name).second) << command.name;
        EXPECT_NE(command.run, nullptr) << command.name;
        EXPECT_NE(std::string(command.label), "") << command.name;
        // Id 0 stands for "no keys", so several commands may share it. Only non-zero ids go into
        // the set.
        if (command.keys.empty()) {
            EXPECT_EQ(command.id, 0) << command.name;
        } else {
            EXPECT_NE(command.id, 0) << command.name;
            EXPECT_TRUE(ids.insert(command.id).second) << command.name;
        }
        // Found by its exact name only.
        EXPECT_EQ(mgx::namedCommand(command.name), &command);
        // This also requires a capital letter in each name: an all-lower-case name would find
        // itself here.
        EXPECT_EQ(mgx::namedCommand(wxString(command.name).Lower()), nullptr) << command.name;
    }
    // The names the ribbon's descriptions have always used.
    for (const char* name : {"ADD_TAB", "CALC", "CLOSE_CURRENT_TAB", "CLOSE_ALL_TABS", "CUT", "COPY", "PASTE", "HELP",
                             "PRINT", "PRINT_PDF", "SETUP", "CLEAN_CACHE", "CLEAN_CLIENT_CACHE", "LANG",
                             "START_SERVER", "STOP_SERVER"})
        EXPECT_NE(mgx::namedCommand(name), nullptr) << name;
    EXPECT_EQ(mgx::namedCommand(""), nullptr);
    EXPECT_EQ(mgx::namedCommand("/ADD_TAB"), nullptr);
}

// Every label is shown in the chosen language: the program's translations
// have it.
TEST(NamedCommands, EveryLabelIsTranslated)
{
    const wxString savedDir = mgx::installDir;
    const wxString savedLanguage = mgx::currentLanguage;
    mgx::installDir = mgx::test::sourceDir() + "/demo";
    for (const char* language : {"fr_FR", "en_US", "ar_AR"}) {
        mgx::currentLanguage = language;
        mgx::loadTranslations();
        // The label itself is the lookup key, so a label changed in the table needs the same
        // change in each language's file.
        for (const mgx::NamedCommand& command : mgx::namedCommands())
            EXPECT_EQ(mgx::translations.count(wxString::FromUTF8(command.label)), 1u)
                << language << " " << command.name;
    }
    // Set again although the loop ends on it, so the check below does not depend on the loop's
    // order.
    mgx::currentLanguage = "ar_AR";
    mgx::loadTranslations();
    EXPECT_EQ(mgx::commandLabel(*mgx::namedCommand("ADD_TAB")), wxString::FromUTF8("علامة تبويب جديدة"));
    mgx::translations.clear();
    mgx::installDir = savedDir;
    mgx::currentLanguage = savedLanguage;
}

} // namespace
