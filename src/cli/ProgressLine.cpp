/*
 * Builds the progress line from fixed-width fields. Byte counts are scaled by 1024, at most three
 * digits before the point. Times are shown as [h:]mm:ss. The rate is withheld until half a second
 * has passed.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pyxa::cli {

namespace {

// A rate measured over less than half a second is too noisy, so BytesPerSecond gives nothing until
// then.
constexpr double kMinimumRateSeconds = 0.5;
// 360000 seconds, i.e. 100 hours; TimeLeftText shows "--" from there on.
constexpr int64_t kLongestTimeLeft = 100 * 3600;
constexpr size_t kPhaseWidth = 10;
constexpr size_t kByteCountWidth = 8;
constexpr size_t kRateWidth = 10;

std::string PadLeft(const std::string& text, size_t width)
{
    // Text longer than the width is kept whole, so an oversized field widens the line instead of
    // being cut.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string TwoDigits(int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

const char* PhaseWord(TProgressPhase phase)
{
    switch (phase) {
    case TProgressPhase::Adding: return "Adding";
    case TProgressPhase::Saving: return "Saving";
    case TProgressPhase::Extracting: return "Extracting";
    case TProgressPhase::Testing: return "Testing";
    case TProgressPhase::Encrypting: return "Encrypting";
    case TProgressPhase::Decrypting: return "Decrypting";
    }
    return "";
}

// A total of 0 counts as finished. Division truncates, so 999 of 1000 shows 99 until the end.
int Percent(int64_t done, int64_t total)
{
    if (total <= 0 || done >= total)
        return 100;
    return static_cast<int>(std::max<int64_t>(done, 0) * 100 / total);
}

}  // namespace

std::string ByteCountText(int64_t bytes)
{
    // Negative counts print as "0 B".
    if (bytes < 1000)
        return std::to_string(std::max<int64_t>(bytes, 0)) + " B";
    // The point is written by hand: the line reads the same in every locale.
    static constexpr std::array<const char*, 5> kUnits {"KB", "MB", "GB", "TB", "PB"};
    double unit = 1.0;
    int64_t tenths = 0;
    size_t index = 0;
    // Scales up until the rounded tenths fit in four digits. E.g. 1536 bytes gives 15 tenths, "1.5
    // KB"; 1023999 bytes round to 10000 tenths of a KB, so it moves on and shows "1.0 MB".
    for (; index < kUnits.size(); ++index) {
        unit *= 1024.0;
        tenths = std::llround(static_cast<double>(bytes) * 10.0 / unit);
        if (tenths < 10000)
            break;
    }
    // If even PB leaves more than four digits, the loop ends past the table; the index is clamped
    // and the value is shown in PB with more digits.
    index = std::min(index, kUnits.size() - 1);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[index];
}

std::string TimeLeftText(int64_t seconds)
{
    if (seconds >= kLongestTimeLeft)
        return "--";
    seconds = std::max<int64_t>(seconds, 0);
    // E.g. 3725 s gives 1 h 2 min 5 s, "1:02:05"; 59 s gives "0:59".
    const int64_t hours = seconds / 3600;
    const int64_t minutes = seconds / 60 % 60;
    const std::string minutesAndSeconds = TwoDigits(seconds % 60);
    if (hours == 0)
        return std::to_string(minutes) + ":" + minutesAndSeconds;
    return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + minutesAndSeconds;
}

std::optional<double> BytesPerSecond(int64_t bytes, double elapsedSeconds)
{
    if (elapsedSeconds < kMinimumRateSeconds || bytes <= 0)
        return std::nullopt;
    return static_cast<double>(bytes) / elapsedSeconds;
}

std::string ProgressLineText(TProgressPhase phase, int64_t doneBytes, int64_t totalBytes,
                             std::optional<double> bytesPerSecond)
{
    const double rate = bytesPerSecond.value_or(0.0);
    std::string rateText = "--";
    // Without a rate, the time left is known only when the run is complete ("0:00").
    std::string leftText = doneBytes >= totalBytes ? TimeLeftText(0) : "--";
    if (rate > 0.0) {
        rateText = ByteCountText(std::llround(rate)) + "/s";
        // Rounded up, so a fraction of a second left still shows as a second. Capped at the limit
        // so TimeLeftText prints "--" and the conversion stays in range.
        const double seconds = std::ceil(static_cast<double>(totalBytes - doneBytes) / rate);
        leftText = TimeLeftText(static_cast<int64_t>(std::min(seconds, static_cast<double>(kLongestTimeLeft))));
    }
    return PadRight(PhaseWord(phase), kPhaseWidth) + " " + PadLeft(std::to_string(Percent(doneBytes, totalBytes)), 3) +
           "%  " + PadLeft(ByteCountText(doneBytes), kByteCountWidth) + " of " + ByteCountText(totalBytes) + "  " +
           PadLeft(rateText, kRateWidth) + "  " + leftText + " left";
}

}  // namespace pyxa::cli
