#include "settings.h"

#include "atomic_file_config.h"
#include "translations.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "globals.h"

namespace mgx {

namespace {

wxString configHome()
{
    wxString dir;
    if (wxGetEnv("XDG_CONFIG_HOME", &dir) && wxIsAbsolutePath(dir))
        return dir;
    return wxGetHomeDir() + "/.config";
}

wxString storeName(const wxString& name)
{
    // A descriptor without a name still gets a store of its own.
    return name.empty() ? wxString("mgx") : name;
}

wxConfigBase* store() { return wxConfigBase::Get(false); }

} // namespace

wxString settingsFilePath(const wxString& company, const wxString& name)
{
    wxString path = configHome();
    if (!company.empty())
        path += "/" + company;
    return path + "/" + storeName(name) + ".conf";
}

void openSettings()
{
    const wxString path = settingsFilePath(appCompany, appName);
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    // A damaged file must not stop the program: lines the store cannot read
    // are skipped without a message box.
    wxLogNull quiet;
    delete wxConfigBase::Set(new AtomicFileConfig(path));
}

bool readSetting(const wxString& key, wxString& value)
{
    return store() && store()->Read(key, &value);
}

bool readSetting(const wxString& key, long& value)
{
    return store() && store()->Read(key, &value);
}

void writeSetting(const wxString& key, const wxString& value)
{
    if (!store())
        return;
    store()->Write(key, value);
    store()->Flush();
}

void writeSetting(const wxString& key, long value)
{
    if (!store())
        return;
    store()->Write(key, value);
    store()->Flush();
}

void deleteSetting(const wxString& key)
{
    if (!store())
        return;
    store()->DeleteEntry(key, false);
    store()->Flush();
}

void chooseServerAddress()
{
    if (!readSetting("server", serverAddress))
        serverAddress = onlineMode ? siteUrl : wxString("localhost");
}

wxString storedLanguage(const wxString& company, const wxString& name)
{
    const wxString path = settingsFilePath(company, name);
    if (!wxFileName::FileExists(path))
        return "fr_FR";
    wxLogNull quiet;
    AtomicFileConfig config(path);
    wxString code;
    if (!config.Read("locale", &code))
        return "fr_FR";
    return knownLanguageOr(code, "fr_FR");
}

} // namespace mgx
