#pragma once
// How far a download is, as a line of text: "3,2 Mo sur 24 Mo, 4 s
// restantes". The time left comes from the speed of the last few seconds,
// so that a download that slows down or speeds up is soon told right.

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <optional>

namespace mgx {

// The pieces the texts are made of, as the program writes them (French);
// translated() passes each through the translation table.
struct ProgressWords {
    wxString decimalSeparator = ",";
    wxString bytes = "%s octets";
    wxString kilobytes = "%s Ko";
    wxString megabytes = "%s Mo";
    wxString gigabytes = "%s Go";
    wxString ofTotal = "%s sur %s";
    wxString withTimeLeft = "%s, %s";
    wxString secondsLeft = "%s s restantes";
    wxString minutesLeft = "%s min restantes";
    wxString hoursLeft = "%s h restantes";

    static ProgressWords translated();
};

// "900 octets", "3,2 Mo", "24 Mo": one decimal below ten, none above.
wxString sizeText(std::uint64_t bytes, const ProgressWords& words);

// "3,2 Mo sur 24 Mo, 4 s restantes"; without a known total only what came,
// without an estimate no time left.
wxString progressText(std::uint64_t received, std::uint64_t total, std::optional<int> secondsLeft,
                      const ProgressWords& words);

// The time left, from how much came in the last few seconds (those after
// the first second).
class TimeLeftEstimate {
public:
    // received bytes at the time `seconds` (any steady clock).
    void add(double seconds, std::uint64_t received);
    // Whole seconds left, rounded up; none while less than a second has been
    // measured, with no total, or with nothing coming.
    std::optional<int> secondsLeft(std::uint64_t total) const;

private:
    struct Sample {
        double seconds;
        std::uint64_t received;
    };
    std::deque<Sample> samples_;
    double start_ = 0; // the first sample's time
};

} // namespace mgx
