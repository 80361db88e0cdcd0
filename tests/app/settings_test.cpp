// The settings store, in a private XDG config folder.
#include "globals.h"
#include "settings.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using mgx::test::TempDir;
using mgx::test::writeFile;

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        wxSetEnv("XDG_CONFIG_HOME", home.path());
        mgx::appCompany = "ACME";
        mgx::appName = "Gestion";
        mgx::siteUrl = "http://example.org";
        mgx::openSettings();
    }
    void TearDown() override { delete wxConfigBase::Set(nullptr); }
    wxString file() const { return home / "ACME/Gestion.conf"; }
    TempDir home;
};

TEST_F(SettingsTest, StoreLivesUnderXdgConfigHome)
{
    EXPECT_EQ(mgx::settingsFilePath("ACME", "Gestion"), file());
    mgx::writeSetting("server", "srv:81");
    EXPECT_NE(mgx::test::readFile(file()).find("server=srv:81"), std::string::npos);
}

TEST_F(SettingsTest, AbsentKeysKeepTheCallersValue)
{
    wxString text = "kept";
    long number = 42;
    EXPECT_FALSE(mgx::readSetting("server", text));
    EXPECT_FALSE(mgx::readSetting("phpServerId", number));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 42);
}

TEST_F(SettingsTest, ServerAddressChoice)
{
    struct Case {
        const char* what;
        bool stored;
        const char* value;
        bool online;
        const char* expected;
    } cases[] = {
        {"absent, server installation", false, "", false, "localhost"},
        {"absent, client installation", false, "", true, "http://example.org"},
        {"stored empty stays empty", true, "", true, ""},
        {"stored value used unchanged", true, "  10.0.0.5:81 ", false, "  10.0.0.5:81 "},
    };
    for (const Case& c : cases) {
        mgx::deleteSetting("server");
        if (c.stored)
            mgx::writeSetting("server", wxString(c.value));
        mgx::onlineMode = c.online;
        mgx::serverAddress = "previous";
        mgx::chooseServerAddress();
        EXPECT_EQ(mgx::serverAddress, c.expected) << c.what;
    }
}

TEST_F(SettingsTest, ValuesSurviveReopening)
{
    mgx::writeSetting("phpServerId", 4711L);
    mgx::writeSetting("locale", "ar_AR");
    mgx::openSettings();
    long id = 0;
    ASSERT_TRUE(mgx::readSetting("phpServerId", id));
    EXPECT_EQ(id, 4711);
    EXPECT_EQ(mgx::storedLanguage("ACME", "Gestion"), "ar_AR");
    mgx::deleteSetting("phpServerId");
    mgx::openSettings();
    EXPECT_FALSE(mgx::readSetting("phpServerId", id));
}

TEST_F(SettingsTest, StoredLanguageFallsBackToFrench)
{
    EXPECT_EQ(mgx::storedLanguage("ACME", "NoSuchApp"), "fr_FR");
    mgx::writeSetting("locale", "xx_YY");
    EXPECT_EQ(mgx::storedLanguage("ACME", "Gestion"), "fr_FR");
    mgx::writeSetting("locale", "en_US");
    EXPECT_EQ(mgx::storedLanguage("ACME", "Gestion"), "en_US");
}

TEST_F(SettingsTest, GarbageFileIsReadWithoutHarm)
{
    writeFile(file(), "\x01\x02garbage\n[unclosed\n==\nserver=kept\n\xff\xfe\n");
    mgx::openSettings();
    wxString server;
    EXPECT_TRUE(mgx::readSetting("server", server));
    mgx::writeSetting("locale", "en_US");
    EXPECT_EQ(mgx::storedLanguage("ACME", "Gestion"), "en_US");
}

int assertions = 0;
void countAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++assertions; }

