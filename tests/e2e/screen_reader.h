#pragma once
// Debian's screen reader, Orca, beside the program on the test's private
// session bus (private_bus.h): with no speech server, so that nothing is
// heard, and every phrase it would speak (its messages too) written to its
// debug log as "SPEECH OUTPUT: '…'", which the tests read as what a blind
// user hears. The program must run with its accessibility
// bridge on (no NO_AT_BRIDGE=1) on the same buses (PrivateBus::environment()).
//
// Orca is started in English, whatever the program's language: the roles it
// adds ("push button", "page tab") are the same in every test. Its setting
// "speak object's position" is on, as many of its users have it: a tab is
// said with its place ("2 of 3").

#include "child_process.h"
#include "wait_until.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mgx::e2e {

class ScreenReader {
public:
    using Clock = std::chrono::steady_clock;

    // One phrase Orca would have spoken, and when the test read it.
    struct Phrase {
        std::string text;
        Clock::time_point heard;
    };

    // An accessibility event as Orca received it, in its log's words:
    // type "object:state-changed:focused", source "[push button | Clients]"
    // (Orca 48: "[button: 'Clients']"), details "(1, 0, 0)" (the last one
    // the event's object, when any).
    struct Event {
        std::string type;
        std::string source;
        std::string details;
    };

    // A place in what was said and received, and the moment it was taken.
    struct Mark {
        size_t index = 0;
        size_t eventIndex = 0;
        Clock::time_point at;
    };

    // scratch: a name for its files (log, preferences) in a folder that
    // exists. Starts Orca; ready() tells when it listens.
    ScreenReader(const std::string& scratch, const std::string& busAddress);
    ~ScreenReader(); // ends Orca
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Orca listens to the accessibility bus, within limit.
    bool ready(Millis limit = 30000ms);
    bool running() { return process_ && process_->running(); }
    // Orca's major version (43 on Debian 12, 48 on Debian 13), once ready;
    // 0 when its log did not tell. The versions phrase some things
    // differently: a push button is a "button" from 48 on, its keys a phrase
    // of their own, a notification is said without its role.
    int version() const { return version_; }

    // Taken just before a key is sent: what follows is its answer.
    Mark mark();
    // Every phrase from the mark on.
    std::vector<Phrase> spokenSince(const Mark& from);
    // The first phrase from the mark on that contains text, waited for until
    // limit after the mark's moment; nothing when it was not said in time.
    std::optional<Phrase> waitFor(const std::string& text, const Mark& from, Millis limit = 1500ms);
    // Every event received from the mark on, in order.
    std::vector<Event> eventsSince(const Mark& from);
    // Waits until nothing new was said for `quiet` (at most `limit`): the
    // answer to a key is complete.
    void waitForSilence(Millis quiet = 700ms, Millis limit = 5000ms);
    // The phrases from the mark on, one quoted per line, with their delay
    // after the mark: for failure messages.
    std::string describe(const Mark& from);

    // Where Orca's whole debug log is, for a person to read.
    const std::string& logPath() const { return logPath_; }

private:
    // Reads what the log gained since the last read.
    void readNew();

    std::string logPath_;
    std::unique_ptr<ChildProcess> process_;
    size_t readOffset_ = 0;
    std::string partialLine_;
    std::vector<Phrase> phrases_;
    std::vector<Event> events_;
    bool started_ = false;
    int version_ = 0;
};

// The text of a debug-log line that holds a phrase ("… SPEECH OUTPUT: 'text'
// voice"), or nothing for any other line.
std::optional<std::string> spokenText(const std::string& logLine);
// The event of a debug-log line that tells one was received ("… EVENT
// MANAGER: TYPE for [SOURCE] in [APP] (DETAILS)"), or nothing.
std::optional<ScreenReader::Event> receivedEvent(const std::string& logLine);

} // namespace mgx::e2e
