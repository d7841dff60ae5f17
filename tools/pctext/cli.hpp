// The pctext command: shared pieces of its subcommands.
#pragma once

#include <cstdint>
#include <functional>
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
// A result or a file that could not be written: a message, exit status 3.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Exit statuses, the same for every command (documented in the man page and in --help).
inline constexpr int exitOk = 0;       // OK, Yes, Enter
inline constexpr int exitCancel = 1;   // Cancel, No
inline constexpr int exitUsage = 2;    // bad options; no terminal
inline constexpr int exitStop = 3;     // error stop, a file or result that cannot be written
inline constexpr int exitWithheld = 4; // a masked value that would have gone to a terminal
inline constexpr int exitExitKey = 10; // + i: the i-th --exit-keys key (11 for the first)
inline constexpr int exitEscape = 255; // Escape

// A text for a message on standard error: a backslash doubled, and every byte that is not part of
// a printable character (ASCII, or well-formed UTF-8 from U+00A0 on) as \xHH, so that no control
// byte or sequence of a script's argument reaches the terminal. Every message goes through it.
std::string escapedForMessage(std::string_view text);

// For the whole run of a masked entry: the process is not dumpable (no core file, no debugger
// attaching), so that what is typed cannot be read from outside.
void keepSecret();
// Overwrites a string's bytes, its whole capacity, and empties it.
void wipe(std::string& secret);

// Colours: decimal, 0x hexadecimal, or names such as "white-on-blue", "yellow-on-red",
// "blink-white-on-red". Returns the attribute byte.
std::int16_t parseColour(std::string_view text);
// Whole numbers within a range, with the option's name in the error.
std::int16_t parseNumber(std::string_view option, std::string_view text, int low, int high);

// The options every subcommand takes for headless runs, screenshots and recordings.
struct Session {
    bool headless = false;
    std::string keys;            // key script for the emulated PC (key names)
    std::string adapter = "vga"; // emulated adapter preset
    std::string screenshot;      // the screen as last seen
    std::string framesDir;       // screen at each key wait
    std::string record;          // .cast or .gif recording
    // In a terminal the dialogs have it as whiptail has it: Ctrl+C is a key, not a signal (the
    // dialog stays and the calling script lives on), and the screen is centred in a larger
    // terminal (at its top left with --topleft). The demo keeps the library's defaults.
    bool asWhiptail = true;
    bool topLeft = false;
};
// Takes the session option at args[i] (and its value), if it is one; advances i.
bool takeSessionOption(Session& session, const std::vector<std::string>& args, std::size_t& i);
// Starts the display: on --headless the emulated PC with the preset and the key script (frames
// and recording hooks included); otherwise whatever pctext chooses (the real terminal).
// Output paths are checked first: a file whose folder does not exist is a WriteError.
void startSession(const Session& session);
// Notes the screen as the user sees it now: the one --screenshot will show. Called at every
// key wait, and by a dialog before it closes its windows.
void noteScreen();
// A moment the user sees without a key wait (a gauge's update): noted for the screenshot, and
// headless, frames and recordings take it as they take a key wait.
void presentation();
// Writes --screenshot (the screen last noted, or the current one if none was) and finishes a
// recording. Also called when the key script runs out.
void finishSession(const Session& session);
// The screen as the user last saw it (at the last key wait of a headless run), as text: a widget
// that ends by an exception has given its rows back by the time the run ends.
std::string lastScreenText();
// Gives the terminal back now (before printing results to standard output).
void releaseDisplay();
// finishSession() of the session started last, if any (the key script ran out).
void finishActiveSession();

// The options of whiptail that every dialog takes, and where its result goes.
struct Options {
    Session session;
    std::string title;     // in the window's top frame line
    std::string backtitle; // a line across the top of the screen
    std::optional<std::string> okButton, cancelButton, yesButton, noButton;
    bool defaultNo = false;
    std::optional<std::string> defaultItem;
    bool noCancel = false;
    bool scrollText = false;
    bool separateOutput = false;
    bool topLeft = false; // the box at the screen's top left, not centred
    std::optional<std::int16_t> colour;
    // Result routing: standard output unless a file or descriptor is named; whiptail's form of
    // the command line sends it to standard error.
    std::string output;
    std::optional<int> outputFd;
    bool toStandardError = false;
    bool whiptailForm = false;
};

// A command's own option: its name, whether it takes a value, and what to do with it.
struct OwnOption {
    const char* name;
    bool takesValue;
    std::function<void(const std::string& value)> take;
};
// Splits a command line into the common options (into `options`), the command's own ones and
// the positional arguments, which it returns. "--" ends the options. An unknown option is a
// UsageError naming it and `command` (none when it is empty).
// "--help" (or "-h") among the options prints `help` on standard output and throws HelpShown,
// which ends the command with status 0.
struct HelpShown {};
std::vector<std::string> parseArguments(const std::string& command,
                                        const std::vector<std::string>& args, Options& options,
                                        const char* help, const std::vector<OwnOption>& own = {});

// Delivers a result (UTF-8 text; a newline is added) where the options route it, checked to its
// end: a failed write, flush or close is a WriteError. A masked value is never written to a
// terminal: then nothing is written, standard error tells how to capture it, and the return is
// exitWithheld. Returns `status` otherwise.
int deliver(const Options& options, const std::string& text, int status, bool masked = false);
// The same with the bytes as they are (results of several lines, or none).
int deliverBytes(const Options& options, const std::string& bytes, int status, bool masked = false);
// For a masked entry whose result would go to a terminal (a descriptor, not an --output file):
// says how to capture it and returns true, so that the dialog can end before anything is typed.
bool withholdMaskedEarly(const Options& options);
// Writes a whole file, checked to its end (WriteError).
void writeFileChecked(const std::string& path, const std::string& content);

// The screen's code page, chosen before any text argument is read: --codepage N anywhere before
// "--" (the last one wins), else PCTEXT_CODEPAGE, else the page of the locale (LC_ALL, LC_CTYPE,
// LANG; pctext/codepage.hpp). A value that names no page is a UsageError.
void chooseCodePage(const std::vector<std::string>& args);
// A text argument (UTF-8) as the widgets take it: "\n" (a backslash and n) is a line break, and a
// letter that a line break cuts into two (a caller that wraps by bytes) is put whole before the
// break. Only for showing: results are made of the arguments' own bytes.
std::string textArgument(std::string_view text);

// A key name of the key table ("Up", "F10", "Shift+F1") to the scan code of its extended key.
std::uint8_t extendedScan(std::string_view name);
// "--exit-keys" as key names, "{Up}{Down}" or "Up,Down", to their scan codes.
std::string exitKeyScans(std::string_view names);

// The dialogs. Each takes its arguments after the command's name (in whiptail's form, all but
// the box option) and the options already set; it returns the exit status.
using Arguments = std::vector<std::string>;
int demoMain(const Arguments& args);
int messageMain(const Arguments& args, Options& options);
int inputMain(const Arguments& args, Options& options);
int passwordMain(const Arguments& args, Options& options);
int msgboxMain(const Arguments& args, Options& options);
int yesnoMain(const Arguments& args, Options& options);
int infoboxMain(const Arguments& args, Options& options);
int menuMain(const Arguments& args, Options& options);
int checklistMain(const Arguments& args, Options& options);
int radiolistMain(const Arguments& args, Options& options);
int gaugeMain(const Arguments& args, Options& options);
int textboxMain(const Arguments& args, Options& options);
int formMain(const Arguments& args, Options& options);

} // namespace pctext::cli
