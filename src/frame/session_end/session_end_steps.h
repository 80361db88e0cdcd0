#pragma once
// What the program does as the desktop's session ends, step by step. At
// query-end it holds the session up (a logout inhibitor) and closes the
// window the way its close button does; when every page agrees the window
// goes, the inhibitor is let go and the query is answered. When the user
// stays, the query is answered and the inhibitor kept, so that the session
// manager lists the program as holding the session up, until the user comes
// back to the window or the session goes on.
//
// No window and no bus here: the owner does what the steps ask.

namespace mgx {

class SessionEndSteps {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void takeInhibitor() = 0;
        virtual void releaseInhibitor() = 0;
        virtual void answerQueryEnd() = 0;
        // The same close as the window's button; the answer comes later
        // through windowStays or windowGoes (or at once).
        virtual void closeWindow() = 0;
    };

    // The desktop's values of "session-state".
    enum State : unsigned { running = 1, queryEnd = 2, ending = 3 };

    explicit SessionEndSteps(Owner& owner) : owner_(owner) {}
    SessionEndSteps(const SessionEndSteps&) = delete;
    SessionEndSteps& operator=(const SessionEndSteps&) = delete;

    void sessionState(unsigned state);
    // The close's answers: a page's user (or the downloads question) kept
    // the window, or every one agreed and the window is going.
    void windowStays();
    void windowGoes();
    // The window became the active one, or stopped being it.
    void activated(bool active);

    bool holding() const { return held_; }

private:
    void release();

    enum class Step { Idle, Asking, Staying };

    Owner& owner_;
    Step step_ = Step::Idle;
    bool held_ = false;      // the inhibitor is taken
    bool owed_ = false;      // the query awaits its answer
    bool wentAway_ = false;  // the window lost the focus since the user stayed
};

} // namespace mgx
