// The file of the window's tabs, read from any bytes: a text read as tabs
// holds only what the window can open (a shown page within each tab's pages,
// a selected tab within the tabs, addresses and titles that are one line of
// text) and is written back as the same text; the file read from disk gives
// the same, and a damaged one is set aside.
#include "fuzz_support.h"

#include "tab_session_file.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using mgx::fuzz::check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<mgx::SavedTabs> tabs = mgx::parseTabSession(text);
    if (tabs) {
        check(tabs->tabs.empty() ? tabs->selected == 0
                                 : tabs->selected >= 0 && tabs->selected < static_cast<int>(tabs->tabs.size()),
              "the selected tab is one of the tabs");
        for (const mgx::SavedTab& tab : tabs->tabs) {
            check(!tab.pages.empty(), "a tab has a page");
            check(tab.current >= 0 && tab.current < static_cast<int>(tab.pages.size()), "the shown page is one of its pages");
            for (const mgx::SavedPage& page : tab.pages) {
                check(!page.address.empty(), "a page has an address");
                for (wxUniChar c : page.address + page.title)
                    check(c.GetValue() >= 0x20 && c.GetValue() != 0x7f, "no control character");
            }
        }
        check(mgx::tabSessionText(*tabs) == text, "written back as the same text");
    }

    const wxString path = mgx::fuzz::writeScratch("tabs.txt", data, size);
    const mgx::TabSessionReading reading = mgx::readTabSession(path);
    check((reading.found == mgx::TabSessionReading::Found::Tabs) == tabs.has_value(), "the file reads as the text");
    if (tabs)
        check(reading.tabs == *tabs, "the same tabs from the file");
    else
        check(reading.setAsideAs == path + ".damaged", "a damaged file is set aside");
    return 0;
}
