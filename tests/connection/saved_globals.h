/*
 * Member initialisers copy the globals on construction and the destructor assigns them back, so an
 * instance must exist before a test changes any of them.
 */
#pragma once
// Puts back, when it goes, the process-wide values the connection code reads
// and writes, so that each test starts from the program's initial state.

#include "globals.h"
#include "http_get.h"
#include "origins.h"
#include "server_connection.h"

namespace mgx::test {

class SavedGlobals {
public:
    SavedGlobals() = default;
    ~SavedGlobals()
    {
        serverAddress = serverAddress_;
        siteUrl = siteUrl_;
        currentLanguage = currentLanguage_;
        moduleLetter = moduleLetter_;
        interfaceText = interfaceText_;
        interfaceDocument = interfaceDocument_;
        translations = translations_;
        onlineMode = onlineMode_;
        firstRun = firstRun_;
        webServerPort = webServerPort_;
        trustedOrigins = trustedOrigins_;
        setTransferTimeouts(timeouts_);
        // The prompt has no saved copy: it goes back to an empty one.
        setServerAddressPrompt({});
    }
    // A copy would write the same values back a second time, at the end of its own life.
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

private:
    // A global added here also needs its line in the destructor.
    wxString serverAddress_ = serverAddress;
    wxString siteUrl_ = siteUrl;
    wxString currentLanguage_ = currentLanguage;
    wxString moduleLetter_ = moduleLetter;
    wxString interfaceText_ = interfaceText;
    // Copying a wxXmlDocument duplicates its nodes, so edits to the live document do not reach
    // this one.
    wxXmlDocument interfaceDocument_ = interfaceDocument;
    TranslationTable translations_ = translations;
    bool onlineMode_ = onlineMode;
    OriginRules trustedOrigins_ = trustedOrigins;
    bool firstRun_ = firstRun;
    long webServerPort_ = webServerPort;
    TransferTimeouts timeouts_ = transferTimeouts();
};

} // namespace mgx::test
