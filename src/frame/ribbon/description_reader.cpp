/*
 * Runs a worker thread that takes jobs from a mutex-guarded queue and hands each reading to
 * deliver_. read() numbers and queues a job, run() waits for it, and readOne() decodes, parses and
 * builds the model outside the lock, so callers can go on queueing meanwhile. readNow() uses
 * readOne() on the caller's thread. stopping_ both ends the wait and serves readOne() as its stop
 * flag.
 */
#include "description_reader.h"

#include "interface_text.h"

#include <wx/xml/xml.h>

#include <system_error>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mgx {

DescriptionReader::DescriptionReader(Deliver deliver) : deliver_(std::move(deliver)) {}

// The flag is set under the mutex so that the worker can't miss it between testing its condition
// and going to sleep. The lock is released before the join, since run() needs it to wake. The join
// also waits for a deliver_ call in progress, so that callback must not wait for the destroying
// thread.
DescriptionReader::~DescriptionReader()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

unsigned long DescriptionReader::read(std::string& bytes, bool debug, bool server)
{
    unsigned long sequence;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread(&DescriptionReader::run, this);
            } catch (const std::system_error&) {
                return 0; // no thread to be had (limits reached)
            }
        }
        // Numbering and queueing under one lock keeps the sequence equal to the queue order. The
        // first number is 1, which leaves 0 free to report failure.
        sequence = ++lastSequence_;
        jobs_.push_back(Job{sequence, std::move(bytes), debug, server});
    }
    wake_.notify_one();
    return sequence;
}

std::unique_ptr<DescriptionReading> DescriptionReader::readNow(const std::string& bytes, bool debug, bool server)
{
    // A flag that stays false, as nothing can interrupt a reading done by the caller.
    const std::atomic<bool> never{false};
    return readOne(Job{0, bytes, debug, server}, never);
}

std::unique_ptr<DescriptionReading> DescriptionReader::readDocument(const wxXmlDocument& doc, bool debug, bool server)
{
    auto reading = std::make_unique<DescriptionReading>();
    const wxXmlNode* ui = findInterfaceUi(doc.GetRoot());
    if (!ui) {
        reading->outcome = doc.GetRoot() ? DescriptionReading::Outcome::NoInterface
                                         : DescriptionReading::Outcome::NotADocument;
        return reading;
    }
    RibbonReadSettings settings;
    settings.debug = debug;
    settings.server = server;
    settings.numbered = &reading->controls;
    reading->model = readRibbon(ui, settings);
    reading->outcome = DescriptionReading::Outcome::Read;
    return reading;
}

void DescriptionReader::run()
{
    // Below the GUI thread: on a busy machine the window comes first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::unique_ptr<DescriptionReading> reading = readOne(job, stopping_);
        // Frees the raw bytes before delivery, as job lives on until deliver_ returns.
        job.bytes = std::string();
        // A stop that came during readOne() makes its result void, whatever outcome it carries.
        if (stopping_)
            return; // what was read is let go here, on this thread
        deliver_(std::move(reading));
    }
}

std::unique_ptr<DescriptionReading> DescriptionReader::readOne(const Job& job, const std::atomic<bool>& stop)
{
    auto reading = std::make_unique<DescriptionReading>();
    reading->sequence = job.sequence;
    wxString text = decodeDownloadedText(job.bytes);
    reading->text.swap(text); // the toolkit's strings are copied, not moved
    // The decoded text is already stored, so the receiver can parse it without the bytes.
    if (needsEncodingConverter(reading->text)) {
        reading->outcome = DescriptionReading::Outcome::Unparsed;
        return reading;
    }

    // The document, a tree many times the text's size, goes with this scope.
    wxXmlDocument doc;
    if (!parseInterfaceText(reading->text, doc, stop)) {
        reading->outcome = DescriptionReading::Outcome::NotADocument;
        return reading;
    }
    const wxXmlNode* ui = findInterfaceUi(doc.GetRoot());
    if (!ui) {
        reading->outcome = DescriptionReading::Outcome::NoInterface;
        return reading;
    }
    RibbonReadSettings settings;
    settings.debug = job.debug;
    settings.server = job.server;
    settings.numbered = &reading->controls;
    settings.stop = &stop;
    reading->model = readRibbon(ui, settings);
    reading->outcome = DescriptionReading::Outcome::Read;
    return reading;
}

} // namespace mgx
