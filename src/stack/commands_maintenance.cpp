#include "commands_maintenance.h"

#include "maintenance.h"

#include <wx/log.h>

namespace mgx {

namespace {

// Not translated: the confirmations read the same in every language. A
// deletion that failed is reported instead, with the path and the reason:
// confirming it would tell the user something that did not happen.
void confirm(const RemovalResult& result, const wchar_t* text)
{
    if (result)
        wxLogMessage("%s", wxString(text));
    else
        wxLogError(L"E4610 Suppression impossible : %s (%s)", result.failedPath, result.reason);
}

} // namespace

void setupCommand()
{
    confirm(runMaintenance(), L"La maintenance est terminée.");
}

void cleanCacheCommand()
{
    confirm(cleanServerCache(), L"Le nettoyage du cache est terminé.");
}

void cleanClientCacheCommand()
{
    confirm(cleanClientCache(), L"Le nettoyage du cache est terminé.");
}

} // namespace mgx
