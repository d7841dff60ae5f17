// Recordings of a run: asciicast v2 (.cast) of what the terminal is sent, animated GIF (.gif).
// The pctext command's --record and the PCTEXT_RECORD of any host's headless run both record so.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pctext/display.hpp"
#include "pctext/screenshot.hpp"

namespace pctext::screenshot {

// A headless run has no real time, and its scripted keys arrive at once: each frame after the
// first also stands for this pause, a person's typing pace, on top of the virtual ticks.
inline constexpr double keyPauseSeconds = 0.4;
// How long a GIF shows its last frame.
inline constexpr int gifLastFrameCentiseconds = 200;

struct Recording {
    enum class Kind : std::uint8_t { HeadlessCast, TerminalCast, Gif };
    Kind kind = Kind::HeadlessCast;
    std::string path;
    std::string setting = "--record"; // what asked for it, at the start of its errors
    int rows = 25, columns = 80;      // the terminal's size (.cast)
    // .cast: the events, times in seconds from the start.
    std::vector<std::pair<double, std::string>> events;
    std::optional<display::Mirror> mirror;
    std::chrono::steady_clock::time_point start;
    // .gif: the screens and their times.
    std::vector<screenshot::Snapshot> screens;
    std::vector<double> times;
    int frames = 0;
};

// A headless run's recordings, taken at each key wait (recordFrame with the virtual ticks).
Recording startHeadlessCast(const std::string& path);
Recording startGif(const std::string& path);
// Either, by the file's extension (.cast or .gif, case ignored); nullopt for another.
std::optional<Recording> startHeadless(const std::string& path);
// A run in the real terminal: every byte written to it, timed as it goes out.
Recording startTerminalCast(const std::string& path);
void recordFrame(Recording& recording, std::uint32_t ticks);
// Writes the file (Error when it cannot be written).
void finishRecording(Recording& recording);

// The asciicast v2 text of a recording: a header line, then one event line each.
std::string castText(const Recording& recording);

} // namespace pctext::screenshot