// Lines on which the toolkit's parser would assert (a blocking dialog in the
// program) are left out as the parser would read them; the rest is kept.
TEST_F(SettingsTest, LinesTheParserAssertsOnAreLeftOut)
{
    writeFile(file(), "server=kept\n"
                      "[a]\nx=1\n"
                      "[b]\ny=2\n"
                      "[A]\nx=from repeated A\nz=3\n" // the same group: case does not count
                      "[b/../a]\nx=from b/../a\n"      // the same group again
                      "[c]\nw=after\n"
                      "\\ =escaped blank key\n"
                      "\xe3\x80\x80=ideographic space key\n"
                      "v=1\r=key after a lone CR\n"
                      "beyond=\xf4\x90\x80\x80\n"
                      "last=kept\n");
    assertions = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(countAssertion);
    mgx::openSettings();
    wxSetAssertHandler(previous);
    EXPECT_EQ(assertions, 0);

    struct Case {
        const char* key;
        const char* value; // nullptr: absent
    } cases[] = {
        {"server", "kept"}, {"a/x", "1"}, {"b/y", "2"}, {"a/z", nullptr}, {"b/z", nullptr},
        {"c/w", "after"},   {"c/v", "1"}, {"c/beyond", nullptr},        {"c/last", "kept"},
    };
    for (const Case& c : cases) {
        wxString value;
        EXPECT_EQ(mgx::readSetting(c.key, value), c.value != nullptr) << c.key;
        EXPECT_EQ(value, wxString(c.value ? c.value : "")) << c.key;
    }
}

