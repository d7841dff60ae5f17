// The pictures and recordings of headless runs (PCTEXT_SCREENSHOT, PCTEXT_FRAMES, PCTEXT_RECORD;
// pctext/display.hpp), supplied to pctext as the program starts. The build links this file into
// every program that links pctext::screenshot (the linker is told to keep
// pctext_screenshot_pictures).
#include <cctype>
#include <optional>
#include <string>

#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/screenshot.hpp"
#include "record.hpp"

namespace pctext::screenshot {

namespace {

std::optional<Snapshot> noted;
std::optional<Recording> recording;

void note() {
    noted = capture();
}

void writeNoted(const char* path) {
    write(noted ? *noted : capture(), path);
}

void writeNow(const char* path) {
    write(capture(), path);
}

bool knownFormat(const char* path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".txt" || ext == ".ans" || ext == ".html";
}

bool recordingStart(const char* path) {
    recording = startHeadless(path);
    if (recording) recording->setting = "PCTEXT_RECORD";
    return recording.has_value();
}

void recordingFrame() {
    if (recording) recordFrame(*recording, emulator::ticks());
}

void recordingFinish() {
    if (!recording) return;
    Recording done = std::move(*recording);
    recording.reset(); // written once, whichever end comes first
    finishRecording(done);
}

} // namespace

} // namespace pctext::screenshot

extern "C" {
// The symbol the linker keeps; its initialiser supplies the pictures.
extern const bool pctext_screenshot_pictures;
const bool pctext_screenshot_pictures = [] {
    using namespace pctext::screenshot;
    pctext::display::supplyPictures(
        {note, writeNoted, writeNow, knownFormat, recordingStart, recordingFrame, recordingFinish});
    return true;
}();
}
