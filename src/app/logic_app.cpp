/*
 * Each application hook hands straight over to wxApp, so start-up, command line and exit behave as
 * the toolkit's own.
 */
#include "logic_app.h"

bool mgx::LogicApp::OnInit() { return wxApp::OnInit(); }
int mgx::LogicApp::OnExit() { return wxApp::OnExit(); }
void mgx::LogicApp::OnInitCmdLine(wxCmdLineParser& parser) { wxApp::OnInitCmdLine(parser); }
bool mgx::LogicApp::OnCmdLineParsed(wxCmdLineParser& parser) { return wxApp::OnCmdLineParsed(parser); }