// A line that is not UTF-8 is left out alone. The toolkit decodes over-long
// forms (E0 80 80 is U+0000) and a U+0000 ended what its parser read: every
// line after it was gone, and gone from the file at the next write of any key.
TEST_F(SettingsTest, DamagedLineLosesOnlyItself)
{
    struct Case {
        const char* what;
        std::string line;
        const char* server; // what "server" reads; nullptr: absent
    } cases[] = {
        {"backslash before over-long U+0000", "server=8\\\xe0\x80\x80", nullptr},
        {"over-long U+0000 in a value", "server=a\xe0\x80\x80" "b", nullptr},
        {"four-byte over-long U+0000", "server=a\xf0\x80\x80\x80", nullptr},
        {"over-long \"/\" in a key", "ser\xe0\x80\xafver=x", nullptr},
        {"surrogate", "server=\xed\xa0\x80", nullptr},
        {"NUL byte ends its line", std::string("server=a\0b", 10), "a"},
        {"valid UTF-8 at the edges of each length", "server=\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"
                                                    "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf caf\xc3\xa9",
         "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        writeFile(file(), "phpServerId=41234\n" + c.line + "\nlocale=en_US\n[later]\nkey=kept\n");
        mgx::openSettings();
        mgx::writeSetting("mysqlServerId", 41230L); // a write that touches none of them
        mgx::openSettings();
        wxString value;
        EXPECT_TRUE(mgx::readSetting("locale", value) && value == "en_US") << c.what;
        EXPECT_TRUE(mgx::readSetting("later/key", value) && value == "kept") << c.what;
        long id = 0;
        EXPECT_TRUE(mgx::readSetting("phpServerId", id) && id == 41234) << c.what;
        value.clear();
        EXPECT_EQ(mgx::readSetting("server", value), c.server != nullptr) << c.what;
        EXPECT_EQ(value, c.server ? wxString::FromUTF8(c.server) : wxString()) << c.what;
    }
}

// A file edited by hand may give a key twice; the last line gives the value.
// Deleting or changing the key must not bring an earlier line's value back,
// and a change of another key must not change which line it reads.
TEST_F(SettingsTest, AKeyGivenTwiceStaysAsTheUserLeftIt)
{
    struct Case {
        const char* what;
        const char* file;
        const char* key;    // the key given twice
        const char* change; // "-key" deletes, "+key=value" writes
        const char* after;  // what key reads after reopening; nullptr: absent
    } cases[] = {
        {"deleted", "locale=a\nlocale=b\n", "locale", "-locale", nullptr},
        {"deleted in a group", "[g]\nlocale=a\nx=1\nlocale=b\n", "g/locale", "-g/locale", nullptr},
        {"changed", "locale=a\nlocale=b\nlocale=c\n", "locale", "+locale=en_US", "en_US"},
        {"untouched", "locale=a\nlocale=b\n", "locale", "+server=http://other", "b"},
        {"the first marked immutable keeps its value", "!locale=a\nlocale=b\nx=1\n", "locale",
         "+server=http://other", "a"},
        // The parser reads "\\!" as the mark too. Which of two marked lines
        // it read depended on the keys beside them: deleting "locale" made
        // "server" read the first line instead of the second.
        {"the first with an escaped mark keeps its value", "\\!server=a\n!server=\nlocale=en_US\n", "server",
         "-locale", "a"},
    };
    for (const Case& c : cases) {
        writeFile(file(), c.file);
        mgx::openSettings();
        wxString before;
        const bool present = mgx::readSetting(c.key, before);
        const wxString change(c.change);
        if (change.StartsWith("-"))
            mgx::deleteSetting(change.Mid(1));
        else
            mgx::writeSetting(change.Mid(1).BeforeFirst('='), change.AfterFirst('='));
        mgx::openSettings();
        wxString value;
        EXPECT_EQ(mgx::readSetting(c.key, value), c.after != nullptr) << c.what;
        EXPECT_EQ(value, wxString(c.after ? c.after : "")) << c.what;
        if (change.Mid(1).BeforeFirst('=') != c.key) {
            // Only the other key changed: the key read the same before.
            EXPECT_TRUE(present) << c.what;
            EXPECT_EQ(before, value) << c.what;
        }
    }
}

// Nothing in a stored value is expanded on reading.
TEST_F(SettingsTest, ValuesReadBackAsWritten)
{
    for (const char* typed : {"http://$HOME/x", "${HOME}", "a\\$b", "c:\\mgx", "  quoted \"  "}) {
        mgx::writeSetting("server", wxString(typed));
        mgx::openSettings();
        wxString value;
        ASSERT_TRUE(mgx::readSetting("server", value));
        EXPECT_EQ(value, typed);
    }
}

// The store writes a new file and renames it over the old one, so a crash
// while writing leaves the previous file whole.
TEST_F(SettingsTest, WritesReplaceTheFileAtomically)
{
    mgx::writeSetting("server", "first");
    struct stat before {};
    ASSERT_EQ(stat(file().utf8_str(), &before), 0);
    mgx::writeSetting("server", "second");
    struct stat after {};
    ASSERT_EQ(stat(file().utf8_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was rewritten in place";
    EXPECT_EQ(after.st_mode & 0077, 0u) << "settings readable by others";
}

// A writer killed at any moment leaves either the old or the new values.
TEST_F(SettingsTest, KilledWriterLeavesAReadableFile)
{
    mgx::writeSetting("server", "old");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = fork();
        if (child == 0) {
            for (long i = 0;; ++i)
                mgx::writeSetting("server", wxString::Format("new%ld", i % 2));
        }
        usleep(1000 * (attempt + 1));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        mgx::openSettings();
        wxString server;
        ASSERT_TRUE(mgx::readSetting("server", server)) << "attempt " << attempt;
        EXPECT_TRUE(server == "old" || server == "new0" || server == "new1") << server;
    }
}

} // namespace

namespace {

// Two copies of the program write different keys at once, each many times:
// every key ends with its last value, none is lost to the other's write.
TEST_F(SettingsTest, TwoProcessesWritingAtOnceKeepEachOthersValues)
{
    constexpr int writes = 1000;
    mgx::writeSetting("server", "kept:81"); // written before both: survives both
    const char* keys[] = {"phpServerId", "mysqlServerId"};
    std::vector<pid_t> writers;
    for (const char* key : keys) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            delete wxConfigBase::Set(nullptr);
            mgx::openSettings();
            for (long i = 1; i <= writes; ++i)
                mgx::writeSetting(key, i);
            _exit(0);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Read back by this copy, which opened the store before they wrote.
    for (const char* key : keys) {
        long value = 0;
        EXPECT_TRUE(mgx::readSetting(key, value)) << key;
        EXPECT_EQ(value, writes) << key;
    }
    wxString server;
    EXPECT_TRUE(mgx::readSetting("server", server));
    EXPECT_EQ(server, "kept:81");
    // And a write of this copy keeps theirs too.
    mgx::writeSetting("locale", "en_US");
    const std::string text = mgx::test::readFile(file());
    for (const std::string line : {"phpServerId=1000", "mysqlServerId=1000", "server=kept:81", "locale=en_US"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from:\n" << text;
}

} // namespace
