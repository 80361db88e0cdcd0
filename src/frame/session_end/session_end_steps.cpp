#include "session_end_steps.h"

#include <utility>

namespace mgx {

void SessionEndSteps::sessionState(unsigned state)
{
    if (state == queryEnd) {
        // Asked again while the pages are asked: the close under way answers.
        if (step_ == Step::Asking)
            return;
        if (!held_) {
            held_ = true;
            owner_.takeInhibitor();
        }
        owed_ = true;
        step_ = Step::Asking;
        owner_.closeWindow();
    } else if (state == running) {
        // The logout was called off: nothing more is held up, and a question
        // still on screen is now the user's own business.
        owed_ = false;
        step_ = Step::Idle;
        release();
    }
}

void SessionEndSteps::windowStays()
{
    if (step_ != Step::Asking)
        return;
    step_ = Step::Staying;
    wentAway_ = false;
    if (std::exchange(owed_, false))
        owner_.answerQueryEnd();
}

void SessionEndSteps::windowGoes()
{
    step_ = Step::Idle;
    release();
    if (std::exchange(owed_, false))
        owner_.answerQueryEnd();
}

void SessionEndSteps::activated(bool active)
{
    if (step_ != Step::Staying)
        return;
    // The question's own dialog hands the focus back as it goes: only a
    // return after the user went elsewhere (the session manager's list) counts.
    if (!active) {
        wentAway_ = true;
        return;
    }
    if (!wentAway_)
        return;
    step_ = Step::Idle;
    release();
}

void SessionEndSteps::release()
{
    if (std::exchange(held_, false))
        owner_.releaseInhibitor();
}

} // namespace mgx
