/*
 * Turns byte counts into short texts and estimates the time left from a sliding window of samples.
 * add() feeds the window, secondsLeft() divides the bytes still to come by the window's speed, and
 * progressText() joins the sizes and the time. The wording comes from ProgressWords, whose
 * patterns are filled one "%s" at a time from the left, so a translation must keep the order of
 * the values.
 */
#include "download_progress.h"

#include "translations.h"

#include <cmath>

namespace mgx {

namespace {

constexpr double measuredSpan = 5.0; // seconds of samples the speed is taken from
// What came while the save dialog was open reaches the file in a burst at
// first: the speed is measured from the end of the first second.
constexpr double warmUp = 1.0;

wxString number(double value, const ProgressWords& words)
{
    // 12.9 gives "12"; 3.27 gives 32 tenths, so "3,2"; 3.04 gives 30 tenths, so "3" without a
    // decimal.
    if (value >= 10)
        return wxString::Format("%.0f", std::floor(value));
    // One decimal, cut rather than rounded: never more than what came.
    const long tenths = static_cast<long>(std::floor(value * 10));
    wxString text = wxString::Format("%ld", tenths / 10);
    if (tenths % 10 != 0)
        text += words.decimalSeparator + wxString::Format("%ld", tenths % 10);
    return text;
}

wxString fill(const wxString& pattern, const wxString& value)
{
    wxString out = pattern;
    out.Replace("%s", value, false);
    return out;
}

} // namespace

ProgressWords ProgressWords::translated()
{
    ProgressWords words;
    // Pointers, so that each piece is replaced in place; a field missing from this list would stay
    // untranslated.
    for (wxString* text : {&words.decimalSeparator, &words.bytes, &words.kilobytes, &words.megabytes,
                           &words.gigabytes, &words.ofTotal, &words.withTimeLeft, &words.secondsLeft,
                           &words.minutesLeft, &words.hoursLeft})
        *text = translate(*text);
    return words;
}

wxString sizeText(std::uint64_t bytes, const ProgressWords& words)
{
    constexpr double k = 1024;
    const auto b = static_cast<double>(bytes);
    if (b < k)
        return fill(words.bytes, wxString::Format("%llu", static_cast<unsigned long long>(bytes)));
    // As number() cuts, 1048575 bytes read "1023 Ko" and not "1024 Ko"; one byte more reads "1
    // Mo".
    if (b < k * k)
        return fill(words.kilobytes, number(b / k, words));
    if (b < k * k * k)
        return fill(words.megabytes, number(b / (k * k), words));
    return fill(words.gigabytes, number(b / (k * k * k), words));
}

wxString progressText(std::uint64_t received, std::uint64_t total, std::optional<int> secondsLeft,
                      const ProgressWords& words)
{
    if (total == 0)
        return sizeText(received, words);
    wxString text = words.ofTotal;
    text.Replace("%s", sizeText(received, words), false);
    text.Replace("%s", sizeText(total, words), false);
    if (!secondsLeft)
        return text;
    // Minutes and hours are rounded up as well: 61 s reads as 2 min, 3600 s as 1 h and 3601 s as 2
    // h.
    const int s = *secondsLeft;
    wxString left;
    if (s < 60)
        left = fill(words.secondsLeft, wxString::Format("%d", s));
    else if (s < 3600)
        left = fill(words.minutesLeft, wxString::Format("%d", (s + 59) / 60));
    else
        left = fill(words.hoursLeft, wxString::Format("%d", (s + 3599) / 3600));
    wxString out = words.withTimeLeft;
    out.Replace("%s", text, false);
    out.Replace("%s", left, false);
    return out;
}

void TimeLeftEstimate::add(double seconds, std::uint64_t received)
{
    // A time or a count that goes back means the old samples no longer fit, so measuring starts
    // again, warm-up included.
    if (!samples_.empty() && (seconds < samples_.back().seconds || received < samples_.back().received))
        samples_.clear();
    // During the warm-up each sample replaces the one before. With samples at 0, 0.4, 0.8 and 1.2
    // s, the one at 0.8 s stays as the start of the measure.
    if (samples_.empty())
        start_ = seconds;
    else if (seconds - start_ < warmUp)
        samples_.clear();
    // With one sample a second, the one at 7 s pushes out the one at 1 s, since 2 s to 7 s already
    // covers the span. Two samples are kept however far apart they are, so a slow download can
    // still be measured.
    samples_.push_back({seconds, received});
    // Keep one sample older than the span, so that the span is covered whole.
    while (samples_.size() > 2 && seconds - samples_[1].seconds >= measuredSpan)
        samples_.pop_front();
}

std::optional<int> TimeLeftEstimate::secondsLeft(std::uint64_t total) const
{
    if (samples_.size() < 2 || total == 0)
        return std::nullopt;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double span = last.seconds - first.seconds;
    // Past this test the speed is above zero, so the division below is sound.
    if (span < 1.0 || last.received <= first.received)
        return std::nullopt;
    if (last.received >= total)
        return 0;
    const double speed = static_cast<double>(last.received - first.received) / span;
    // 3000000 bytes in 5 s make 600000 a second; 2000000 still to come take 3.33 s, told as 4.
    return static_cast<int>(std::ceil(static_cast<double>(total - last.received) / speed));
}

} // namespace mgx
