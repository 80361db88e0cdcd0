#pragma once
// The desktop's notification when a download to the user's folders ends:
// done, with "Ouvrir" (the desktop's application for the file) and
// "Afficher dans le dossier" (the file manager); or failed, with why. A
// download the user cancelled says nothing.

namespace mgx {

struct DownloadEntry;

void noticeDownloadEnd(const DownloadEntry& entry);

} // namespace mgx
