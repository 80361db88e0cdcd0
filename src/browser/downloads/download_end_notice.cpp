/*
 * Turns the final status of a download into a notification: two buttons on success, the reason on
 * failure, nothing for the other statuses.
 */
#include "download_end_notice.h"

#include "desktop_notifications.h"
#include "download_list.h"
#include "show_in_folder.h"
#include "translations.h"

namespace mgx {

void noticeDownloadEnd(const DownloadEntry& entry)
{
    // The buttons' functions keep their own copy of the path, as they may run long after this
    // call, when the entry may have moved in memory.
    const wxString path = entry.path;
    if (entry.status == DownloadStatus::Complete) {
        notifyDesktop(translate(L"Téléchargement terminé"), entry.name(),
                      {{"open", translate("Ouvrir"), [path] { openWithDesktop(path); }},
                       {"show", translate("Afficher dans le dossier"), [path] { showInFolder(path); }}});
    } else if (entry.status == DownloadStatus::Failed) {
        notifyDesktop(translate(L"Échec du téléchargement"),
                      entry.name() + "\n" + userDownloads().statusText(entry, ProgressWords::translated()), {});
    }
}

} // namespace mgx
