// The file of the window's tabs: what is written reads back the same, and a
// damaged file reads as nothing, once, then is out of the way.
#include "tab_session_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace mgx {
namespace {

// Builds the sample session that the round-trip tests write and compare, and whose text the damage
// cases cut or extend. It has two tabs so that the selected tab and each tab's current page can be
// non-zero and differ from one another.
SavedTabs twoTabs()
{
    SavedTabs tabs;
    SavedTab first;
    // Indexes count from 0, so current = 1 is the second page here. The accented title is a wide
    // literal, so it does not depend on how narrow text is converted.
    first.pages = {{"http://127.0.0.1:800/", "Accueil"}, {"http://127.0.0.1:800/?p=f%C3%A9", L"Factures \u00e9t\u00e9"}};
    first.current = 1;
    SavedTab second;
    // Titles that could upset a line format: an empty one, which still needs its tab separator, a
    // right-to-left one and a lone "=".
    second.pages = {{"http://127.0.0.1:800/a", ""}, {"http://127.0.0.1:800/b", L"\u0641\u0648\u0627\u062a\u064a\u0631"},
                    {"http://127.0.0.1:800/c", "="}};
    second.current = 0;
    tabs.tabs = {first, second};
    tabs.selected = 1;
    return tabs;
}

TEST(TabSessionFile, WhatIsWrittenReadsBackTheSame)
{
    // The empty session must survive too: having no tabs is a valid state, not damage.
    for (const SavedTabs& tabs : {twoTabs(), SavedTabs{}}) {
        const std::optional<SavedTabs> read = parseTabSession(tabSessionText(tabs));
        ASSERT_TRUE(read) << tabSessionText(tabs);
        EXPECT_EQ(*read, tabs);
    }
    // The two header lines are 11 bytes each, line breaks included, hence 22. Pinning them keeps
    // files already written readable.
    EXPECT_EQ(tabSessionText(twoTabs()).substr(0, 22), "mgx-tabs 1\nselected 1\n");

    test::TempDir dir;
    const wxString path = dir / "tabs.txt";
    ASSERT_TRUE(writeTabSession(path, twoTabs()));
    struct stat info {};
    ASSERT_EQ(::stat(path.utf8_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone,
    // since the file lists visited addresses.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const TabSessionReading reading = readTabSession(path);
    EXPECT_EQ(reading.found, TabSessionReading::Found::Tabs);
    EXPECT_EQ(reading.tabs, twoTabs());
    EXPECT_TRUE(test::exists(path)); // read, not taken: this run rewrites it

    removeTabSession(path);
    // A file that is not there reads as Nothing, not as Damaged.
    EXPECT_EQ(readTabSession(path).found, TabSessionReading::Found::Nothing);
}

TEST(TabSessionFile, DamagedTextReadsAsNothing)
{
    const std::string good = tabSessionText(twoTabs());
    const struct {
        const char* name;
        // A std::string rather than a const char*, because the binary case holds zero bytes: built
        // with its length it keeps all 17, where a plain C string would end after 8.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 5)},
        {"no last line break", good.substr(0, good.size() - 1)},
        {"another header", "mgx-tabs 2\nselected 0\n"},
        {"no selection", "mgx-tabs 1\n"},
        {"selection past the tabs", "mgx-tabs 1\nselected 1\ntab 0\npage http://s/\tT\n"},
        {"selection without tabs", "mgx-tabs 1\nselected 1\n"},
        {"shown page past the pages", "mgx-tabs 1\nselected 0\ntab 1\npage http://s/\tT\n"},
        {"tab without pages", "mgx-tabs 1\nselected 0\ntab 0\n"},
        {"page before any tab", "mgx-tabs 1\nselected 0\npage http://s/\tT\ntab 0\n"},
        {"page without a title field", "mgx-tabs 1\nselected 0\ntab 0\npage http://s/\n"},
        {"page without an address", "mgx-tabs 1\nselected 0\ntab 0\npage \tT\n"},
        {"negative index", "mgx-tabs 1\nselected -1\n"},
        {"leading zero", "mgx-tabs 1\nselected 00\n"},
        {"huge index", "mgx-tabs 1\nselected 99999999999999999999\n"},
        {"unknown line", "mgx-tabs 1\nselected 0\nform field=secret\n"},
        {"invalid UTF-8", "mgx-tabs 1\nselected 0\ntab 0\npage http://s/\t\xc3\x28\n"},
        {"carriage return", "mgx-tabs 1\nselected 0\ntab 0\npage http://s/\tT\r\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17)},
        {"too large", good + std::string(maxTabSessionBytes, '\n')},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseTabSession(c.text)) << c.name;

    std::string tooMany = "mgx-tabs 1\nselected 0\n";
    // The <= makes one tab more than the limit, each well formed on its own.
    for (size_t i = 0; i <= maxTabSessionTabs; ++i)
        tooMany += "tab 0\npage http://s/\tT\n";
    EXPECT_FALSE(parseTabSession(tooMany));
}

TEST(TabSessionFile, ADamagedFileIsSetAsideOnce)
{
    test::TempDir dir;
    const wxString path = dir / "tabs.txt";
    test::writeFile(dir / "tabs.txt.damaged", "an older one");
    // The text stops right after the tab separator, without the final line break, so it counts as
    // cut short.
    test::writeFile(path, "mgx-tabs 1\nselected 0\ntab 0\npage http://s/\t");

    const TabSessionReading reading = readTabSession(path);
    EXPECT_EQ(reading.found, TabSessionReading::Found::Damaged);
    EXPECT_EQ(reading.setAsideAs, path + ".damaged");
    EXPECT_FALSE(test::exists(path));
    // The older set-aside file has been replaced: only the latest damaged text is kept.
    EXPECT_EQ(test::readFile(path + ".damaged"), "mgx-tabs 1\nselected 0\ntab 0\npage http://s/\t");
    // The next start finds nothing to say.
    EXPECT_EQ(readTabSession(path).found, TabSessionReading::Found::Nothing);

    // A folder in its place cannot be read either.
    ASSERT_EQ(::mkdir(path.utf8_str(), 0700), 0);
    EXPECT_EQ(readTabSession(path).found, TabSessionReading::Found::Damaged);
}

TEST(TabSessionFile, OneRunningCopyHoldsTheFileUntilItEnds)
{
    test::TempDir dir;
    const wxString path = dir / "tabs.txt";
    std::unique_ptr<TabSessionHold> first = TabSessionHold::take(path);
    ASSERT_TRUE(first);
    // Both holds are taken in one process, so the lock must also exclude a second take there;
    // POSIX fcntl record locks, owned by the process, would not.
    EXPECT_FALSE(TabSessionHold::take(path)); // a second copy
    first.reset();                            // the first one ends
    EXPECT_TRUE(TabSessionHold::take(path));
    // Null also comes back when the folder does not exist, so it does not prove that another copy
    // is running.
    EXPECT_FALSE(TabSessionHold::take(dir / "no/folder/tabs.txt"));
}

TEST(TabSessionFile, OneFileForEachInstallationBesideTheSettings)
{
    const wxString a = tabSessionPath("/home/u/.config/VANTRIC/MGX Demo.conf", "/opt/mgx");
    EXPECT_TRUE(a.StartsWith("/home/u/.config/VANTRIC/MGX Demo-tabs-")) << a;
    EXPECT_TRUE(a.EndsWith(".txt")) << a;
    // Between "-tabs-" and the 4 characters of ".txt" stand exactly 16 characters.
    EXPECT_EQ(a.length(), wxString("/home/u/.config/VANTRIC/MGX Demo-tabs-").length() + 16 + 4);
    // The same inputs must give the same name, or a later start would not find its tabs.
    EXPECT_EQ(a, tabSessionPath("/home/u/.config/VANTRIC/MGX Demo.conf", "/opt/mgx"));
    // Only the installation folder differs here, so the name has to depend on it.
    EXPECT_NE(a, tabSessionPath("/home/u/.config/VANTRIC/MGX Demo.conf", "/opt/mgx2"));
}

} // namespace
} // namespace mgx
