// Process entry: the toolkit's GUI entry creates LogicApp.
#include "logic_app.h"

wxIMPLEMENT_APP(mgx::LogicApp);
