#pragma once
// A print system of the test's own: Debian's CUPS server (cupsd) in a
// temporary folder, reached through its socket (CUPS_SERVER), with one queue
// "PDF" on Debian's PDF printer (cups-pdf), the default printer, writing its
// files into the folder. cups-pdf reads its settings from
// /etc/cups/cups-pdf-<queue device>.conf: a file of the test's own there,
// removed when the object goes, sends them to the folder. Needs root.

#include "child_process.h"

#include <test_support.h>

#include <memory>
#include <string>
#include <vector>

namespace mgx::e2e {

class PrintSystem {
public:
    PrintSystem(); // throws std::runtime_error saying why it cannot run here
    ~PrintSystem();
    PrintSystem(const PrintSystem&) = delete;
    PrintSystem& operator=(const PrintSystem&) = delete;

    // For the programs that print: CUPS_SERVER.
    Environment environment() const;
    static const char* printer() { return "PDF"; }

    // The PDF files the printer wrote so far, by name.
    std::vector<std::string> outputs() const;
    // The jobs printed so far, from the server's page log: each with its
    // impressions (pages times copies).
    struct Job {
        int id = 0;
        int impressions = 0;
    };
    std::vector<Job> jobs() const;
    // Its error log, for failure messages.
    std::string describe() const;

private:
    test::TempDir temp_;
    std::string root_;
    std::string instanceConfig_;
    std::unique_ptr<ChildProcess> cupsd_;
};

} // namespace mgx::e2e
