#include "engine_startup.h"

#include "engine.h"
#include "engine_settings.h"
#include "globals.h"
#include "simple_app.h"

#include <memory>

namespace mgx {

bool startEngine()
{
    const engine::Settings settings = engineSettings();
    // Set before the attempt: a failed start is not tried again.
    engineStarted = true;
    return engine::initialize(settings, std::make_shared<SimpleApp>());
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
