// Recordings: asciicast v2 from the terminal renderer's bytes, GIF from the screenshot pictures.
#include "record.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gif_lib.h>
#include <map>
#include <memory>
#include <unistd.h>

#include "pctext/emulator.hpp"

namespace pctext::screenshot {

namespace {

// The BIOS tick: 65536 periods of the 1193182 Hz timer.
double secondsOfTicks(std::uint32_t ticks) {
    // One tick is about 0.0549 s, so 91 ticks are about 5 s. The product is taken in double, so a
    // large tick count cannot overflow 32 bits.
    return ticks * 65536.0 / 1193182.0;
}

// Adds a pause for each frame recorded so far, so two frames at the same tick still lie
// keyPauseSeconds apart. recordFrame must therefore call this before it raises frames; the first
// frame gets no pause.
double virtualTime(const Recording& r, std::uint32_t ticks) {
    return secondsOfTicks(ticks) + keyPauseSeconds * r.frames;
}

// JSON string contents (the bytes are UTF-8 already).
void appendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    out += '"';
}

// The file made with the usual permissions (0666 less the umask); a full disk or a broken pipe
// shows at the write or at the close.
void writeCast(const Recording& r, const std::string& text) {
    const int fd = ::open(r.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Reads errno when it is called, not here, so it must run before any other call that could
    // change errno.
    auto fail = [&] {
        return Error(r.setting + ": cannot write " + r.path + ": " + std::strerror(errno));
    };
    if (fd < 0) throw fail();
    std::string_view left = text;
    while (!left.empty()) {
        const ssize_t n = ::write(fd, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Built before the close, which may overwrite errno.
            const Error error = fail();
            ::close(fd);
            throw error;
        }
        // write may take only part of the data; the loop goes on with the rest.
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && errno != EINTR) throw fail();
}

// Closes the file when an exception leaves writeGif halfway. The close's own error is dropped, as
// another is already on its way.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

void writeGif(const Recording& r) {
    if (r.screens.empty()) throw Error(r.setting + ": the run showed no screen to record");
    std::vector<screenshot::Image> images;
    images.reserve(r.screens.size());
    // All pictures are drawn before the output is opened, so a missing font does not truncate an
    // existing file.
    for (const screenshot::Snapshot& s : r.screens) images.push_back(screenshot::render(s));
    // One colour table for all frames: the colours that occur (the displays use at most 16).
    std::map<std::uint32_t, GifByteType> index;
    for (const screenshot::Image& im : images)
        for (std::size_t i = 0; i + 2 < im.rgb.size(); i += 3)
            index.emplace(
                static_cast<std::uint32_t>(im.rgb[i] << 16 | im.rgb[i + 1] << 8 | im.rgb[i + 2]),
                0);
    // A GIF colour table has a power of two of entries, at least 2: 5 colours need 3 bits and a
    // table of 8, 16 colours need 4 bits.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(index.size())) ++bits;
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(1 << bits, nullptr), GifFreeMapObject);
    if (!map) throw Error(r.setting + ": out of memory for the GIF colour table");
    int n = 0;
    // The map first only gathered the colours; now each gets its table position, in ascending
    // order of its RGB value. The casts keep the low byte, so rgb >> 8 gives green and rgb itself
    // blue.
    for (auto& [rgb, slot] : index) {
        map->Colors[n] =
            GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                         static_cast<GifByteType>(rgb)};
        slot = static_cast<GifByteType>(n++);
    }

