#pragma once
// Reads downloaded interface descriptions on a thread of its own, so that a
// large one (megabytes of XML) does not hold the window while it is decoded,
// parsed and checked. Each reading ends as a self-contained RibbonModel, with
// no window in it; the GUI thread applies it. Readings are done one at a
// time, in the order given, and delivered in that order.
//
// Off the GUI thread run only: the decoding of the bytes (local converters),
// the XML parser on UTF-8 bytes, and the model reader with the mode flags
// given and numbered controls. A text whose declaration names an encoding
// that needs one of the toolkit's shared converters is delivered unparsed,
// for the GUI thread to parse as before.

#include "ribbon_model.h"

#include <wx/string.h>

class wxXmlDocument;

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mgx {

struct DescriptionReading {
    enum class Outcome {
        Read,         // model holds the reading of the "ui" element
        NotADocument, // the text does not parse to a document with a root
        NoInterface,  // no "main" element holds a "ui"
        Unparsed,     // to be parsed on the GUI thread (see above)
    };
    unsigned long sequence = 0; // 1, 2, 3... in the order given
    wxString text;
    Outcome outcome = Outcome::NotADocument;
    RibbonModel model;
    int controls = 0; // the model's controls are numbered 1 to controls
};

class DescriptionReader {
public:
    // Called on the reader's thread with each reading, in order.
    using Deliver = std::function<void(std::unique_ptr<DescriptionReading>)>;

    explicit DescriptionReader(Deliver deliver);
    // Stops: the reading under way is abandoned, nothing more is delivered.
    ~DescriptionReader();

    DescriptionReader(const DescriptionReader&) = delete;
    DescriptionReader& operator=(const DescriptionReader&) = delete;

    // Queues the bytes of a downloaded file; returns its sequence number.
    // The flags are those of the program when the file arrived. 0 when the
    // thread could not be started (the bytes are left as they were): only
    // the first call may fail so, when nothing is queued.
    unsigned long read(std::string& bytes, bool debug, bool server);

    // What the reader's thread does with the bytes, done by the caller.
    static std::unique_ptr<DescriptionReading> readNow(const std::string& bytes, bool debug, bool server);

    // The same for a description parsed already, on any thread; the
    // reading's text is left empty. Start-up reads the description it
    // downloads on the download's thread.
    static std::unique_ptr<DescriptionReading> readDocument(const wxXmlDocument& doc, bool debug, bool server);

private:
    struct Job {
        unsigned long sequence;
        std::string bytes;
        bool debug, server;
    };

    void run();
    static std::unique_ptr<DescriptionReading> readOne(const Job& job, const std::atomic<bool>& stop);

    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    unsigned long lastSequence_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_; // started with the first reading
};

} // namespace mgx
