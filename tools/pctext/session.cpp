// Headless runs, screenshots, frames and recordings of the pctext command.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "cli.hpp"
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/screenshot.hpp"
#include "record.hpp"

namespace pctext::cli {

namespace fs = std::filesystem;

using screenshot::finishRecording;
using screenshot::recordFrame;
using screenshot::Recording;
using screenshot::startGif;
using screenshot::startHeadlessCast;
using screenshot::startTerminalCast;

namespace {

// Drives one run from its options to its output files. takeSessionOption fills a Session,
// startSession checks it and hooks callbacks into the display, and finishSession writes the
// recording and the screenshot. In between, the state sits in the file-wide Seen object, which
// atKeyWait updates when the program waits for a key. startSession has to come first, since it
// resets that state.
std::string lowerExtension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The extension is compared in lower case with its dot, so OUT.PNG passes and a name without an
// extension fails.
bool knownFormat(const std::string& path) {
    const std::string ext = lowerExtension(path);
    return ext == ".png" || ext == ".txt" || ext == ".ans" || ext == ".html";
}

// The folder a file goes into must exist already: pctext makes no folders but --frames' own.
void checkFolderOf(const std::string& option, const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as out.png has an empty parent path, which stands for the current folder.
    if (parent.empty()) parent = ".";
    std::error_code error;
    if (!fs::is_directory(parent, error))
        throw WriteError(option + ": cannot write " + path + ": the folder " + parent.string() +
                         " does not exist");
    if (::access(parent.c_str(), W_OK) != 0)
        throw WriteError(option + ": cannot write " + path + ": the folder " + parent.string() +
                         " is not writable");
}

// What the run has seen, for the files written at its end.
struct Seen {
    std::optional<Session> session;           // a copy: it outlives the command that started it
    // Empty until the first noteScreen; the readers below then take a fresh capture instead.
    std::optional<screenshot::Snapshot> last; // the screen as last noted
    int frames = 0;
    std::optional<Recording> recording;
    bool finished = false;
};
Seen seen;

void saveFrame() {
    char name[32];
    // The count is raised before use, so the first file is 0001; the zeros keep names in order up
    // to 9999.
    std::snprintf(name, sizeof name, "%04d", ++seen.frames);
    // Frames take the format of --screenshot: with shot.html they are 0001.html and so on, without
    // it PNG.
    const std::string ext = seen.session->screenshot.empty()
                                ? std::string(".png")
                                : fs::path(seen.session->screenshot).extension().string();
    screenshot::write(screenshot::capture(), fs::path(seen.session->framesDir) / (name + ext));
}

// A key wait: what the user sees while the program waits. Frames and the recordings of
// headless runs are taken here too.
void atKeyWait() {
    noteScreen();
    // A terminal run needs only the noted screen here: its recording is fed by the output
    // callback.
    if (!seen.session->headless) return;
    if (!seen.session->framesDir.empty()) saveFrame();
    if (seen.recording) recordFrame(*seen.recording, emulator::ticks());
}

} // namespace

bool takeSessionOption(Session& session, const std::vector<std::string>& args, std::size_t& i) {
    const std::string& a = args[i];
    // Fetching the value moves the caller's index onto it, while a stays bound to the option's own
    // text for the messages.
    auto value = [&]() -> const std::string& {
        if (i + 1 == args.size()) throw UsageError(a + " needs a value");
        return args[++i];
    };
    if (a == "--headless") {
        session.headless = true;
    } else if (a == "--keys") {
        session.keys = value();
    } else if (a == "--adapter") {
        session.adapter = value();
        if (!emulator::presetAdapter(session.adapter)) {
            std::string names;
            for (const emulator::Preset& p : emulator::presets())
                names += std::string(" ") + p.name;
            throw UsageError("unknown adapter '" + session.adapter + "'; one of:" + names);
        }
    } else if (a == "--screenshot") {
        session.screenshot = value();
        if (!knownFormat(session.screenshot))
            throw UsageError("--screenshot: name a .png, .txt, .ans or .html file");
    } else if (a == "--frames") {
        session.framesDir = value();
    } else if (a == "--record") {
        session.record = value();
        const std::string ext = lowerExtension(session.record);
        if (ext != ".cast" && ext != ".gif")
            throw UsageError("--record: name a .cast or .gif file");
    } else {
        // The index is unchanged here, so the caller can try the argument as something else.
        return false;
    }
    return true;
}

void startSession(const Session& session) {
    seen = Seen{};
    seen.session = session;
    const bool gif = lowerExtension(session.record) == ".gif";
    if (!session.headless) {
        if (!session.keys.empty() || session.adapter != "vga" || !session.framesDir.empty())
            throw UsageError("--keys, --adapter and --frames go with --headless");
        if (gif) throw UsageError("--record FILE.gif goes with --headless (use .cast here)");
    }
    if (!session.screenshot.empty()) checkFolderOf("--screenshot", session.screenshot);
    if (!session.record.empty()) checkFolderOf("--record", session.record);
    std::vector<std::uint16_t> keys;
    if (session.headless) {
        try {
            // The script is typed as a terminal types it: UTF-8, each character the page's code.
            keys = emulator::parseKeys(codepage::fromUtf8(codepage::screen(), session.keys,
                                                          static_cast<char>(cp437::standIn)));
        } catch (const std::invalid_argument& e) {
            throw UsageError(std::string("--keys: ") + e.what());
        }
    }
    if (!session.framesDir.empty()) {
        std::error_code error;
        if (!fs::is_directory(session.framesDir, error)) {
            checkFolderOf("--frames", session.framesDir);
            if (!fs::create_directory(session.framesDir, error))
                throw WriteError("--frames: cannot make the folder " + session.framesDir + ": " +
                                 error.message());
        }
    }
    if (!session.headless) {
        if (session.asWhiptail) {
            display::receiveCtrlC(true);
            display::placeCentred(!session.topLeft);
        }
        if (!session.screenshot.empty()) display::onKeyWait(atKeyWait);
        if (!session.record.empty()) {
            seen.recording = startTerminalCast(session.record);
            display::onOutput([](std::string_view bytes) {
                // Only the bytes here: the first ones go out while the display is being chosen.
                Recording& r = *seen.recording;
                const std::chrono::duration<double> t = std::chrono::steady_clock::now() - r.start;
                r.events.emplace_back(t.count(), std::string(bytes));
            });
        }
        return;
    }
    const codepage::Page page = codepage::screen(); // chosen already; the power cycle sets 437
    emulator::powerCycle();
    emulator::setCodePage(page);
    emulator::setAdapter(*emulator::presetAdapter(session.adapter));
    emulator::scriptKeys(keys);
    if (!session.record.empty())
        seen.recording = gif ? startGif(session.record) : startHeadlessCast(session.record);
    display::onKeyWait(atKeyWait);
}

void presentation() {
    if (seen.session && seen.session->headless && !seen.finished)
        atKeyWait();
    else
        noteScreen();
}

void noteScreen() {
    seen.last = screenshot::capture();
}

void finishSession(const Session& session) {
    if (seen.finished || !seen.session) return;
    // Set before the files are written: if a write throws, a later call does not try again.
    seen.finished = true;
    // Unhooked first, so that no further key wait adds frames or changes the last screen while the
    // files are written.
    display::onKeyWait({});
    if (seen.recording) {
        // A terminal's size is read at the end of the run; a headless recording keeps the size it
        // already holds.
        if (!session.headless) {
            const display::Size size = display::terminalSize();
            seen.recording->rows = size.rows;
            seen.recording->columns = size.columns;
        }
        finishRecording(*seen.recording);
        seen.recording.reset();
    }
    // The screen of the last key wait is preferred to the present one, which may have changed
    // since.
    if (!session.screenshot.empty())
        screenshot::write(seen.last ? *seen.last : screenshot::capture(), session.screenshot);
}

std::string lastScreenText() {
    return screenshot::text(seen.last ? *seen.last : screenshot::capture());
}

// For callers without the Session at hand: it uses the stored copy, and does nothing before a
// start or after a finish.
void finishActiveSession() {
    if (seen.session) finishSession(*seen.session);
}

void releaseDisplay() {
    display::release();
}

} // namespace pctext::cli
