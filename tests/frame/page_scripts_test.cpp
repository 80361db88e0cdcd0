// The scripts that carry page and dialog addresses into the web application.
#include "command_table.h"
#include "page_scripts.h"

#include <gtest/gtest.h>

namespace {

// pageScript puts the address in double quotes and dialogScript in single ones, and each escapes
// only the quote it uses itself: /a"b gains a backslash in the page script and stays plain in the
// dialog script, #it's the other way round. Backslash, newline, carriage return and < are escaped
// in both, since a raw one could end the string or the enclosing script element early.
TEST(PageScripts, AddressesStayOneIntactString)
{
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
    // The three bytes are U+2028, a line separator that older JavaScript engines take as the end
    // of a line inside a string. It is escaped while the Arabic letters pass unchanged.
    const wxString arabic = wxString::FromUTF8("/عملاء?q=\xe2\x80\xa8");
    EXPECT_EQ(mgx::pageScript(arabic), wxString::FromUTF8("getPage(\"/عملاء?q=\\u2028\");"));
}

TEST(CommandTable, ShortcutsInOrder)
{
    const auto& shortcuts = mgx::keyboardShortcuts();
    // Stops the test on another count, because the loop below indexes ids and names, ten entries
    // each, by the table's size.
    ASSERT_EQ(shortcuts.size(), 10u);
    const int ids[] = {2103, 2101, 2100, 2102, 5009, 2105, 2106, 2104, 2107, 2108};
    const char* names[] = {"PRINT", "COPY", "CUT", "PASTE", "HELP", "CLOSE_CURRENT_TAB",
                           "CLOSE_ALL_TABS", "ADD_TAB", "SETUP", "CLEAN_CACHE"};
    for (size_t i = 0; i < shortcuts.size(); ++i) {
        EXPECT_EQ(shortcuts[i].id, ids[i]);
        EXPECT_STREQ(shortcuts[i].command, names[i]);
    }
}

TEST(CommandTable, AddressesBeforeNames)
{
    using mgx::CommandKind;
    EXPECT_EQ(mgx::commandKind(""), CommandKind::Nothing);
    EXPECT_EQ(mgx::commandKind("/ADD_TAB"), CommandKind::Page);
    EXPECT_EQ(mgx::commandKind("#PRINT"), CommandKind::Dialog);
    // Named does not promise a known command: print is Named too, though the shortcut table spells
    // it PRINT.
    EXPECT_EQ(mgx::commandKind("PRINT"), CommandKind::Named);
    EXPECT_EQ(mgx::commandKind("print"), CommandKind::Named);
}

} // namespace
