#pragma once
// The question a tab asks before its page sends a form again (a reload of a
// form's answer): in the chosen language, titled with the application's name.

class wxWindow;

namespace mgx {

// True when the user chooses to send the form again; Escape, the Cancel
// button and closing the question send nothing.
bool askToSendFormAgain(wxWindow* parent);

} // namespace mgx
