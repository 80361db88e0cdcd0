#include "screen_reader.h"

#include "private_bus.h"
#include "session.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace mgx::e2e {

namespace {

constexpr const char* spokenMarker = "SPEECH OUTPUT: '";

// Orca as installed, with a few changes for the tests. It has no speech
// server: its speech is on, so that all it would say is logged (its
// messages too, which "--disable speech" leaves out), and nothing is heard. Its log is written line
// by line, so that a phrase is read the moment it is said, not when a buffer
// fills. And it does not refuse to start beside another Orca of the same
// user: each test's runs on a bus of its own, where no other one is seen.
// Its users' common choice "speak object's position" is on: a tab is said
// with its place ("2 of 3").
constexpr const char* launcher = R"(import builtins, runpy, sys
_open = builtins.open
def _line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if buffering == -1 and "b" not in mode and ("w" in mode or "a" in mode):
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _line_by_line
program = runpy.run_path("/usr/bin/orca", run_name="orca_for_tests")
program["main"].__globals__["otherOrcas"] = lambda: []
from orca import settings
settings.enablePositionSpeaking = True
settings.speechServerFactory = ""
settings.speechFactoryModules = []
sys.argv[0] = "orca"
sys.exit(program["main"]())
)";

// The major version of the line that tells it: "ORCA: Launching version
// 43.1" (Orca 43), "DEBUGGING TOOLS MANAGER: Orca version 48.1, …" (48).
std::optional<int> launchedVersion(const std::string& logLine)
{
    for (const char* marker : {"ORCA: Launching version ", "MANAGER: Orca version "}) {
        const size_t at = logLine.find(marker);
        if (at == std::string::npos)
            continue;
        const char* digits = logLine.c_str() + at + std::char_traits<char>::length(marker);
        if (*digits >= '0' && *digits <= '9')
            return std::atoi(digits);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> spokenText(const std::string& logLine)
{
    const size_t start = logLine.find(spokenMarker);
    if (start == std::string::npos)
        return std::nullopt;
    const size_t from = start + std::char_traits<char>::length(spokenMarker);
    // The phrase is quoted; what follows the quote is the voice, when any:
    // " voice=NAME" and the voice's settings as a Python dict ("{…}"), with
    // a blank before it after a key's name.
    for (size_t quote = logLine.find('\'', from); quote != std::string::npos;
         quote = logLine.find('\'', quote + 1)) {
        const std::string rest = logLine.substr(quote + 1);
        if (rest.empty() || rest.front() == '{' || rest.rfind(" {", 0) == 0 || rest.rfind(" voice=", 0) == 0)
            return logLine.substr(from, quote - from);
    }
    return logLine.substr(from);
}

std::optional<ScreenReader::Event> receivedEvent(const std::string& logLine)
{
    static const std::string marker = "EVENT MANAGER: ";
    const size_t start = logLine.find(marker);
    if (start == std::string::npos)
        return std::nullopt;
    const size_t typeStart = start + marker.size();
    const size_t forAt = logLine.find(" for [", typeStart);
    // Only the line that tells the event came, not those of its queueing
    // ("Queueing TYPE for …", "TYPE for … has priority level: 3").
    if (forAt == std::string::npos || logLine.find(' ', typeStart) != forAt || logLine.back() != ')')
        return std::nullopt;
    const size_t inAt = logLine.find("] in ", forAt);
    if (inAt == std::string::npos)
        return std::nullopt;
    // The details are the line's last parenthesis: "(1, 0, 0)", or with an
    // object "(0, 0, [push button | Clients])". Orca 43 names the application
    // in brackets ("in [application | mgx] (…)"), Orca 48 with its toolkit
    // ("in mgx (gtk 3.24.49) (…)").
    size_t detailsAt = std::string::npos;
    int depth = 0;
    for (size_t i = logLine.size(); i-- > inAt;) {
        if (logLine[i] == ')')
            ++depth;
        else if (logLine[i] == '(' && --depth == 0) {
            detailsAt = i;
            break;
        }
    }
    if (detailsAt == std::string::npos || detailsAt < inAt + 5)
        return std::nullopt;
    ScreenReader::Event event;
    event.type = logLine.substr(typeStart, forAt - typeStart);
    event.source = logLine.substr(forAt + 5, inAt + 1 - (forAt + 5));
    event.details = logLine.substr(detailsAt);
    return event;
}

ScreenReader::ScreenReader(const std::string& scratch, const std::string& busAddress)
    : logPath_(scratch + "-orca.log")
{
    const std::string launcherPath = scratch + "-orca.py";
    std::ofstream(launcherPath) << launcher;
    const std::string home = scratch + "-orca-home";
    mkdir(home.c_str(), 0700);
    for (const char* sub : {"/config", "/data", "/prefs"})
        mkdir((home + sub).c_str(), 0700);
    std::remove(logPath_.c_str());

    // On the program's display and its accessibility bus, named outright: the
    // root window's address is that of whichever bus started last on it.
    const std::string accessibilityBus = accessibilityBusOf(busAddress);
    SpawnOptions options;
    // The system's Python, which has Orca's modules, whatever python3 PATH finds.
    options.argv = {"/usr/bin/python3", launcherPath, "--disable", "braille",
                    "--user-prefs", home + "/prefs", "--debug-file", logPath_};
    options.environment = {
        {"DBUS_SESSION_BUS_ADDRESS", busAddress},
        {"AT_SPI_BUS_ADDRESS", accessibilityBus},
        {"DISPLAY", Session::desktop().display()},
        {"LANG", "C.UTF-8"},
        {"LC_ALL", "C.UTF-8"},
        {"LANGUAGE", ""},
        {"XDG_CONFIG_HOME", home + "/config"},
        {"XDG_DATA_HOME", home + "/data"},
        // Orca's own windows need not be seen by itself.
        {"NO_AT_BRIDGE", "1"},
    };
    options.outputFile = scratch + "-orca.out";
    process_ = std::make_unique<ChildProcess>(options);
}

ScreenReader::~ScreenReader()
{
    if (process_)
        process_->end(3000ms);
}

bool ScreenReader::ready(Millis limit)
{
    // Its log tells when it listens to the accessibility bus.
    return waitUntil(
        [&] {
            readNew();
            return started_ || !process_->running();
        },
        limit, 50ms) &&
           started_;
}

void ScreenReader::readNew()
{
    std::ifstream in(logPath_, std::ios::binary);
    if (!in)
        return;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= static_cast<std::streamoff>(readOffset_))
        return;
    in.seekg(static_cast<std::streamoff>(readOffset_));
    std::string chunk(static_cast<size_t>(size) - readOffset_, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<size_t>(in.gcount()));
    readOffset_ += chunk.size();
    const Clock::time_point now = Clock::now();
    partialLine_ += chunk;
    size_t lineStart = 0;
    for (size_t end = partialLine_.find('\n'); end != std::string::npos;
         end = partialLine_.find('\n', lineStart)) {
        const std::string line = partialLine_.substr(lineStart, end - lineStart);
        if (std::optional<std::string> text = spokenText(line))
            phrases_.push_back({*text, now});
        else if (std::optional<Event> event = receivedEvent(line))
            events_.push_back(std::move(*event));
        else if (std::optional<int> major = launchedVersion(line))
            version_ = *major;
        else if (line.find("ORCA: Starting registry") != std::string::npos || // Orca 43
                 line.find("ORCA: Starting Atspi main event loop") != std::string::npos) // Orca 48
            started_ = true;
        lineStart = end + 1;
    }
    partialLine_.erase(0, lineStart);
}

ScreenReader::Mark ScreenReader::mark()
{
    readNew();
    return {phrases_.size(), events_.size(), Clock::now()};
}

std::vector<ScreenReader::Phrase> ScreenReader::spokenSince(const Mark& from)
{
    readNew();
    if (from.index >= phrases_.size())
        return {};
    return {phrases_.begin() + static_cast<std::ptrdiff_t>(from.index), phrases_.end()};
}

std::optional<ScreenReader::Phrase> ScreenReader::waitFor(const std::string& text, const Mark& from, Millis limit)
{
    const Clock::time_point deadline = from.at + limit;
    for (;;) {
        readNew();
        for (size_t i = from.index; i < phrases_.size(); ++i)
            if (phrases_[i].text.find(text) != std::string::npos)
                return phrases_[i].heard <= deadline ? std::optional<Phrase>(phrases_[i]) : std::nullopt;
        if (Clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<ScreenReader::Event> ScreenReader::eventsSince(const Mark& from)
{
    readNew();
    if (from.eventIndex >= events_.size())
        return {};
    return {events_.begin() + static_cast<std::ptrdiff_t>(from.eventIndex), events_.end()};
}

void ScreenReader::waitForSilence(Millis quiet, Millis limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    readNew();
    size_t count = phrases_.size();
    Clock::time_point lastChange = Clock::now();
    while (Clock::now() < deadline && Clock::now() - lastChange < quiet) {
        std::this_thread::sleep_for(50ms);
        readNew();
        if (phrases_.size() != count) {
            count = phrases_.size();
            lastChange = Clock::now();
        }
    }
}

std::string ScreenReader::describe(const Mark& from)
{
    std::ostringstream out;
    for (const Phrase& phrase : spokenSince(from))
        out << "  '" << phrase.text << "' after "
            << std::chrono::duration_cast<Millis>(phrase.heard - from.at).count() << " ms\n";
    const std::string said = out.str();
    return said.empty() ? "  (nothing said)\n" : said;
}

} // namespace mgx::e2e
