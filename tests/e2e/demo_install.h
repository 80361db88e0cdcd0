#pragma once
// A demo installation assembled by scripts/make-install into a temporary
// folder, its web server moved to a free port of 127.0.0.1 (app.xml "port"
// and "domain"), so that runs side by side never meet. Whatever still runs
// from the folder when the object goes is ended.

#include "access_log.h"
#include "child_process.h"

#include <test_support.h>

#include <memory>
#include <string>

namespace mgx::e2e {

class DemoInstall {
public:
    enum class Kind { Server, Client };

    // folder: where in the temporary folder the installation goes, any path
    // below it ("install" unless a test wants spaces, accents or depth).
    explicit DemoInstall(Kind kind, const std::string& folder = "install"); // throws std::runtime_error
    ~DemoInstall();
    DemoInstall(const DemoInstall&) = delete;
    DemoInstall& operator=(const DemoInstall&) = delete;

    // The temporary folder: the installation is its sub-folder (by default
    // "install"); the rest is room for the test's own files.
    const std::string& root() const { return root_; }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& relative) const { return dir_ + "/" + relative; }
    std::string scratch(const std::string& name) const { return root_ + "/" + name; }

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string baseUrl() const { return "http://" + address(); }
    const std::string& company() const { return company_; }
    const std::string& name() const { return name_; }

    // The database server's socket, where the installation's wrappers put it:
    // mysql/run/mysqld.sock, or the place mysql/run/socket names when that
    // path is too long for a socket address (mysql/share/stack.sh).
    std::string databaseSocket() const;

    // Gives the descriptor another company and name (plain text; the settings
    // file is named from them).
    void setIdentity(const std::string& company, const std::string& name);

    AccessLog accessLog() const { return AccessLog(path("php/web1.1/var/log/access.log")); }
    bool webServerAnswers() const; // "/robots.txt" gives 200 (the demo waits for its database)

    // Starts the database and web servers the way the shell does, from the
    // test: for tests that need a running stack without a shell starting it.
    void startStack(); // throws std::runtime_error
    // Everything that runs from the folder, the stack included.
    void endProcesses();

private:
    test::TempDir temp_;
    std::string root_;
    std::string dir_;
    int port_ = 0;
    std::string company_, name_;
    std::unique_ptr<ChildProcess> database_, webServer_;
};

// The mgx program of this build.
std::string builtProgram();

} // namespace mgx::e2e
