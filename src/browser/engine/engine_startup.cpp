#include "engine_startup.h"

#include "engine.h"
#include "engine_settings.h"
#include "globals.h"
#include "private_folder.h"
#include "simple_app.h"

#include <cstdio>
#include <memory>

namespace mgx {

bool startEngine()
{
    const engine::Settings settings = engineSettings();
    // Set before the attempt: a failed start is not tried again.
    engineStarted = true;
    // Made before the engine makes it with modes of its own: what pages
    // stored is for the user's eyes only.
    makePrivateFolder(settings.cachePath);
    if (!engine::initialize(settings, std::make_shared<SimpleApp>()))
        return false;
    const engine::SandboxStatus sandbox = engine::sandboxStatus();
    if (!sandbox.on)
        std::fprintf(stderr, "mgx: pages run without a sandbox: %s\n", sandbox.reason.c_str());
    // Not on the way to the first page, nor in its memory: the dictionary
    // is read once a field is typed in.
    engine::setSpellCheckingLanguagesWhenNeeded(spellingLanguages(currentLanguage));
    engine::rememberPrintsIn(printSettingsPath(appCompany, appName));
    return true;
}

void warmUpEngine()
{
    engine::warmUp();
}

void shutdownEngine()
{
    engine::shutdown();
}

} // namespace mgx
