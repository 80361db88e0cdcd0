#pragma once
// The application object: start-up and shutdown of the shell.

#include <wx/app.h>

#include <memory>

#include <wx/snglinst.h>

namespace mgx {

class LogicApp : public wxApp {
public:
    // Before the toolkit's display: the language, and the usage text or the
    // version when they are asked for (the run then ends here).
    bool Initialize(int& argc, wxChar** argv) override;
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

// True when the run only told the program's version ("--version").
bool versionTold();

} // namespace mgx