    int error = 0;
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int fd = ::open(r.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw Error(r.setting + ": cannot write " + r.path + ": " + std::strerror(errno));
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileHandle(fd, &error));
    // Without a GifFileType nothing else owns the descriptor. Once giflib has it, closing the GIF
    // closes it too.
    if (!gif) ::close(fd);
    auto fail = [&](const char* what) {
        // Before the GIF is open the code is in the local error; afterwards giflib keeps it in the
        // GIF's own structure.
        const int code = gif ? gif->Error : error;
        return Error(r.setting + ": cannot write " + r.path + " (" + what +
                     "): " + GifErrorString(code));
    };
    if (!gif) throw fail("open");
    // The loop and delay extensions belong to GIF89a, so the version is set before the screen
    // description writes the header.
    EGifSetGifVersion(gif.get(), true);
    const int width = images[0].width, height = images[0].height;
    if (EGifPutScreenDesc(gif.get(), width, height, bits, 0, map.get()) == GIF_ERROR)
        throw fail("screen");
    // Loop for ever (the NETSCAPE2.0 application extension).
    const GifByteType loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
        throw fail("loop");
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (std::size_t f = 0; f < images.size(); ++f) {
        const screenshot::Image& im = images[f];
        // The screen description and the line buffer were sized from the first picture and serve
        // all frames.
        if (im.width != width || im.height != height)
            throw Error(r.setting + ": the screen changed its size during the run");
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        // A frame's delay is the time until the next one, in hundredths of a second: frames at
        // 1.00 and 1.25 s give 25. The last has no successor and takes a fixed delay. times and
        // screens run in parallel, as recordFrame adds to both together.
        gcb.DelayTime = f + 1 < images.size()
                            ? static_cast<int>(std::lround((r.times[f + 1] - r.times[f]) * 100))
                            : gifLastFrameCentiseconds;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&gcb, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                             extension) == GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
            throw fail("frame");
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* p = &im.rgb[static_cast<std::size_t>(y * width * 3)];
            // The lookup finds an entry for each pixel, because the table was gathered from these
            // same images.
            for (int x = 0; x < width; ++x, p += 3)
                line[static_cast<std::size_t>(x)] =
                    index[static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2])];
            if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR) throw fail("pixels");
        }
    }
    // Released first, so that GifCloser does not close it a second time. The close is made by hand
    // because it can fail on the last bytes, and that error must be reported.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        throw Error(r.setting + ": cannot write " + r.path + ": " + GifErrorString(error));
}

} // namespace

Recording startHeadlessCast(const std::string& path) {
    Recording r;
    r.kind = Recording::Kind::HeadlessCast;
    r.path = path;
    return r;
}

Recording startGif(const std::string& path) {
    Recording r;
    r.kind = Recording::Kind::Gif;
    r.path = path;
    return r;
}

std::optional<Recording> startHeadless(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Lower-cased, so RUN.GIF counts as .gif. An unknown extension gives nullopt, which
    // recordingStart reports as false.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".cast") return startHeadlessCast(path);
    if (extension == ".gif") return startGif(path);
    return std::nullopt;
}

Recording startTerminalCast(const std::string& path) {
    Recording r;
    r.kind = Recording::Kind::TerminalCast;
    r.path = path;
    // A terminal recording keeps a real start time, while the headless kinds take their times from
    // ticks and frames.
    r.start = std::chrono::steady_clock::now();
    return r;
}

void recordFrame(Recording& r, std::uint32_t ticks) {
    switch (r.kind) {
    case Recording::Kind::HeadlessCast: {
        // Made at the first frame, not at the start: a recording may start while the display
        // is still being chosen (PCTEXT_RECORD), and a mirror asks which it is.
        if (!r.mirror) r.mirror.emplace(r.rows, r.columns);
        std::string bytes = r.mirror->update();
        // A frame that changed nothing adds no event, but it still counts in frames and so moves
        // later events by one pause.
        if (!bytes.empty()) r.events.emplace_back(virtualTime(r, ticks), std::move(bytes));
        break;
    }
    case Recording::Kind::Gif:
        r.screens.push_back(screenshot::capture());
        r.times.push_back(virtualTime(r, ticks));
        break;
    case Recording::Kind::TerminalCast:
        break;
    }
    ++r.frames;
}

std::string castText(const Recording& r) {
    std::string out = "{\"version\": 2, \"width\": " + std::to_string(r.columns) +
                      ", \"height\": " + std::to_string(r.rows) +
                      ", \"timestamp\": " + std::to_string(std::time(nullptr)) +
                      ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
    // One line per event after the header line; output at tick 1 of the first frame begins
    // [0.054925, "o", and its bytes follow as a JSON string.
    for (const auto& [time, bytes] : r.events) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%.6f, \"o\", ", time);
        out += stamp;
        appendJsonString(out, bytes);
        out += "]\n";
    }
    return out;
}

// Both kinds of cast are written by the same two functions from r.events; a GIF is made from the
// stored screens. No file is opened before this call, so a run that ends without it leaves none.
void finishRecording(Recording& r) {
    if (r.kind == Recording::Kind::Gif) {
        writeGif(r);
        return;
    }
    if (r.kind == Recording::Kind::TerminalCast) display::onOutput({});
    writeCast(r, castText(r));
}

} // namespace pctext::screenshot
