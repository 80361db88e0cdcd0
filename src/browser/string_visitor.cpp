/*
 * The weak reference turns null with the view, so late text is dropped.
 */
#include "string_visitor.h"

namespace mgx {

void wxStringVisitor::Visit(const wxString& string)
{
    if (!m_view)
        return;
    if (m_type == PAGE_SOURCE)
        m_view->setPageSource(string);
    else
        m_view->setPageText(string);
}

} // namespace mgx
