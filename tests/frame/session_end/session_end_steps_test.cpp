// The session's end, step by step: for each run of the desktop's states, the
// close's answers and the window's focus, what the program does on the bus
// and to its window, in order.
#include "session_end_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mgx {
namespace {

class Log : public SessionEndSteps::Owner {
public:
    void takeInhibitor() override { add("inhibit"); }
    void releaseInhibitor() override { add("release"); }
    void answerQueryEnd() override { add("answer"); }
    void closeWindow() override
    {
        add("close");
        if (staysAtOnce)
            steps->windowStays();
    }

    void add(const char* what) { text += std::string(text.empty() ? "" : ", ") + what; }

    std::string text;
    SessionEndSteps* steps = nullptr;
    bool staysAtOnce = false; // the downloads question answered before any page
};

// "running", "query-end", "ending": the desktop's state; "stays", "goes": the
// close's answer; "away", "back": the window loses or gets the focus.
void run(SessionEndSteps& steps, const std::string& step)
{
    if (step == "running")
        steps.sessionState(SessionEndSteps::running);
    else if (step == "query-end")
        steps.sessionState(SessionEndSteps::queryEnd);
    else if (step == "ending")
        steps.sessionState(SessionEndSteps::ending);
    else if (step == "stays")
        steps.windowStays();
    else if (step == "goes")
        steps.windowGoes();
    else if (step == "away")
        steps.activated(false);
    else if (step == "back")
        steps.activated(true);
    else
        FAIL() << "unknown step " << step;
}

TEST(SessionEndSteps, HoldsTheSessionUpOnlyWhileTheUserStays)
{
    const struct {
        const char* what;
        std::vector<std::string> steps;
        const char* log;
        bool holding; // the inhibitor still taken at the end
    } cases[] = {
        {"the first state says nothing to do", {"running"}, "", false},
        {"query-end holds the session up, then closes", {"query-end"}, "inhibit, close", true},
        {"all agree: let go, then answered", {"query-end", "goes"}, "inhibit, close, release, answer", false},
        {"the user stays: answered, still held", {"query-end", "stays"}, "inhibit, close, answer", true},
        {"the question's dialog giving the focus back lets nothing go", {"query-end", "stays", "back"},
         "inhibit, close, answer", true},
        {"the user comes back to the window: let go", {"query-end", "stays", "away", "back"},
         "inhibit, close, answer, release", false},
        {"the session goes on: let go", {"query-end", "stays", "running"}, "inhibit, close, answer, release", false},
        {"called off while asked: let go, nothing owed", {"query-end", "running", "goes"},
         "inhibit, close, release", false},
        {"... and the answer that comes after keeps nothing", {"query-end", "running", "stays", "away", "back"},
         "inhibit, close, release", false},
        {"query-end again while asked: one close", {"query-end", "query-end", "goes"},
         "inhibit, close, release, answer", false},
        {"query-end again after staying: asked again, the hold kept",
         {"query-end", "stays", "query-end", "stays"}, "inhibit, close, answer, close, answer", true},
        {"... then all agree", {"query-end", "stays", "query-end", "goes"},
         "inhibit, close, answer, close, release, answer", false},
        {"let go, a new query-end holds again", {"query-end", "stays", "running", "query-end"},
         "inhibit, close, answer, release, inhibit, close", true},
        {"the window closed by the user, no session end: nothing", {"goes"}, "", false},
        {"the focus outside a session end: nothing", {"away", "back"}, "", false},
        {"ending says nothing more", {"query-end", "stays", "ending"}, "inhibit, close, answer", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        SessionEndSteps steps(log);
        log.steps = &steps;
        for (const std::string& step : c.steps)
            run(steps, step);
        EXPECT_EQ(log.text, c.log);
        EXPECT_EQ(steps.holding(), c.holding);
    }
}

// The downloads question kept the window before any page was asked: the
// answer comes from inside the close.
TEST(SessionEndSteps, AStayFromInsideTheCloseIsAnswered)
{
    Log log;
    SessionEndSteps steps(log);
    log.steps = &steps;
    log.staysAtOnce = true;
    steps.sessionState(SessionEndSteps::queryEnd);
    EXPECT_EQ(log.text, "inhibit, close, answer");
    EXPECT_TRUE(steps.holding());
}

} // namespace
} // namespace mgx
