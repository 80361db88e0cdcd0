#pragma once
// The per-user settings store: the toolkit's file store under the user's
// XDG config folder, named from the vendor and application names.

#include <wx/string.h>

namespace mgx {

// $XDG_CONFIG_HOME (or ~/.config) / company / name ".conf".
wxString settingsFilePath(const wxString& company, const wxString& name);

// Opens the store for appCompany / appName and makes it the program's store.
void openSettings();

// Each reader reports whether the key exists and leaves value untouched when not.
bool readSetting(const wxString& key, wxString& value);
bool readSetting(const wxString& key, long& value);
// Writers flush at once: a crash later in the run keeps what was written.
void writeSetting(const wxString& key, const wxString& value);
void writeSetting(const wxString& key, long value);
void deleteSetting(const wxString& key);

// serverAddress from the key "server"; when absent, siteUrl on an online
// (client) installation, else "localhost". A stored empty value stays empty.
void chooseServerAddress();

// The language stored by the language dialog in the store of company / name,
// read before the store is opened; "fr_FR" when absent or unknown.
wxString storedLanguage(const wxString& company, const wxString& name);

} // namespace mgx
