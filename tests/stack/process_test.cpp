// changeDir and launchProcess with real child processes.
#include "process.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using mgx::test::CapturedLog;
using mgx::test::TempDir;
using mgx::test::readFile;
using mgx::test::writeFile;

namespace {

void writeScript(const wxString& path, const std::string& body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.utf8_str(), 0755);
}

std::string readLink(const char* path)
{
    char target[4096];
    const ssize_t n = readlink(path, target, sizeof target);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

bool isZombie(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

class ProcessTest : public testing::Test {
protected:
    void SetUp() override { previous = wxGetCwd(); }
    void TearDown() override { wxSetWorkingDirectory(previous); }
    TempDir dir;
    wxString previous;
};

TEST_F(ProcessTest, ChildSeesItsArgumentsWorkingDirectoryAndNoShellDescriptors)
{
    ASSERT_FALSE(mgx::test::argvRecorder().empty()) << "run through ctest";
    wxMkdir(dir / "bin");
    ASSERT_TRUE(wxCopyFile(mgx::test::argvRecorder(), dir / "bin/record"));
    chmod((dir / "bin/record").utf8_str(), 0755);
    wxSetEnv("MGX_RECORD", dir / "out");
    // A descriptor of the shell's own that the child must not inherit.
    const int own = ::open("/dev/null", O_RDONLY);
    ASSERT_TRUE(mgx::changeDir(dir / "bin"));
    const uint32_t pid = mgx::launchProcess("record", "tool.exe -A  -r", true);
    ::close(own);
    EXPECT_EQ(pid, 0u);
    // Split at single blanks: a double blank gives an empty word. Only the
    // standard streams are open, all on /dev/null.
    const std::string out = readFile(dir / "out");
    const std::string head = "[tool.exe]\n[-A]\n[]\n[-r]\ncwd " + (dir / "bin").utf8_string() + "\npid ";
    EXPECT_EQ(out.substr(0, head.size()), head) << out;
    EXPECT_NE(out.find("\nfds 0 1 2\n--\n"), std::string::npos) << out;
}

TEST_F(ProcessTest, DetachedStartReturnsTheChildsPid)
{
    wxMkdir(dir / "bin");
    ASSERT_TRUE(wxCopyFile(mgx::test::argvRecorder(), dir / "bin/record"));
    chmod((dir / "bin/record").utf8_str(), 0755);
    wxSetEnv("MGX_RECORD", dir / "out");
    ASSERT_TRUE(mgx::changeDir(dir / "bin"));
    const uint32_t pid = mgx::launchProcess("record", "", false);
    ASSERT_NE(pid, 0u);
    for (int i = 0; i < 500 && readFile(dir / "out").find("--") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string out = readFile(dir / "out");
    // An empty command line: the program name is argv[0] and nothing follows.
    EXPECT_EQ(out.substr(0, 8), "[record]");
    EXPECT_NE(out.find("\npid " + std::to_string(pid) + "\n"), std::string::npos) << out;
}

TEST_F(ProcessTest, EmptyCommandLineGivesNoArguments)
{
    writeScript(dir / "args.sh", "echo $# > " + (dir / "count").utf8_string() + "\n");
    ASSERT_TRUE(mgx::changeDir(dir.path()));
    EXPECT_EQ(mgx::launchProcess("args.sh", "", true), 0u);
    EXPECT_EQ(readFile(dir / "count"), "0\n");
}

TEST_F(ProcessTest, RelativeNamesUseTheWorkingDirectoryNeverPath)
{
    // A program of the same name on PATH must not run.
    writeScript(dir / "onpath/tool", "touch " + (dir / "path-ran").utf8_string() + "\n");
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", dir / "onpath:" + path);
    ASSERT_TRUE(mgx::changeDir(dir.path()));
    EXPECT_EQ(mgx::launchProcess("tool", "tool", false), 0u);
    mgx::launchProcess("tool", "tool", true);
    wxSetEnv("PATH", path);
    EXPECT_FALSE(mgx::test::exists(dir / "path-ran"));

    // Climbing out of the working directory resolves against it.
    writeScript(dir / "php/php", "touch " + (dir / "php-ran").utf8_string() + "\n");
    wxMkdir(dir / "php/web1.1");
    wxMkdir(dir / "php/web1.1/public");
    ASSERT_TRUE(mgx::changeDir(dir / "php/web1.1/public"));
    EXPECT_EQ(mgx::launchProcess("../../php", "php.exe -S 0.0.0.0:800 index.php", true), 0u);
    EXPECT_TRUE(mgx::test::exists(dir / "php-ran"));
}

TEST_F(ProcessTest, WaitBlocksUntilTheEndAndReturnsZero)
{
    writeScript(dir / "slow.sh", "sleep 0.3; touch " + (dir / "done").utf8_string() + "; exit 3\n");
    ASSERT_TRUE(mgx::changeDir(dir.path()));
    EXPECT_EQ(mgx::launchProcess("slow.sh", "", true), 0u);
    EXPECT_TRUE(mgx::test::exists(dir / "done"));
}

TEST_F(ProcessTest, DetachedChildIsReapedWhenItEnds)
{
    writeScript(dir / "quick.sh", "exit 0\n");
    ASSERT_TRUE(mgx::changeDir(dir.path()));
    const pid_t pid = static_cast<pid_t>(mgx::launchProcess("quick.sh", "", false));
    ASSERT_GT(pid, 0);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gone = kill(pid, 0) != 0 && !isZombie(pid);
    }
    EXPECT_TRUE(gone) << "pid " << pid << " still listed";
}

// The child runs already when the thread that reaps it is made: a thread that
// cannot be made must not end the program, and the child is reaped later all
// the same. The test runs again as a fresh process of its own (no thread
// stacks kept for reuse) whose address space has no room left for one.
TEST_F(ProcessTest, AReapingThreadThatCannotBeMadeDoesNotEndTheProgram)
{
    if (std::getenv("MGX_NO_ROOM_FOR_THREADS")) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (4u << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        bool threadFails = false;
        try {
            std::thread([] {}).join();
        } catch (const std::exception&) {
            threadFails = true;
        }
        if (!threadFails)
            _exit(3); // the limit does not bite here
        const pid_t first = static_cast<pid_t>(mgx::launchProcess("/bin/true", wxString(), false));
        if (first <= 0)
            _exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        mgx::launchProcess("/bin/true", wxString(), false);
        // The first one ended meanwhile and was reaped by the second start.
        _exit(access(("/proc/" + std::to_string(first)).c_str(), F_OK) == 0 ? 4 : 0);
    }
    const std::string self = readLink("/proc/self/exe");
    const pid_t tester = fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        setenv("MGX_NO_ROOM_FOR_THREADS", "1", 1);
        execl(self.c_str(), self.c_str(), "--gtest_filter=ProcessTest.AReapingThreadThatCannotBeMadeDoesNotEndTheProgram",
              static_cast<char*>(nullptr));
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(tester, &status, 0), tester);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "threads still start under the address-space limit";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProcessTest, ProgramsThatCannotStartReturnZeroSilently)
{
    writeFile(dir / "not-executable.sh", "#!/bin/sh\n");
    ASSERT_TRUE(mgx::changeDir(dir.path()));
    CapturedLog log;
    for (const char* program : {"missing", "not-executable.sh", ""}) {
        EXPECT_EQ(mgx::launchProcess(program, "x", false), 0u) << program;
        EXPECT_EQ(mgx::launchProcess(program, "x", true), 0u) << program;
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ProcessTest, ChangeDirFailureMessage)
{
    ASSERT_TRUE(mgx::changeDir(dir.path()));
    CapturedLog log;
    const wxString missing = dir / "mysql/bin";
    EXPECT_FALSE(mgx::changeDir(missing));
    EXPECT_EQ(wxGetCwd(), dir.path());
    const std::vector<wxString> errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), missing + wxString::FromUTF8("/ Accès impossible 2"));

    log.clear();
    EXPECT_TRUE(mgx::changeDir(dir.path()));
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
