// The scripts that carry page and dialog addresses into the web application,
// and the keyboard shortcuts with their commands.
#include "command_table.h"
#include "page_scripts.h"
#include "wrapped_index.h"

#include <gtest/gtest.h>
#include <wx/accel.h>

#include <map>
#include <set>
#include <string>

namespace {

// Checks the text and lookup functions between a key press or an address and what it sets off:
// script building, the shortcut table, tab stepping and the sorting of command strings. The tests
// call these functions with plain values and need no window. Expected values are written out in
// full, so a change to an escape, an id or the order of the first shortcuts has to be made here
// too.
TEST(PageScripts, AddressesStayOneIntactString)
{
    // The page script puts the address in double quotes and the dialog script in single quotes,
    // and each escapes only its own kind. So /a"b becomes /a\"b for the page but stays /a"b for
    // the dialog, while #it's is escaped only for the dialog. Backslashes, line breaks and < are
    // escaped in both.
    struct Case {
        const char* address;
        const char* page;
        const char* dialog;
    } cases[] = {
        {"/customers", "getPage(\"/customers\");", "showDialog('/customers'); "},
        {"/a\"b", "getPage(\"/a\\\"b\");", "showDialog('/a\"b'); "},
        {"#it's", "getPage(\"#it's\");", "showDialog('#it\\'s'); "},
        {"/back\\slash", "getPage(\"/back\\\\slash\");", "showDialog('/back\\\\slash'); "},
        {"/two\nlines\r", "getPage(\"/two\\nlines\\r\");", "showDialog('/two\\nlines\\r'); "},
        {"/</script><b>", "getPage(\"/\\x3c/script>\\x3cb>\");", "showDialog('/\\x3c/script>\\x3cb>'); "},
        {"", "getPage(\"\");", "showDialog(''); "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgx::pageScript(c.address), c.page) << c.address;
        EXPECT_EQ(mgx::dialogScript(c.address), c.dialog) << c.address;
    }
    const wxString arabic = wxString::FromUTF8("/عملاء?q=\xe2\x80\xa8");
    EXPECT_EQ(mgx::pageScript(arabic), wxString::FromUTF8("getPage(\"/عملاء?q=\\u2028\");"));
}

TEST(CommandTable, ShortcutsInOrder)
{
    const auto& shortcuts = mgx::keyboardShortcuts();
    // Stops the test when the table is shorter, because the loop below indexes entries 0 to 9
    // without a check.
    ASSERT_GE(shortcuts.size(), 10u);
    // Only the first ten entries are fixed by position; later ones may follow in any order. 5009
    // is the value of wxID_HELP.
    const int ids[] = {2103, 2101, 2100, 2102, 5009, 2105, 2106, 2104, 2107, 2108};
    const char* names[] = {"PRINT", "COPY", "CUT", "PASTE", "HELP", "CLOSE_CURRENT_TAB",
                           "CLOSE_ALL_TABS", "ADD_TAB", "SETUP", "CLEAN_CACHE"};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(shortcuts[i].id, ids[i]);
        EXPECT_STREQ(shortcuts[i].command, names[i]);
    }
}

