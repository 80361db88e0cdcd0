// Loading XML from outside: nesting deeper than maxXmlDepth is refused, and
// refusing it must not take the deep tree down recursively.
#include "xml_loading.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

namespace mgx {
namespace {

// levels nested elements, the deepest holding text.
std::string nested(int levels)
{
    std::string xml = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < levels; ++i)
        xml += "<a>";
    xml += "t";
    for (int i = 0; i < levels; ++i)
        xml += "</a>";
    return xml;
}

XmlLoad load(const std::string& xml, wxXmlDocument& doc)
{
    wxLogNull quiet;
    wxMemoryInputStream input(xml.data(), xml.size());
    return loadXml(input, doc);
}

wxString rootName(const wxXmlDocument& doc)
{
    return doc.GetRoot() ? doc.GetRoot()->GetName() : wxString();
}

TEST(XmlLoading, TakesDocumentsUpToTheDepthLimit)
{
    // The text of the deepest element is a node too.
    wxXmlDocument doc;
    ASSERT_EQ(load(nested(maxXmlDepth - 1), doc), XmlLoad::Loaded);
    EXPECT_EQ(rootName(doc), "a");

    // Wide is not deep: siblings and attributes do not count.
    std::string wide = "<r>";
    for (int i = 0; i < 5000; ++i)
        wide += "<b x='1'><c/></b>";
    ASSERT_EQ(load(wide + "</r>", doc), XmlLoad::Loaded);
    EXPECT_EQ(rootName(doc), "r");
}

TEST(XmlLoading, RefusedDocumentsLeaveThePreviousOne)
{
    const struct {
        const char* what;
        std::string xml;
        XmlLoad result;
    } cases[] = {
        {"one level too deep", nested(maxXmlDepth), XmlLoad::TooDeep},
        {"deep after a shallow branch", "<r><x><y/></x>" + nested(maxXmlDepth).substr(21) + "</r>", XmlLoad::TooDeep},
        // Deep enough to overflow the stack if the tree were freed recursively,
        // and still under the download limit.
        {"a million levels", nested(1000000), XmlLoad::TooDeep},
        {"not well-formed", "<r><x></r>", XmlLoad::Malformed},
        {"empty", "", XmlLoad::Malformed},
    };
    for (const auto& c : cases) {
        wxXmlDocument doc;
        ASSERT_EQ(load("<old/>", doc), XmlLoad::Loaded);
        EXPECT_EQ(load(c.xml, doc), c.result) << c.what;
        EXPECT_EQ(rootName(doc), "old") << c.what;
    }
}

} // namespace
} // namespace mgx
