#include "user_profile.h"

#include "demo_install.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace mgx::e2e {

UserProfile::UserProfile(std::string folder) : folder_(std::move(folder))
{
    ::mkdir(folder_.c_str(), 0700);
    for (const char* sub : {"/config", "/cache"})
        ::mkdir((folder_ + sub).c_str(), 0700);
    // The engine's sandbox makes its sockets in the runtime folder, and a
    // socket's path holds 107 bytes at most: the folder goes beside the
    // profile, under a short name, not under a folder named after the test.
    std::string runtime = folder_.substr(0, folder_.rfind('/')) + "/run-XXXXXX";
    if (!::mkdtemp(runtime.data()))
        throw std::runtime_error("no runtime folder beside " + folder_);
    runtime_ = runtime;
}

Environment UserProfile::environment() const
{
    return {{"XDG_CONFIG_HOME", folder_ + "/config"},
            {"XDG_RUNTIME_DIR", runtime_},
            {"XDG_CACHE_HOME", folder_ + "/cache"}};
}

std::string UserProfile::settingsPath(const DemoInstall& install) const
{
    return folder_ + "/config/" + install.company() + "/" + install.name() + ".conf";
}

std::string UserProfile::settingsText(const DemoInstall& install) const
{
    std::ifstream in(settingsPath(install), std::ios::binary);
    // A file that cannot be opened gives an empty string, so setting() then finds no key.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> UserProfile::setting(const DemoInstall& install, const std::string& key) const
{
    std::istringstream in(settingsText(install));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[')
            break;
        // The "=" keeps key "tab" from matching "table=1"; for "tab=2" the value starts at index
        // 4.
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

void UserProfile::writeSettings(const DemoInstall& install, const std::string& text) const
{
    ::mkdir((folder_ + "/config/" + install.company()).c_str(), 0700);
    // The temporary stream closes at the end of this statement, so the text is flushed before
    // returning.
    std::ofstream(settingsPath(install), std::ios::binary | std::ios::trunc) << text;
}

} // namespace mgx::e2e
