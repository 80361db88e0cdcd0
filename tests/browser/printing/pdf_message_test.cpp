// The message that tells how printing to PDF went.

#include "globals.h"
#include "pdf_print_client.h"

#include <gtest/gtest.h>

namespace mgx {
namespace {

TEST(PdfPrintMessage, WithoutTranslationsTheTextsStandAsWritten)
{
    // The map is shared by the whole process, so entries left by another test would change the
    // texts expected here.
    translations.clear();
    EXPECT_EQ(pdfPrintMessage("/tmp/x.pdf", true), "The file \"/tmp/x.pdf\" is saved.");
    EXPECT_EQ(pdfPrintMessage("/tmp/x.pdf", false), "The file \"/tmp/x.pdf\" could not be saved.");
    // A path holding "%s" must come out unchanged, which fails if the path is ever used as a
    // format string.
    EXPECT_EQ(pdfPrintMessage("/tmp/100%s.pdf", true), "The file \"/tmp/100%s.pdf\" is saved.");
}

TEST(PdfPrintMessage, EachTextIsTranslated)
{
    translations.clear();
    // The keys are the pieces around the quoted path, so "The file" serves both outcomes.
    translations["The file"] = "Le fichier";
    translations["is saved."] = wxString::FromUTF8("est enregistré.");
    translations["could not be saved."] = wxString::FromUTF8("n'a pas pu être enregistré.");
    EXPECT_EQ(pdfPrintMessage("/tmp/x.pdf", true), wxString::FromUTF8("Le fichier \"/tmp/x.pdf\" est enregistré."));
    EXPECT_EQ(pdfPrintMessage("/tmp/x.pdf", false),
              wxString::FromUTF8("Le fichier \"/tmp/x.pdf\" n'a pas pu être enregistré."));
    // EXPECT_EQ does not end the test on failure, so this still runs and later tests see no
    // French.
    translations.clear();
}

} // namespace
} // namespace mgx
