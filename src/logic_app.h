#pragma once
// The application object: start-up and shutdown of the shell.

#include <wx/app.h>

#include <memory>

#include <wx/snglinst.h>

namespace mgx {

class LogicApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
};

wxDECLARE_APP(LogicApp);

// How a first run ("-f") ended, for the installer that ran it: 0 when the
// interface description was downloaded, 1 when not.
int firstRunExitStatus();

} // namespace mgx
