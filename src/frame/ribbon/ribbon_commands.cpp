/*
 * Swaps one description's commands for the next's in a shared map, by the ids it entered last
 * time.
 */
#include "ribbon_commands.h"

namespace mgx {

void RibbonCommands::replace(Map& map, const std::vector<std::pair<int, wxString>>& commands)
{
    for (int id : ids_)
        map.erase(id);
    ids_.clear();
    ids_.reserve(commands.size());
    for (const auto& [id, command] : commands) {
        map[id] = command;
        ids_.push_back(id);
    }
}

} // namespace mgx
