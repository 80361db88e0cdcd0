#pragma once
// The commands an interface description entered in commandMap. A new
// description replaces them: the old entries leave before the new ones go in,
// so that an id the new description takes again (the counter wraps) keeps its
// new command. Entries of other origins (shortcuts, single buttons) stay.

#include <wx/string.h>

#include <unordered_map>
#include <utility>
#include <vector>

namespace mgx {

class RibbonCommands {
public:
    using Map = std::unordered_map<int, wxString>;

    void replace(Map& map, const std::vector<std::pair<int, wxString>>& commands);

private:
    std::vector<int> ids_; // entered by the current description
};

} // namespace mgx
