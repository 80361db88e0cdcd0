// Parsing description texts and reading downloaded files.
#include "interface_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mgx;
using mgx::test::CapturedLog;
using mgx::test::TempDir;
using mgx::test::writeFile;

namespace {

TEST(InterfaceText, ParsesOnlyTextsWithARoot)
{
    CapturedLog log;
    struct Case {
        wxString text;
        bool ok;
    };
    const Case cases[] = {
        {"<r/>", true},
        {"<?xml version='1.0' encoding='UTF-8'?>\n<r><main/></r>", true},
        {"", false},
        {"   ", false},
        {"<r>", false},
        {"<r></s>", false},
        {"not xml at all", false},
        {"<?xml version='1.0'?>", false},
    };
    for (const Case& c : cases) {
        wxXmlDocument doc;
        EXPECT_EQ(parseInterfaceText(c.text, doc), c.ok) << c.text;
    }
    // The parser's own complaints stay out of the user's way.
    EXPECT_TRUE(log.entries().empty());
}

int assertions = 0;
void countAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++assertions; }

// The toolkit decodes F4 90 80 80 as "U+110000" and asserts when it encodes
// that again: such a text is no document, and says so without an assertion.
TEST(InterfaceText, TextBeyondUnicodeIsNoDocument)
{
    TempDir dir;
    writeFile(dir / "menu.xml", "<r a='\xf4\x90\x80\x80'/>");
    assertions = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(countAssertion);
    wxXmlDocument doc;
    EXPECT_FALSE(parseInterfaceText(readDownloadedText(dir / "menu.xml"), doc));
    wxSetAssertHandler(previous);
    EXPECT_EQ(assertions, 0);
}

TEST(InterfaceText, KeepsNonAsciiText)
{
    wxXmlDocument doc;
    ASSERT_TRUE(parseInterfaceText(L"<r label='Tr\u00e9sorerie \u0627\u0644'/>", doc));
    EXPECT_EQ(doc.GetRoot()->GetAttribute("label"), L"Tr\u00e9sorerie \u0627\u0644");
}

TEST(InterfaceText, ReadsFilesInTheirEncoding)
{
    TempDir dir;
    struct Case {
        std::string bytes;
        wxString text;
    };
    const Case cases[] = {
        {"<r a='\xc3\xa9'/>", L"<r a='\u00e9'/>"},                   // UTF-8
        {"\xef\xbb\xbf<r a='\xc3\xa9'/>", L"<r a='\u00e9'/>"},       // UTF-8 with its mark, mark dropped
        {"<r a='\xe9'/>", L"<r a='\u00e9'/>"},                       // not UTF-8: Latin-1
        {std::string("\xff\xfe<\0r\0/\0>\0\xe9\0", 12), L"<r/>\u00e9"}, // UTF-16 little end, by its mark
        {std::string("\xfe\xff\0<\0r\0/\0>", 10), L"<r/>"},                // UTF-16 big end
        // Left to the toolkit's decoder (no expected text): a UTF-8 mark on
        // Latin-1, a value beyond Unicode.
        {"\xef\xbb\xbf<r a='\xe9'/>", wxString()},
        {"<r a='\xf4\x90\x80\x80'/>", wxString()},
        {"", ""},
    };
    for (const Case& c : cases) {
        const wxString path = dir / "menu.xml";
        writeFile(path, c.bytes);
        const wxString text = readDownloadedText(path);
        if (!c.text.empty() || c.bytes.empty()) {
            EXPECT_EQ(text, c.text);
        }
        // Read in two steps, as the description reader does: the same text.
        EXPECT_EQ(decodeDownloadedText(readDownloadedBytes(path)), text);
    }

    CapturedLog log;
    EXPECT_EQ(readDownloadedText(dir / "absent.xml"), "");
    EXPECT_EQ(readDownloadedBytes(dir / "absent.xml"), "");
}

// Texts the parser reads without the toolkit's shared converters are those
// in an encoding it knows itself.
TEST(InterfaceText, EncodingsThatNeedTheToolkitsConverters)
{
    struct Case {
        const char* text;
        bool needs;
    };
    const Case cases[] = {
        {"<r/>", false},
        {"<?xml version='1.0'?><r/>", false},
        {"<?xml version='1.0' encoding='UTF-8'?><r/>", false},
        {"<?xml version=\"1.0\" encoding = \"utf-8\" ?><r/>", false},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><r/>", false},
        {"<?xml version='1.0' encoding='us-ascii'?><r/>", false},
        {"<?xml version='1.0' encoding='windows-1252'?><r/>", true},
        {"<?xml version='1.0' encoding='KOI8-R'?><r/>", true},
        {"<?xml version='1.0' encoding=UTF-8?><r/>", true}, // unquoted: cannot tell
        {"<?xml version='1.0' encoding='UTF-8", true},
        {"<r encoding='windows-1252'/>", false}, // no declaration
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsEncodingConverter(c.text), c.needs) << c.text;
}

TEST(InterfaceText, ParsingStopsWhenAsked)
{
    CapturedLog log;
    wxString text = "<r>";
    for (int i = 0; i < 10000; ++i)
        text += "<a b='c'/>";
    text += "</r>";
    std::atomic<bool> stop{false};
    wxXmlDocument doc;
    EXPECT_TRUE(parseInterfaceText(text, doc, stop));
    stop = true;
    wxXmlDocument stopped;
    EXPECT_FALSE(parseInterfaceText(text, stopped, stop));
    EXPECT_EQ(stopped.GetRoot(), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST(InterfaceText, MenuDownloadsByTheEndOfTheirPath)
{
    struct Case {
        const char* path;
        bool menu;
    };
    const Case cases[] = {
        {"/opt/mgx/instances/menu.xml", true}, {"menu.xml", true},
        {"/x/othermenu.xml", true},            {"/x/MENU.XML", false},
        {"/x/menu.xml.part", false},           {"/x/menu.xmlx", false},
        {"/x/report.xml", false},              {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMenuDownload(c.path), c.menu) << c.path;
}

} // namespace
