#include "session_end.h"

#include "bus_connection.h"
#include "translations.h"

#include <wx/event.h>
#include <wx/toplevel.h>

namespace mgx {

SessionEnd::SessionEnd(wxTopLevelWindow& window, std::function<void(std::function<void()> stays)> askToClose)
    : window_(window), askToClose_(std::move(askToClose)), steps_(*this)
{
    portal_ = std::make_unique<PortalInhibit>(sessionBus(), [this](unsigned state) {
        // Out of the bus's callback: the close may show a dialog.
        const std::weak_ptr<bool> alive = alive_;
        window_.CallAfter([this, alive, state] {
            if (alive.lock())
                steps_.sessionState(state);
        });
    });
    window_.Bind(wxEVT_ACTIVATE, &SessionEnd::onActivate, this);
}

SessionEnd::~SessionEnd()
{
    window_.Unbind(wxEVT_ACTIVATE, &SessionEnd::onActivate, this);
    steps_.windowGoes();
    portal_->flush();
}

void SessionEnd::takeInhibitor()
{
    portal_->inhibit(translate(L"Des pages ouvertes demandent avant de fermer.").utf8_string());
}

void SessionEnd::releaseInhibitor()
{
    portal_->release();
}

void SessionEnd::answerQueryEnd()
{
    portal_->answerQueryEnd();
}

void SessionEnd::closeWindow()
{
    const std::weak_ptr<bool> alive = alive_;
    askToClose_([this, alive] {
        if (alive.lock())
            steps_.windowStays();
    });
}

void SessionEnd::onActivate(wxActivateEvent& event)
{
    event.Skip();
    steps_.activated(event.GetActive());
}

} // namespace mgx
