#include "settings.h"

#include "atomic_file_config.h"
#include "translations.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "globals.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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

// Which version of the file the store holds: another copy of the program
// replaces the file (rename) at each of its writes.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    off_t size = -1;

    bool operator==(const FileVersion& o) const
    {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && size == o.size;
    }
};
FileVersion loadedVersion;

FileVersion versionOf(const wxString& path)
{
    FileVersion version;
    struct stat info {};
    if (::stat(path.utf8_str(), &info) == 0)
        version = {info.st_dev, info.st_ino, info.st_mtim, info.st_size};
    return version;
}

// The program's own store: opened by openSettings on a file of its own.
AtomicFileConfig* fileStore() { return dynamic_cast<AtomicFileConfig*>(store()); }

void reload(const wxString& path)
{
    // A damaged file must not stop the program: lines the store cannot read
    // are skipped without a message box.
    wxLogNull quiet;
    loadedVersion = versionOf(path);
    delete wxConfigBase::Set(new AtomicFileConfig(path));
}

// What another copy wrote since the last look is read before a value is.
void refresh()
{
    if (AtomicFileConfig* current = fileStore()) {
        const wxString path = current->path();
        if (!(versionOf(path) == loadedVersion))
            reload(path);
    }
}

// Held while a change is read, applied and written: two copies of the program
// that write at once each keep the other's values. The lock is a file of its
// own, since the settings file itself is replaced at every write.
class WriteLock {
public:
    explicit WriteLock(const wxString& settingsPath)
        : fd_(::open((settingsPath + ".lock").utf8_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~WriteLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_;
};

// Re-reads the file under the lock, applies change alone and replaces the
// file; a store that is not the program's file (tests) is changed in place.
template <class Change>
void changeSetting(Change change)
{
    if (!store())
        return;
    AtomicFileConfig* current = fileStore();
    if (!current) {
        change(*store());
        store()->Flush();
        return;
    }
    const wxString path = current->path();
    WriteLock lock(path);
    reload(path);
    change(*store());
    store()->Flush();
    loadedVersion = versionOf(path);
}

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
    reload(path);
}

bool readSetting(const wxString& key, wxString& value)
{
    refresh();
    return store() && store()->Read(key, &value);
}

bool readSetting(const wxString& key, long& value)
{
    refresh();
    return store() && store()->Read(key, &value);
}

void writeSetting(const wxString& key, const wxString& value)
{
    changeSetting([&](wxConfigBase& config) { config.Write(key, value); });
}

void writeSetting(const wxString& key, long value)
{
    changeSetting([&](wxConfigBase& config) { config.Write(key, value); });
}

void deleteSetting(const wxString& key)
{
    changeSetting([&](wxConfigBase& config) { config.DeleteEntry(key, false); });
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