TEST(CommandTable, BrowserKeys)
{
    const struct {
        int flags;
        int key;
        const char* command;
    } keys[] = {
        {wxACCEL_NORMAL, WXK_F5, "RELOAD"},
        {wxACCEL_CTRL, 'R', "RELOAD"},
        {wxACCEL_CTRL, WXK_F5, "RELOAD_NOCACHE"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'R', "RELOAD_NOCACHE"},
        {wxACCEL_ALT, WXK_LEFT, "BACK"},
        {wxACCEL_ALT, WXK_RIGHT, "FORWARD"},
        {wxACCEL_CTRL, 'F', "FIND"},
        {wxACCEL_CTRL, '+', "ZOOM_IN"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '+', "ZOOM_IN"},
        {wxACCEL_CTRL, '=', "ZOOM_IN"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '=', "ZOOM_IN"},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, "ZOOM_IN"},
        {wxACCEL_CTRL, '-', "ZOOM_OUT"},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, "ZOOM_OUT"},
        {wxACCEL_CTRL, '0', "ZOOM_RESET"},
        {wxACCEL_CTRL, WXK_NUMPAD0, "ZOOM_RESET"},
        {wxACCEL_CTRL, WXK_TAB, "NEXT_TAB"},
        {wxACCEL_CTRL, WXK_PAGEDOWN, "NEXT_TAB"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, "PREVIOUS_TAB"},
        {wxACCEL_CTRL, WXK_PAGEUP, "PREVIOUS_TAB"},
        // The old keys keep their commands.
        {wxACCEL_CTRL, 'W', "CLOSE_CURRENT_TAB"},
        {wxACCEL_NORMAL, WXK_F1, "HELP"},
    };
    for (const auto& k : keys) {
        const char* command = mgx::shortcutCommand(k.flags, k.key);
        // A missing shortcut ends the test here, naming the command expected, so later rows are
        // not tried.
        ASSERT_NE(command, nullptr) << k.command;
        EXPECT_STREQ(command, k.command);
    }
    // Not shortcuts: F5 with Alt, R alone, Left without Alt, the find bar's F3.
    EXPECT_EQ(mgx::shortcutCommand(wxACCEL_ALT, WXK_F5), nullptr);
    EXPECT_EQ(mgx::shortcutCommand(wxACCEL_NORMAL, 'R'), nullptr);
    EXPECT_EQ(mgx::shortcutCommand(wxACCEL_NORMAL, WXK_LEFT), nullptr);
    EXPECT_EQ(mgx::shortcutCommand(wxACCEL_NORMAL, WXK_F3), nullptr);

    // One id per command, and no key given twice.
    std::map<std::string, int> idOf;
    std::set<std::pair<int, int>> seen;
    for (const mgx::Shortcut& s : mgx::keyboardShortcuts()) {
        // When the command is already known, emplace changes nothing and returns the first entry.
        // RELOAD has both F5 and Ctrl+R: the second is compared with the id stored for the first.
        const auto [entry, added] = idOf.emplace(s.command, s.id);
        EXPECT_EQ(entry->second, s.id) << s.command;
        EXPECT_TRUE(seen.emplace(s.flags, s.keyCode).second) << s.command;
    }
    // The find keys go into the same set as the shortcuts, so a key used by both tables fails as
    // well as one repeated within either.
    for (const mgx::FindKey& k : mgx::findKeys()) {
        EXPECT_TRUE(seen.emplace(k.flags, k.keyCode).second);
        for (const auto& [name, id] : idOf)
            EXPECT_NE(id, k.id) << name;
    }
}

TEST(CommandTable, TabStepsGoRound)
{
    // The result is index + step, wrapped into 0 to count - 1. From 0 of 3, a step of -1 gives 2;
    // from 4 of 5, a step of 6 makes 10, which wraps to 0. With no tabs there is no valid index
    // and the answer is -1.
    const struct {
        int index, count, step, next;
    } cases[] = {{0, 3, 1, 1}, {2, 3, 1, 0}, {0, 3, -1, 2}, {1, 3, -1, 0}, {0, 1, 1, 0}, {0, 1, -1, 0},
                 {4, 5, 6, 0}, {0, 0, 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(mgx::wrappedIndex(c.index, c.count, c.step), c.next) << c.index << "/" << c.count << "+" << c.step;
}

TEST(CommandTable, AddressesBeforeNames)
{
    using mgx::CommandKind;
    EXPECT_EQ(mgx::commandKind(""), CommandKind::Nothing);
    // The first character decides before any name is looked up, so a command name behind a slash
    // is still a page address.
    EXPECT_EQ(mgx::commandKind("/ADD_TAB"), CommandKind::Page);
    EXPECT_EQ(mgx::commandKind("#PRINT"), CommandKind::Dialog);
    EXPECT_EQ(mgx::commandKind("PRINT"), CommandKind::Named);
    // The kind says nothing about whether the command exists: "print" counts as a name, though
    // namedCommand() finds only the exact "PRINT".
    EXPECT_EQ(mgx::commandKind("print"), CommandKind::Named);
}

} // namespace
