#include "commands_maintenance.h"

#include "maintenance.h"

#include <wx/log.h>

namespace mgx {

namespace {

// Not translated: the confirmations read the same in every language.
void confirm(const wchar_t* text)
{
    wxLogMessage("%s", wxString(text));
}

} // namespace

void setupCommand()
{
    runMaintenance();
    confirm(L"La maintenance est terminée.");
}

void cleanCacheCommand()
{
    cleanServerCache();
    confirm(L"Le nettoyage du cache est terminé.");
}

void cleanClientCacheCommand()
{
    cleanClientCache();
    confirm(L"Le nettoyage du cache est terminé.");
}

} // namespace mgx
