/*
 * Turns downloaded descriptions into ribbon models on one worker thread. read() queues the bytes
 * and returns a number; run() takes the jobs in turn, has readOne() decode and parse them, and
 * passes the result, marked with that number, to deliver_. That call is made on the worker thread,
 * not on the one that called read(). mutex_ guards the queue, while stopping_ is also read outside
 * it, during and after a reading.
 */
#include "description_reader.h"

#include "interface_text.h"

#include <wx/xml/xml.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mgx {

DescriptionReader::DescriptionReader(Deliver deliver) : deliver_(std::move(deliver)) {}

// Jobs still queued are dropped undelivered. The flag is set under the lock so that the worker
// cannot check its wait condition, miss the change and sleep through the wake-up. join() waits for
// a reading in progress to end.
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

unsigned long DescriptionReader::read(std::string bytes, bool debug, bool server)
{
    unsigned long sequence;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Number and queue place are taken under one lock, so jobs are read in the order of their
        // numbers.
        sequence = ++lastSequence_;
        jobs_.push_back(Job{sequence, std::move(bytes), debug, server});
        if (!thread_.joinable())
            thread_ = std::thread(&DescriptionReader::run, this);
    }
    wake_.notify_one();
    return sequence;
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
            // Moved out so that the lock is free during the reading and read() can queue more
            // meanwhile.
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::unique_ptr<DescriptionReading> reading = readOne(job);
        if (stopping_)
            return; // what was read is let go here, on this thread
        deliver_(std::move(reading));
    }
}

std::unique_ptr<DescriptionReading> DescriptionReader::readOne(Job& job)
{
    auto reading = std::make_unique<DescriptionReading>();
    reading->sequence = job.sequence;
    wxString text = decodeDownloadedText(job.bytes);
    reading->text.swap(text); // the toolkit's strings are copied, not moved
    job.bytes = std::string();
    if (needsEncodingConverter(reading->text)) {
        reading->outcome = DescriptionReading::Outcome::Unparsed;
        return reading;
    }

    // The document, a tree many times the text's size, goes with this scope.
    wxXmlDocument doc;
    if (!parseInterfaceText(reading->text, doc, stopping_)) {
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
    // Points into the heap object being returned, so it stays valid when the unique_ptr moves.
    settings.numbered = &reading->controls;
    settings.stop = &stopping_;
    reading->model = readRibbon(ui, settings);
    reading->outcome = DescriptionReading::Outcome::Read;
    return reading;
}

} // namespace mgx
