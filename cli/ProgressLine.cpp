#include "ProgressLine.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double Mebibyte = 1024.0 * 1024.0;

std::string Formatted(const char* format, double a, double b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Duration(double seconds)
{
    const auto whole = static_cast<long long>(std::llround(seconds));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

ProgressLine::ProgressLine(Write write, std::function<Clock::time_point()> now)
    : m_write(std::move(write))
    , m_now(std::move(now))
{
}

ProgressLine::~ProgressLine()
{
    Clear();
}

std::string ProgressLine::Describe(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount,
                                   double secondsSoFar)
{
    std::string text = "piece " + std::to_string(piecesDone) + " of " + std::to_string(pieceCount) + ", ";
    text += Formatted("%.1f of %.1f MiB", static_cast<double>(bytesDone) / Mebibyte,
                      static_cast<double>(byteCount) / Mebibyte);
    // A rate and a time left only once there is something to measure them by.
    if (bytesDone > 0 && secondsSoFar > 0) {
        const double rate = static_cast<double>(bytesDone) / secondsSoFar;
        text += Formatted(", %.1f MiB/s", rate / Mebibyte);
        text += ", " + Duration(static_cast<double>(byteCount - bytesDone) / rate) + " left";
    }
    return text;
}

bool ProgressLine::PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount)
{
    const Clock::time_point now = m_now();
    if (!m_started) {
        m_started = true;
        m_start = now;
    } else if (now - m_lastDrawn < MinimumInterval) {
        return true;
    }
    m_lastDrawn = now;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const std::string text = Describe(piecesDone, pieceCount, bytesDone, byteCount, seconds);
    // Spaces cover what is left of a longer line before: no terminal control sequence is
    // needed, so the Windows console shows it as well.
    const std::size_t padding = m_shownLength > text.size() ? m_shownLength - text.size() : 0;
    std::string line = "\r";
    line.append(text).append(padding, ' ');
    m_write(line);
    m_shownLength = text.size();
    return true;
}

void ProgressLine::Clear()
{
    if (m_shownLength == 0)
        return;
    // Appended to one string, not added up from temporaries: g++ 12 at -O3 warns falsely of an
    // overlapping copy in a literal + std::string&& (-Wrestrict, GCC bug 105329).
    std::string blank = "\r";
    blank.append(m_shownLength, ' ').append("\r");
    m_write(blank);
    m_shownLength = 0;
}
