/*
 * Derives the engine's settings from process-wide values, and language lists and the print
 * settings' path from the caller's arguments. Nothing is cached here, so a later change to a
 * global shows only in a new engineSettings() call.
 */
#include "engine_settings.h"

#include "globals.h"
#include "origins.h"
#include "proxy_environment.h"
#include "settings.h"

#include <wx/filename.h>

namespace mgx {

std::vector<wxString> acceptLanguages(const wxString& languageCode)
{
    wxString tag = languageCode;
    tag.Replace("_", "-");
    tag.Trim().Trim(false);
    if (tag.empty())
        return {};
    const wxString language = tag.BeforeFirst('-');
    // Without a hyphen BeforeFirst returns the whole string, so "fr" is listed once, not twice; a
    // tag such as "-FR" has no language to add.
    if (language.empty() || language == tag)
        return {tag};
    return {tag, language};
}

std::vector<std::string> spellingLanguages(const wxString& languageCode)
{
    const wxString code = wxString(languageCode).Trim().Trim(false);
    if (code.empty())
        return {};
    // Only an underscore ends the language here: "ar" and "ar_AR" match, "ar-AR" passes on
    // unchanged.
    if (code.BeforeFirst('_') == "ar")
        return {"ar"};
    return {code.utf8_string()};
}

wxString printSettingsPath(const wxString& company, const wxString& name)
{
    const wxFileName store(settingsFilePath(company, name));
    // GetName drops the extension: a store at /a/b.conf gives /a/b-print.ini.
    return store.GetPathWithSep() + store.GetName() + "-print.ini";
}

engine::Settings engineSettings()
{
    engine::Settings settings;
    settings.cachePath = installDir + "/cache";
    settings.userAgent = userAgent;
    settings.languages = acceptLanguages(currentLanguage);
    // The server's pages may show notifications without asking first.
    if (!trustedOrigins.server().empty())
        settings.notificationOrigins.push_back(trustedOrigins.server().text());
    const ProxyEnvironment proxy = proxyEnvironment();
    if (proxy.anyProxy()) {
        settings.proxyHttp = proxy.http;
        settings.proxyHttps = proxy.https;
        settings.proxyAll = proxy.all;
        settings.proxyBypass = proxy.bypass;
    }
    return settings;
}

} // namespace mgx
