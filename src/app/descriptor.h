#pragma once
// The application descriptor "app.xml" of the installation folder.

#include <wx/string.h>

namespace mgx {

// Reads "app.xml" from the working directory into appName, appCompany,
// appMail, appPhone, appDomain, siteUrl and serverAddress (and the optional
// web server port, and the optional list of other trusted sites, "origins"). False when the file cannot be loaded or its root is not "app".
bool readDescriptor();

// True when a regular file named "server" lies in dir: a server installation.
// A folder of that name does not count.
bool hasServerMarker(const wxString& dir);

// The names the settings store is identified by, read from a descriptor file
// without touching any process-wide value. False when the file is unusable.
bool peekDescriptorNames(const wxString& path, wxString& company, wxString& name);

} // namespace mgx
