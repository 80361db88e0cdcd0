/*
 * Sets up a private CUPS server for a test and reads back what it printed. The constructor writes
 * the configuration, starts the server, waits until it answers and only then adds the queue; a
 * step that fails there ends in an exception. Programs reach the server through environment(),
 * which the setup commands use too. outputs() and jobs() read the folder and the page log afresh
 * on each call, so a test can poll them while a job is under way.
 */
#include "print_system.h"

#include "file_access.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mgx::e2e {

namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    if (!out)
        throw std::runtime_error("PrintSystem: cannot write " + path);
}

} // namespace

// temp_ is declared before root_, so the folder's path is ready here.
PrintSystem::PrintSystem() : root_(temp_.path().utf8_string())
{
    if (::geteuid() != 0)
        throw std::runtime_error("PrintSystem: CUPS's PDF printer runs only for root");
    if (::access("/usr/sbin/cupsd", X_OK) != 0 || ::access("/usr/lib/cups/backend/cups-pdf", F_OK) != 0)
        throw std::runtime_error("PrintSystem: cups and printer-driver-cups-pdf are not installed");
    // "spool" must come before "spool/tmp", because mkdir creates no parents. The umask can narrow
    // mkdir's mode (022 turns 0777 into 0755), hence the chmod after it.
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "run", "out"}) {
        const std::string dir = root_ + "/" + sub;
        ::mkdir(dir.c_str(), 0777);
        // The filters run as the server's own user.
        ::chmod(dir.c_str(), 0777);
    }
    ::chmod(root_.c_str(), 0755);
    writeText(root_ + "/etc/cupsd.conf",
              "Listen " + root_ + "/run/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
    writeText(root_ + "/etc/cups-files.conf",
              "ServerRoot " + root_ + "/etc\nRequestRoot " + root_ + "/spool\nTempDir " + root_ + "/spool/tmp\n"
              "CacheDir " + root_ + "/cache\nStateDir " + root_ + "/state\nErrorLog " + root_ + "/log/error_log\n"
              "AccessLog " + root_ + "/log/access_log\nPageLog " + root_ + "/log/page_log\n"
              "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
    // The queue's device "cups-pdf:/<instance>" makes cups-pdf read this file.
    const std::string instance = "mgxtest" + std::to_string(::getpid());
    // Process 4711 gets the device "cups-pdf:/mgxtest4711" and the file cups-pdf-mgxtest4711.conf,
    // so test processes running at once don't share one.
    instanceConfig_ = "/etc/cups/cups-pdf-" + instance + ".conf";
    writeText(instanceConfig_, "Out " + root_ + "/out\nAnonDirName " + root_ + "/out\nLog " + root_ + "/log\n");

    SpawnOptions options;
    // With -f the server stays in the foreground, so the child process is the server itself and
    // can be ended through cupsd_.
    options.argv = {"/usr/sbin/cupsd", "-f", "-c", root_ + "/etc/cupsd.conf", "-s", root_ + "/etc/cups-files.conf"};
    options.outputFile = root_ + "/log/cupsd.out";
    cupsd_ = std::make_unique<ChildProcess>(options);
    const Environment env = environment();
    // lpadmin needs a server that answers.
    if (!waitUntil([&] { return runCommand({"lpstat", "-r"}, env, 5000ms).out.find("is running") != std::string::npos; },
                   20000ms))
        throw std::runtime_error("PrintSystem: cupsd did not start\n" + describe());
    const CommandResult added = runCommand(
        {"lpadmin", "-p", printer(), "-v", "cups-pdf:/" + instance, "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd", "-E"}, env);
    const CommandResult chosen = runCommand({"lpadmin", "-d", printer()}, env);
    if (!added.ok() || !chosen.ok())
        throw std::runtime_error("PrintSystem: no PDF queue: " + added.err + chosen.err + "\n" + describe());
}

PrintSystem::~PrintSystem()
{
    if (cupsd_)
        cupsd_->end();
    ::unlink(instanceConfig_.c_str());
}

Environment PrintSystem::environment() const
{
    return {{"CUPS_SERVER", root_ + "/run/cups.sock"}};
}

std::vector<std::string> PrintSystem::outputs() const
{
    std::vector<std::string> files;
    if (DIR* dir = ::opendir((root_ + "/out").c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The length test comes first: for a name under four characters, size() - 4 would wrap
            // round and compare would throw.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
                files.push_back(root_ + "/out/" + name);
        }
        ::closedir(dir);
    }
    // readdir gives no set order; this one is by name, not by time.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<PrintSystem::Job> PrintSystem::jobs() const
{
    // "PDF root 3 [16/Dec/2026:19:29:33 +0000] total 2 - localhost mgx job #2 - -"
    std::vector<Job> found;
    std::ifstream in(root_ + "/log/page_log");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string queue, user, date, zone, kind;
        Job job;
        // The date's inner space makes it two words. The sample line gives id 3 and 2 impressions;
        // lines that don't parse or aren't totals are skipped.
        if (words >> queue >> user >> job.id >> date >> zone >> kind >> job.impressions && kind == "total")
            found.push_back(job);
    }
    return found;
}

std::string PrintSystem::describe() const
{
    std::ifstream in(root_ + "/log/error_log");
    std::stringstream text;
    text << in.rdbuf();
    return "CUPS error log:\n" + text.str();
}

} // namespace mgx::e2e
