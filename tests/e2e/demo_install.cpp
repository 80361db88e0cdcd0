/*
 * Builds a demo installation with a script, then rewrites its app.xml so that the web server gets
 * a free port. The constructor leaves only files; startStack() launches the database and the web
 * server as child processes and polls over HTTP until they answer. Ending goes through
 * endProcesses(), which the destructor calls too. The port, company and name held in the object
 * mirror what was last read from or written to app.xml.
 */
#include "demo_install.h"

#include "file_access.h"
#include "http_status.h"
#include "process_sweep.h"

#include <free_port.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace mgx::e2e {

namespace {

std::string attribute(const std::string& xml, const std::string& name)
{
    std::smatch m;
    // The leading white space keeps "port" from matching the end of a longer name such as
    // "webport". The first match in the whole text counts, and its value comes back with XML
    // entities undecoded.
    if (std::regex_search(xml, m, std::regex("\\s" + name + "=\"([^\"]*)\"")))
        return m[1];
    return std::string();
}

} // namespace

std::string builtProgram()
{
    return test::binaryDir().utf8_string() + "/src/mgx";
}

DemoInstall::DemoInstall(Kind kind, const std::string& folder)
{
    char resolved[PATH_MAX];
    if (!realpath(temp_.path().utf8_str(), resolved))
        throw std::runtime_error("no temporary folder");
    root_ = resolved;
    dir_ = root_ + "/" + folder;

    // Passed as separate arguments without a shell command line, so spaces or accents in the
    // folder need no quoting.
    std::vector<std::string> argv{"bash", test::sourceDir().utf8_string() + "/scripts/make-install", dir_,
                                  "--binary", builtProgram()};
    if (kind == Kind::Client)
        argv.push_back("--client");
    const CommandResult made = runCommand(argv, {}, 120000ms);
    if (!made.ok())
        throw std::runtime_error("make-install failed:\n" + made.out + made.err);

    // The web server and the descriptor's web site move to a port of our own.
    port_ = test::freePort();
    const std::string descriptor = path("app.xml");
    std::string xml = readAll(descriptor);
    xml = std::regex_replace(xml, std::regex("(\\s)port=\"[^\"]*\""), "$1port=\"" + std::to_string(port_) + "\"");
    xml = std::regex_replace(xml, std::regex("(\\s)domain=\"[^\"]*\""), "$1domain=\"" + address() + "\"");
    std::ofstream(descriptor, std::ios::binary | std::ios::trunc) << xml;
    company_ = attribute(xml, "company");
    name_ = attribute(xml, "name");
    // A replacement without a match changes nothing and reports nothing, so the port is read back
    // to prove that the attribute exists.
    if (attribute(xml, "port") != std::to_string(port_) || name_.empty())
        throw std::runtime_error("app.xml of the demo has no port or name attribute:\n" + xml);
}

DemoInstall::~DemoInstall()
{
    // Runs before the members are destroyed, so the processes are ended while temp_ still exists.
    endProcesses();
}

void DemoInstall::setIdentity(const std::string& company, const std::string& name)
{
    const auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
        return out;
    };
    const std::string descriptor = path("app.xml");
    std::string xml = readAll(descriptor);
    xml = std::regex_replace(xml, std::regex("(\\s)company=\"[^\"]*\""), "$1company=\"" + escaped(company) + "\"");
    xml = std::regex_replace(xml, std::regex("(\\s)name=\"[^\"]*\""), "$1name=\"" + escaped(name) + "\"");
    std::ofstream(descriptor, std::ios::binary | std::ios::trunc) << xml;
    company_ = company;
    name_ = name;
}

std::string DemoInstall::databaseSocket() const
{
    // sun_path holds 108 bytes with the final zero.
    const std::string inside = path("mysql/run/mysqld.sock");
    // 107 characters plus the final zero just fill the 108 bytes; a longer path needs the recorded
    // place, of which only the first line counts.
    if (inside.size() <= 107)
        return inside;
    std::string recorded = readAll(path("mysql/run/socket"));
    recorded = recorded.substr(0, recorded.find('\n'));
    return recorded.empty() ? inside : recorded;
}

bool DemoInstall::webServerAnswers() const
{
    return httpStatus(baseUrl() + "/robots.txt") == 200;
}

void DemoInstall::startStack()
{
    SpawnOptions database;
    database.argv = {"./mysqld"};
    database.workingDir = path("mysql/bin");
    database.outputFile = scratch("mysqld.out");
    database_ = std::make_unique<ChildProcess>(database);

    SpawnOptions web;
    // Relative to workingDir: two levels above php/web1.1/public, this is php/php in the
    // installation.
    web.argv = {"../../php", "-S", "0.0.0.0:" + std::to_string(port_), "index.php"};
    web.workingDir = path("php/web1.1/public");
    web.environment = {{"MGX_LISTEN_HOST", "127.0.0.1"}};
    web.outputFile = scratch("php.out");
    webServer_ = std::make_unique<ChildProcess>(web);

    // On a time-out both servers stay owned by the object, so they still end with it, and the
    // error carries the output of both.
    if (!waitUntil([this] { return webServerAnswers(); }, 90000ms, 200ms))
        throw std::runtime_error("the demo stack did not answer on " + baseUrl() + "/robots.txt:\n" +
                                 readAll(scratch("mysqld.out")) + readAll(scratch("php.out")));
}

void DemoInstall::endProcesses()
{
    webServer_.reset();
    database_.reset();
    // Catches what the two resets do not cover, such as servers that a shell under test started
    // from this folder.
    endEverythingIn(dir_);
}

} // namespace mgx::e2e
