/*
 * Defines the process-wide values and what they hold until start-up code replaces them.
 */
#include "globals.h"

namespace mgx {

wxString installDir;
wxString appName = "MGX";
wxString appCompany = "VANTRIC";
wxString appMail = "contact@vantric.example";
wxString appPhone = "+33 1 00 00 00 00";
wxString appDomain = "www.vantric.example";
wxString siteUrl = "http://www.vantric.example";
// Empty until readDescriptor copies siteUrl here.
wxString serverAddress;
wxString currentLanguage = "fr_FR";
wxString moduleLetter = "c";
wxString userAgent = "VANTRIC";
wxString interfaceText;
wxXmlDocument interfaceDocument;
TranslationTable translations;

bool serverMode = false;
bool onlineMode = false;
bool debugMode = false;
bool engineStarted = false;
bool firstRun = false;

// readDescriptor falls back to the same 800 when "port" is not a number from 1 to 65535.
long webServerPort = 800;

} // namespace mgx
