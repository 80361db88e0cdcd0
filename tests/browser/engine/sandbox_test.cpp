// Pages run in WebKit's sandbox: every web process in namespaces of its own
// (process ids, network, host name, files), under a system-call filter, and
// the installation's folders (downloads, cache) out of its sight.

#include "browser_environment.h"
#include "engine.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>
#include <unistd.h>

namespace mgx::test {
namespace {

std::string link(const std::string& path)
{
    char target[256] = {};
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

std::string statusField(int pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) {
            const size_t value = line.find_first_not_of(" \t", field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return std::string();
}

class Sandbox : public WebViewTest {};

TEST_F(Sandbox, EveryWebProcessRunsInNamespacesOfItsOwn)
{
    const engine::SandboxStatus status = engine::sandboxStatus();
    ASSERT_TRUE(status.on) << status.reason;
    ASSERT_TRUE(load("/a.html"));
    const std::set<int> processes = webProcesses();
    ASSERT_FALSE(processes.empty());

    const std::string self = "/proc/" + std::to_string(::getpid());
    // What the server handed over, and the installation's other files.
    const wxString install = BrowserEnvironment::get().installFolder();
    if (wxFileExists(install + "/instances")) // left by a download test
        wxRemoveFile(install + "/instances");
    writeFile(install + "/instances/handed-over.xml", "<x/>");
    writeFile(install + "/app.xml", "<app/>");
    for (int pid : processes) {
        const std::string proc = "/proc/" + std::to_string(pid);
        for (const char* ns : {"pid", "net", "mnt", "uts"}) {
            const std::string mine = link(self + "/ns/" + ns);
            ASSERT_FALSE(mine.empty()) << ns;
            EXPECT_NE(link(proc + "/ns/" + ns), mine) << "web process " << pid << " shares the " << ns << " namespace";
        }
        EXPECT_EQ(statusField(pid, "Seccomp"), "2") << "web process " << pid << " has no system-call filter";
        EXPECT_EQ(statusField(pid, "NoNewPrivs"), "1") << pid;
        // Its view of the files: the system's libraries, not the installation's files.
        EXPECT_EQ(::access((proc + "/root/usr/lib").c_str(), F_OK), 0) << pid;
        for (const char* file : {"/instances/handed-over.xml", "/app.xml"}) {
            const std::string seen = proc + "/root" + (install + file).utf8_string();
            EXPECT_NE(::access(seen.c_str(), F_OK), 0) << "web process " << pid << " sees " << file;
        }
    }
    // And the page works in there.
    EXPECT_EQ(evaluate(view, "document.body.textContent").Trim(), "Page A");
}

} // namespace
} // namespace mgx::test
