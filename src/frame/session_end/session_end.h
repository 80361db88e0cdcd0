#pragma once
// The desktop's session end (log out, shut down) where the desktop lets the
// program answer, through the portal: the window is closed as by its close
// button, and holds the session up while a page's user stays
// (SessionEndSteps, PortalInhibit).

#include "portal_inhibit.h"
#include "session_end_steps.h"

#include <functional>
#include <memory>

class wxActivateEvent;
class wxTopLevelWindow;

namespace mgx {

class SessionEnd : private SessionEndSteps::Owner {
public:
    // askToClose: the window's close; it calls stays when the user keeps the
    // window, and destroys the window (and so this) when all agree.
    SessionEnd(wxTopLevelWindow& window, std::function<void(std::function<void()> stays)> askToClose);
    // The window goes: a session end waiting on it is answered.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    // SessionEndSteps::Owner
    void takeInhibitor() override;
    void releaseInhibitor() override;
    void answerQueryEnd() override;
    void closeWindow() override;

    void onActivate(wxActivateEvent& event);

    wxTopLevelWindow& window_;
    std::function<void(std::function<void()>)> askToClose_;
    SessionEndSteps steps_;
    std::unique_ptr<PortalInhibit> portal_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace mgx
