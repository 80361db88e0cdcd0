#pragma once
// The maintenance commands of the main window ("SETUP", "CLEAN_CACHE",
// "CLEAN_CLIENT_CACHE"): each runs its task, then confirms with a message.

namespace mgx {

void setupCommand();            // runMaintenance, then "La maintenance est terminée."
void cleanCacheCommand();       // cleanServerCache, then "Le nettoyage du cache est terminé."
void cleanClientCacheCommand(); // cleanClientCache, then the same words

} // namespace mgx
