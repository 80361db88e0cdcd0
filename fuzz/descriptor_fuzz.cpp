// An "app.xml", read both ways the program reads one: readDescriptor from the
// working directory and peekDescriptorNames by path. Both agree, a failed
// read changes no process-wide value, the port is a real port, and every
// origin taken from "origins" is one that reads back as itself.
#include "fuzz_support.h"

#include "descriptor.h"
#include "globals.h"
#include "origins.h"

#include <wx/filefn.h>

namespace {

const wxString unset = "\x01unset";

void resetValues()
{
    mgx::appName = mgx::appCompany = mgx::appMail = mgx::appPhone = mgx::appDomain = unset;
    mgx::siteUrl = mgx::serverAddress = unset;
    mgx::webServerPort = -1;
}

bool valuesUnset()
{
    return mgx::appName == unset && mgx::appCompany == unset && mgx::appMail == unset && mgx::appPhone == unset &&
           mgx::appDomain == unset && mgx::siteUrl == unset && mgx::serverAddress == unset &&
           mgx::webServerPort == -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mgx::fuzz::setUp();
    // readDescriptor reads "app.xml" from the working directory.
    wxSetWorkingDirectory(mgx::fuzz::scratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using mgx::fuzz::check;
    const wxString path = mgx::fuzz::writeScratch("app.xml", data, size);

    resetValues();
    const bool read = mgx::readDescriptor();
    if (!read) {
        check(valuesUnset(), "a failed read changes nothing");
    } else {
        check(mgx::siteUrl == "http://" + mgx::appDomain, "siteUrl from domain");
        check(mgx::serverAddress == mgx::siteUrl, "serverAddress is siteUrl");
        check(mgx::webServerPort > 0 && mgx::webServerPort < 65536, "port in range");
        for (const mgx::Origin& origin : mgx::trustedOrigins.listed()) {
            check(!origin.empty() && origin.port > 0 && origin.port < 65536, "a listed origin has a port");
            check(mgx::originOf(origin.text()) == origin, "a listed origin reads back as itself");
            check(mgx::trustedOrigins.kindOf(origin.text() + "/x") == mgx::OriginKind::Listed ||
                      mgx::trustedOrigins.isServer(origin.text()),
                  "a listed origin's pages are listed");
        }
    }

    wxString company = unset, name = unset;
    const bool peeked = mgx::peekDescriptorNames(path, company, name);
    check(peeked == read, "peek and read agree on the file");
    if (peeked)
        check(company == mgx::appCompany && name == mgx::appName, "peek and read agree on the names");
    else
        check(company == unset && name == unset, "a failed peek changes nothing");
    return 0;
}
