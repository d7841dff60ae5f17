// Headless runs of any host from its environment: PCTEXT_KEYS, PCTEXT_SCREENSHOT, PCTEXT_FRAMES,
// PCTEXT_RECORD (pctext/display.hpp).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "platform/machine.hpp"

namespace pctext::platform {

namespace {

namespace fs = std::filesystem;

// Zero until pctext::screenshot supplies them; constant-initialised, so the order of static
// initialisation does not matter.
display::Pictures pictures{};

struct Harness {
    bool on = false;
    bool ended = false;
    std::string screenshot;
    std::string frames;
    bool recording = false;
    std::string frameExtension = ".png";
    int frameCount = 0;
};
Harness harness;

std::optional<std::string> setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// A setting that cannot be followed (status 2), or a run that cannot go on (status 3): a stop.
[[noreturn]] void refuse(const std::string& message, int status) {
    stop(message.c_str(), status == 2 ? Ending::Setup : Ending::Run);
}

// A picture's folder must exist and be writable, so that the end of the run can write it.
void checkFolder(const char* name, const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    std::error_code error;
    if (!fs::is_directory(parent, error))
        refuse(std::string(name) + ": cannot write " + path + ": the folder " + parent.string() +
                   " does not exist",
               3);
    if (::access(parent.c_str(), W_OK) != 0)
        refuse(std::string(name) + ": cannot write " + path + ": the folder " + parent.string() +
                   " is not writable",
               3);
}

// Writes the screenshot and the recording once, at whichever end comes first.
void finish() {
    if (!harness.on || harness.ended) return;
    harness.ended = true;
    const char* what = "PCTEXT_SCREENSHOT: ";
    try {
        if (!harness.screenshot.empty()) pictures.writeNoted(harness.screenshot.c_str());
        what = ""; // the recording's errors name their setting
        if (harness.recording) pictures.finishRecording();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pctext: %s%s\n", what, e.what());
        std::fflush(stderr);
        std::_Exit(3); // from within exit(): a second exit() would be undefined
    }
}

void atExit() {
    finish();
}

} // namespace

void startHarness(bool asked) {
    const std::optional<std::string> keys = setting("PCTEXT_KEYS");
    const std::optional<std::string> shot = setting("PCTEXT_SCREENSHOT");
    const std::optional<std::string> frames = setting("PCTEXT_FRAMES");
    const std::optional<std::string> record = setting("PCTEXT_RECORD");
    // Without a terminal and without settings, the run stays as before: its first key wait says
    // that there is no terminal.
    if (!asked && !keys && !shot && !frames && !record) return;
    if ((shot || frames || record) && pictures.writeNow == nullptr)
        refuse(std::string(shot     ? "PCTEXT_SCREENSHOT"
                           : frames ? "PCTEXT_FRAMES"
                                    : "PCTEXT_RECORD") +
                   " needs the program linked with pctext::screenshot (pkg-config "
                   "pctext-screenshot); nothing is run",
               2);
    if (record) {
        if (!pictures.startRecording(record->c_str()))
            refuse("PCTEXT_RECORD: name a .cast or .gif file", 2);
        checkFolder("PCTEXT_RECORD", *record);
        harness.recording = true;
    }
    if (shot) {
        if (!pictures.knownFormat(shot->c_str()))
            refuse("PCTEXT_SCREENSHOT: name a .png, .txt, .ans or .html file", 2);
        checkFolder("PCTEXT_SCREENSHOT", *shot);
        harness.screenshot = *shot;
        harness.frameExtension = fs::path(*shot).extension().string();
    }
    if (frames) {
        std::error_code error;
        if (!fs::is_directory(*frames, error)) {
            checkFolder("PCTEXT_FRAMES", *frames);
            if (!fs::create_directory(*frames, error))
                refuse("PCTEXT_FRAMES: cannot make the folder " + *frames + ": " + error.message(),
                       3);
        }
        harness.frames = *frames;
    }
    std::vector<std::uint16_t> words;
    try {
        // Typed as a terminal types it, as the command's --keys: UTF-8, each character the
        // page's code.
        words = emulator::parseKeys(codepage::fromUtf8(codepage::screen(), keys.value_or(""),
                                                       static_cast<char>(cp437::standIn)));
    } catch (const std::invalid_argument& e) {
        refuse(std::string("PCTEXT_KEYS: ") + e.what(), 2);
    }
    harness.on = true;
    machine().noTerminal = false;
    emulator::scriptKeys(words);
    harness.on = true; // scriptKeys leaves the run to the program; this one is the harness's
    std::atexit(atExit);
}

bool harnessOn() {
    return harness.on;
}

void leaveToProgram() {
    harness.on = false;
}

void harnessKeyWait() {
    if (!harness.on) return;
    try {
        if (!harness.screenshot.empty()) pictures.note();
        if (!harness.frames.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "%04d", ++harness.frameCount);
            const fs::path file = fs::path(harness.frames) / (name + harness.frameExtension);
            pictures.writeNow(file.c_str());
        }
        if (harness.recording) pictures.recordFrame();
    } catch (const std::exception& e) {
        shutdown();
        refuse(e.what(), 3);
    }
}

void scriptRanOut() {
    finish();
    shutdown();
    refuse("the key script ran out while the program waited for a key", 3);
}

} // namespace pctext::platform

namespace pctext::display {

void supplyPictures(const Pictures& supplied) {
    platform::pictures = supplied;
}

} // namespace pctext::display
