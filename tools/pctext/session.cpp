// Headless runs, screenshots and the display for the pctext command.
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "cli.hpp"
#include "pctext/cp437.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/screenshot.hpp"

namespace pctext::cli {

namespace {

std::string extensionOf(const std::string& path) {
    return std::filesystem::path(path).extension().string();
}

void saveScreen(const std::string& path) {
    screenshot::write(screenshot::capture(), path);
}

bool knownFormat(const std::string& path) {
    std::string ext = extensionOf(path);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".txt" || ext == ".ans" || ext == ".html";
}

} // namespace

bool takeSessionOption(Session& session, const std::vector<std::string>& args, std::size_t& i) {
    const std::string& a = args[i];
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
    } else {
        return false;
    }
    return true;
}

void startSession(const Session& session) {
    if (!session.headless) {
        if (!session.keys.empty() || session.adapter != "vga" || !session.framesDir.empty())
            throw UsageError("--keys, --adapter and --frames go with --headless");
        return;
    }
    std::vector<std::uint16_t> keys;
    try {
        keys = emulator::parseKeys(session.keys);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("--keys: ") + e.what());
    }
    emulator::powerCycle();
    emulator::setAdapter(*emulator::presetAdapter(session.adapter));
    emulator::scriptKeys(keys);
    if (!session.framesDir.empty()) {
        std::filesystem::create_directories(session.framesDir);
        const std::string ext =
            session.screenshot.empty() ? std::string(".png") : extensionOf(session.screenshot);
        emulator::onKeyWait([dir = session.framesDir, ext, n = 0]() mutable {
            char name[32];
            std::snprintf(name, sizeof name, "%04d", ++n);
            saveScreen((std::filesystem::path(dir) / (name + ext)).string());
        });
    }
}

void finishSession(const Session& session) {
    if (!session.screenshot.empty()) saveScreen(session.screenshot);
}

std::string fromUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t n = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1Fu, n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0Fu, n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07u, n = 4;
        } else {
            n = 0; // a stray continuation byte
        }
        bool valid = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; valid && k < n; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            valid = (cont & 0xC0) == 0x80;
            c = c << 6 | (cont & 0x3Fu);
        }
        const std::optional<std::uint8_t> code =
            valid ? (c < 0x20 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c))
                              : cp437::fromUnicode(c))
                  : std::nullopt;
        out += static_cast<char>(code.value_or('?'));
        i += valid ? n : 1;
    }
    return out;
}

std::string toUtf8Text(std::string_view cp437Text) {
    return cp437::toUtf8(cp437Text);
}

namespace {
constexpr const char* extendedNames[] = {
    "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete", "F1",
    "F2", "F3",   "F4",   "F5",    "F6",   "F7",  "F8",   "F9",   "F10",    "F11",    "F12"};
}

std::uint8_t extendedScan(std::string_view name) {
    for (const char* n : extendedNames)
        if (name == n)
            return static_cast<std::uint8_t>(
                emulator::parseKeys(std::string("{").append(n).append("}"))[0] >> 8);
    throw UsageError("unknown exit key '" + std::string(name) +
                     "' (Up Down Left Right Home End PgUp PgDn Insert Delete F1..F12)");
}

std::string keyName(const std::string& key) {
    if (key.size() == 1 && key[0] == 13) return "{Enter}";
    if (key.size() == 2 && key[0] == 0) {
        for (const char* n : extendedNames)
            if (static_cast<std::uint8_t>(key[1]) == extendedScan(n))
                return std::string("{") + n + "}";
        return "{scan-" + std::to_string(static_cast<unsigned char>(key[1])) + "}";
    }
    return "{key-" + std::to_string(key.empty() ? 0 : static_cast<unsigned char>(key[0])) + "}";
}

std::string exitKeyScans(std::string_view names) {
    std::string scans;
    std::size_t i = 0;
    while (i < names.size()) {
        if (names[i] == ',' || names[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end;
        std::string_view name;
        if (names[i] == '{') { // {Up}{Down}
            end = names.find('}', i);
            if (end == std::string_view::npos) throw UsageError("--exit-keys: a { without its }");
            name = names.substr(i + 1, end - i - 1);
            ++end;
        } else { // Up,Down
            end = names.find_first_of(",{ ", i);
            if (end == std::string_view::npos) end = names.size();
            name = names.substr(i, end - i);
        }
        scans += static_cast<char>(extendedScan(name));
        i = end;
    }
    return scans;
}

} // namespace pctext::cli

namespace pctext::cli {
void releaseDisplay() {
    display::release();
}
} // namespace pctext::cli
