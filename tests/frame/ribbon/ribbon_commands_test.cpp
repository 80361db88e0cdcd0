// A description's commands replacing the previous description's in commandMap.
#include "ribbon_commands.h"

#include <gtest/gtest.h>

#include <map>

using mgx::RibbonCommands;

namespace {

std::map<int, wxString> sorted(const RibbonCommands::Map& map)
{
    return {map.begin(), map.end()};
}

TEST(RibbonCommandsTest, OldEntriesLeaveOthersStay)
{
    RibbonCommands::Map map = {{2103, "PRINT"}, {20001, "/single"}};
    RibbonCommands commands;
    commands.replace(map, {{20002, "/a"}, {20004, "#b"}});
    EXPECT_EQ(sorted(map), (std::map<int, wxString>{{2103, "PRINT"}, {20001, "/single"}, {20002, "/a"}, {20004, "#b"}}));

    commands.replace(map, {{20005, "/c"}});
    EXPECT_EQ(sorted(map), (std::map<int, wxString>{{2103, "PRINT"}, {20001, "/single"}, {20005, "/c"}}));

    // A description without commands empties its part only.
    commands.replace(map, {});
    EXPECT_EQ(sorted(map), (std::map<int, wxString>{{2103, "PRINT"}, {20001, "/single"}}));
}

// After the counter wraps, the new description takes ids the old one holds:
// they keep the new commands, and leave with the new description.
TEST(RibbonCommandsTest, AnIdTakenAgainKeepsItsNewCommand)
{
    RibbonCommands::Map map;
    RibbonCommands commands;
    commands.replace(map, {{32765, "/old"}, {32766, "/old2"}, {20001, "/old3"}});
    commands.replace(map, {{20001, "/new"}, {32766, "/new2"}});
    EXPECT_EQ(sorted(map), (std::map<int, wxString>{{20001, "/new"}, {32766, "/new2"}}));
    commands.replace(map, {{20002, "/next"}});
    EXPECT_EQ(sorted(map), (std::map<int, wxString>{{20002, "/next"}}));
}

} // namespace
