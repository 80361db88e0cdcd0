#include "xml_loading.h"

#include <vector>

namespace mgx {

namespace {

// Whether some element lies deeper than `limit` under (and counting) root;
// walked without recursion.
bool deeperThan(const wxXmlNode* root, int limit)
{
    int depth = 1;
    const wxXmlNode* node = root;
    while (node) {
        if (const wxXmlNode* child = node->GetChildren()) {
            if (++depth > limit)
                return true;
            node = child;
            continue;
        }
        while (node != root && !node->GetNext()) {
            node = node->GetParent();
            --depth;
        }
        node = node == root ? nullptr : node->GetNext();
    }
    return false;
}

// Deletes a tree one node at a time: every node is childless when deleted,
// so the toolkit's recursive destructor never goes deeper than one level.
void deleteFlat(wxXmlNode* top)
{
    std::vector<wxXmlNode*> pending{top};
    while (!pending.empty()) {
        wxXmlNode* node = pending.back();
        pending.pop_back();
        while (wxXmlNode* child = node->GetChildren()) {
            node->RemoveChild(child);
            pending.push_back(child);
        }
        delete node;
    }
}

} // namespace

XmlLoad loadXml(wxInputStream& input, wxXmlDocument& doc)
{
    wxXmlDocument parsed;
    if (!parsed.Load(input, "UTF-8"))
        return XmlLoad::Malformed;
    if (parsed.GetRoot() && deeperThan(parsed.GetRoot(), maxXmlDepth)) {
        deleteFlat(parsed.DetachDocumentNode());
        return XmlLoad::TooDeep;
    }
    // The tree is handed over, not copied: the toolkit's copy takes minutes
    // on a large document.
    doc.SetDocumentNode(parsed.DetachDocumentNode());
    doc.SetVersion(parsed.GetVersion());
    doc.SetFileEncoding(parsed.GetFileEncoding());
    return XmlLoad::Loaded;
}

} // namespace mgx
