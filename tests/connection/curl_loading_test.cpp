// libcurl loads on a thread of its own; a run that ends while it loads (a
// missing descriptor ends one at once) must still end cleanly: the exit
// handlers tear down the TLS library that the load may be initialising.
#include "curl_library.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(CurlLoading, ARunEndingWhileItLoadsExitsCleanly)
{
    // Each child starts the load and exits a little later, as such a run
    // does: from at once to past the load, so that some exits fall inside
    // the library's initialisation.
    for (int i = 0; i < 40; ++i) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            mgx::loadCurlInBackground();
            usleep(static_cast<useconds_t>(i) * 2000);
            mgx::finishLoadingCurl();
            std::exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
            << "run " << i << ": " << (WIFSIGNALED(status) ? "signal " : "status ")
            << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
}

} // namespace
