// The pctext command: shared pieces of its subcommands.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pctext::cli {

// A bad command line: one clear line on standard error, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int exitUsage = 2;
inline constexpr int exitStop = 3;

// Colours: decimal, 0x hexadecimal, or names such as "white-on-blue", "yellow-on-red",
// "blink-white-on-red". Returns the attribute byte.
std::int16_t parseColour(std::string_view text);
// Whole numbers within a range, with the option's name in the error.
std::int16_t parseNumber(std::string_view option, std::string_view text, int low, int high);

// The options every subcommand takes for headless runs and screenshots.
struct Session {
    bool headless = false;
    std::string keys;            // key script for the emulated PC (harness key names)
    std::string adapter = "vga"; // emulated adapter preset
    std::string screenshot;      // final screen
    std::string framesDir;       // screen at each key wait
};
// Takes the session option at argv[i] (and its value), if it is one; advances i.
bool takeSessionOption(Session& session, const std::vector<std::string>& args, std::size_t& i);
// Starts the display: on --headless the emulated PC with the preset and the key script (frames
// hook included); otherwise whatever pctext chooses (the real terminal in a terminal).
void startSession(const Session& session);
// Writes --screenshot if asked. Call while the final screen is still shown.
void finishSession(const Session& session);
// Gives the terminal back now (before printing results to standard output).
void releaseDisplay();

// Command-line text (UTF-8) to code page 437, with '?' for characters it lacks, and back.
std::string fromUtf8(std::string_view text);
std::string toUtf8Text(std::string_view cp437Text);

// Key names of the key scripts ("Up", "F10", ...) to scan codes of extended keys and back.
std::uint8_t extendedScan(std::string_view name);
std::string keyName(const std::string& key);
// "--exit-keys" as key names, "{Up}{Down}" or "Up,Down", to their scan codes.
std::string exitKeyScans(std::string_view names);

int demoMain(const std::vector<std::string>& args);
int messageMain(const std::vector<std::string>& args);
int inputMain(const std::vector<std::string>& args);
int windowMain(const std::vector<std::string>& args);

} // namespace pctext::cli
