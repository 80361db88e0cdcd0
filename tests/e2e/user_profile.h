#pragma once
// A private user for the shell: its settings folder (XDG_CONFIG_HOME), its
// runtime folder (XDG_RUNTIME_DIR) and cache folder. The settings file is
// <config>/<company>/<name>.conf, company and name from the app.xml.

#include "child_process.h"

#include <optional>
#include <string>

namespace mgx::e2e {

class DemoInstall;

class UserProfile {
public:
    explicit UserProfile(std::string folder); // creates the folders

    Environment environment() const;
    const std::string& runtimeFolder() const { return runtime_; } // XDG_RUNTIME_DIR
    std::string settingsPath(const DemoInstall& install) const;
    // A top-level key of the settings file ("key=value" before any [group]).
    std::optional<std::string> setting(const DemoInstall& install, const std::string& key) const;
    std::string settingsText(const DemoInstall& install) const;
    void writeSettings(const DemoInstall& install, const std::string& text) const;

private:
    std::string folder_;
    std::string runtime_;
};

} // namespace mgx::e2e
