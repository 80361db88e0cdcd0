/*
 * Aborts the program when the engine reports ready on another thread than its own.
 */
#include "simple_app.h"

#include <cstdio>
#include <cstdlib>

namespace mgx {

void SimpleApp::OnContextInitialized()
{
    if (!engine::currentlyOnUiThread()) {
        std::fputs("Check failed: CefCurrentlyOn(TID_UI). \n", stderr);
        std::abort();
    }
}

} // namespace mgx
