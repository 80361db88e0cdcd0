#include "saved_tab.h"

#include <algorithm>

namespace mgx {

wxString withoutCredentials(const wxString& address)
{
    const size_t scheme = address.find("://");
    if (scheme == wxString::npos)
        return address;
    const size_t hostStart = scheme + 3;
    size_t hostEnd = address.find_first_of("/?#", hostStart);
    if (hostEnd == wxString::npos)
        hostEnd = address.length();
    const size_t at = address.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
    if (at == wxString::npos || at < hostStart)
        return address;
    return address.substr(0, hostStart) + address.substr(at + 1);
}

namespace {

wxString oneLine(const wxString& text)
{
    wxString line = text;
    for (wxString::iterator it = line.begin(); it != line.end(); ++it)
        if (*it == '\t' || *it == '\n' || *it == '\r')
            *it = ' ';
    return line;
}

bool hasControlCharacter(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7f)
            return true;
    return false;
}

} // namespace

std::optional<SavedTab> savedTabOf(const std::vector<SavedPage>& pages, int current)
{
    if (pages.empty())
        return std::nullopt;
    const int count = static_cast<int>(pages.size());
    current = std::clamp(current, 0, count - 1);
    // A window of maxSavedPages around the shown page, as far back as it goes.
    const int limit = static_cast<int>(maxSavedPages);
    const int last = std::min(count, std::max(0, current - limit / 2) + limit);
    const int first = std::max(0, last - limit);

    SavedTab window;
    window.current = current - first;
    for (int i = first; i < last; ++i) {
        const SavedPage& page = pages[static_cast<size_t>(i)];
        window.pages.push_back({withoutCredentials(page.address), oneLine(page.title)});
    }
    // No address of a page holds a control character; such a text could
    // only break the lines of the file.
    return showablePart(window, [](const wxString& address) {
        return !address.empty() && !hasControlCharacter(address);
    });
}

std::optional<SavedTab> showablePart(const SavedTab& tab, const std::function<bool(const wxString&)>& mayShow)
{
    SavedTab kept;
    int current = -1;
    for (size_t i = 0; i < tab.pages.size(); ++i) {
        if (!mayShow(tab.pages[i].address))
            continue;
        if (static_cast<int>(i) <= tab.current || current < 0)
            current = static_cast<int>(kept.pages.size());
        kept.pages.push_back(tab.pages[i]);
    }
    if (kept.pages.empty())
        return std::nullopt;
    kept.current = current;
    return kept;
}

} // namespace mgx
