#pragma once
// The engine application object: told when the engine is ready.

#include "engine.h"

namespace mgx {

class SimpleApp : public engine::App {
public:
    // Checks that the engine came up on its UI thread; anything else is a
    // fault the program cannot go on with.
    void OnContextInitialized() override;
};

} // namespace mgx
