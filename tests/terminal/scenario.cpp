#include "scenario.hpp"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

#include "console/console.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace scenario {

namespace {

using namespace pctext;

void desktop() {
    for (std::int16_t row = 1; row <= 25; ++row)
        PUTTEXT(std::string(80, static_cast<char>(row % 2 ? '\xB1' : 'A' + row)), row, 1,
                static_cast<std::int16_t>(row % 2 ? 0x17 : 0x1E));
    PUTTEXT(" pctext \x01 \xDB\xB2\xB0 ", 1, 30, 0x70);
    PUTTEXT("dark grey", 3, 2, 0x08);
    PUTTEXT("brown", 3, 14, 0x06);
    PUTTEXT("blink", 3, 22, 0x9E);
    PUTTEXT("\x82t\x82 \x9C \xE0\xE1\xE2 \xF8 \xFB", 3, 30, 0x4F);
}

std::int16_t frame = 2;

void window() {
    WINDOMGR(1, 1, 8, 20, 15, 60, 0x1F, frame, 1);
    PUTTEXT("Name:", 10, 23, 0x1E);
    PUTTEXT("waiting for keys", 12, 23, 0x1F);
}

// The form's window: two fields and a line of help.
constexpr std::int16_t fieldColumn = 30, fieldWidth = 20, fieldColour = 0x70;
constexpr std::int16_t fieldRows[2] = {10, 12};

void formWindow() {
    WINDOMGR(1, 1, 8, 20, 16, 60, 0x1F, frame, 1);
    PUTTEXT(" Sign in ", 8, 36, 0x1F);
    PUTTEXT("Name:", fieldRows[0], 23, 0x1E);
    PUTTEXT("City:", fieldRows[1], 23, 0x1E);
    for (const std::int16_t row : fieldRows)
        PUTTEXT(std::string(fieldWidth, ' '), row, fieldColumn, fieldColour);
    PUTTEXT("\x18\x19 field  \x11\xD9 next", 14, 23, 0x1B);
}

void toggleHelp(bool& open) {
    std::int16_t style = 1;
    if (open) {
        WINDOMGR(2, 0, 0, 0, 0, 0, 0, style, 0);
    } else {
        WINDOMGR(2, 1, 4, 44, 9, 74, 0x6E, style, 1);
        PUTTEXT("w: this help", 6, 47, 0x6E);
        PUTTEXT("q: quit", 7, 47, 0x6F);
    }
    open = !open;
}

// At every key wait, appends the terminal's reads, renders, writes and polls so far to `counts`,
// as " reads/renders/writes/polls".
void countAtKeyWaits(std::string& counts) {
    display::onKeyWait([&counts] {
        const display::Statistics s = display::statistics();
        char item[96];
        std::snprintf(
            item, sizeof item, " %llu/%llu/%llu/%llu", static_cast<unsigned long long>(s.reads),
            static_cast<unsigned long long>(s.renders), static_cast<unsigned long long>(s.writes),
            static_cast<unsigned long long>(s.polls));
        counts += item;
    });
}

int form() {
    desktop();
    formWindow();
    const std::string exitKeys = "\x48\x50"; // Up and Down
    std::string texts[2];
    int current = 0;
    for (;;) {
        console::locate(fieldRows[current], fieldColumn, 1);
        std::string key;
        ALPHA(fieldWidth, fieldWidth, key, texts[current], exitKeys, fieldColour, "", 0, 0);
        if (key.size() == 2 && key[0] == '\0') {
            current = 1 - current;
        } else if (current == 0) {
            current = 1;
        } else {
            break;
        }
    }
    MESSAGE("Thank you, " + texts[0] + " of " + texts[1], 0x4F);
    WINDOMGR(1, 0, 0, 0, 0, 0, 0, frame, 0);
    bool help = false;
    for (;;) {
        const std::int16_t k = GETKEY();
        if (k == 'w') toggleHelp(help);
        if (k == 'q') return 0;
    }
}

int widgets() {
    desktop();
    for (;;) {
        const auto choice =
            pctext::ui::Menu{.items = {{"Sign up", 'S'}, {"Quit", 'Q'}}, .title = "Main"}.run();
        if (!choice || *choice == 1) return 0;
        const auto r =
            pctext::ui::Form{.fields = {{"Name", {.maxLength = 12}}, {"City", {.maxLength = 12}}},
                             .title = "Sign in"}
                .run();
        if (r.ended == pctext::ui::Form::Ended::Accepted)
            (void)pctext::ui::messageBox("Thank you, " + r.values[0] + " of " + r.values[1],
                                         pctext::ui::Buttons::Ok, "Signed in");
    }
}

// UTF-8 through the widgets' writer: what code page 437 lacks is kept beside the cells.
int unicode() {
    desktop();
    pctext::ui::putText(5, 3, "Grüße, Привет, 日本語", 0x1F);
    pctext::ui::putText(6, 3, "ひらがな カタカナ 한국어 ＡＢＣ", 0x1E);
    std::optional<pctext::ui::Window> over;
    for (;;) {
        const std::int16_t k = GETKEY();
        if (k == 'w' && over) {
            over.reset();
        } else if (k == 'w') {
            over.emplace(pctext::ui::WindowOptions{
                .rect = {4, 10, 7, 30}, .colour = 0x4F, .shadow = false, .title = "Fenster"});
        }
        if (k == 'q') return 0;
    }
}

} // namespace

int run(const std::string& name) {
    if (name == "form") return form();
    if (name == "unicode") return unicode();
    if (name == "widgets") return widgets();
    if (name == "gauge") {
        desktop();
        pctext::ui::Gauge gauge({.title = "Copying", .text = "file 1 of 2", .width = 20});
        gauge.set(50);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return 0;
    }
    if (name == "wait") {
        desktop();
        window();
        for (;;) {
            const std::int16_t k = GETKEY();
            if (k == 'q') return 0;
            if (k == 3) return 33;
        }
    }
    if (name == "ticks") {
        desktop();
        WINDOMGR(1, 1, 8, 20, 15, 60, 0x1F, frame, 1);
        PUTTEXT("waiting for ticks", 10, 23, 0x1F);
        const std::uint32_t before = platform::tickCounter();
        TICKWAIT(20);
        const std::uint32_t moved = platform::tickCounter() - before;
        PUTTEXT("ticks moved " + std::to_string(moved) + ".", 12, 23, 0x1F);
        while (GETKEY() != 'q') {
        }
        return 0;
    }
    if (name == "input") {
        // A plain host's dialog: the typed text on standard output once the window is closed.
        WINDOMGR(1, 1, 10, 20, 14, 60, 0x1F, frame, 1);
        PUTTEXT("Your name:", 12, 23, 0x1E);
        console::locate(12, 34, 1);
        std::string key, text;
        ALPHA(20, 20, key, text, "", 0x70, "", 0, 0);
        WINDOMGR(1, 0, 0, 0, 0, 0, 0, frame, 0);
        display::release();
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    if (name == "paste") {
        // An eight-cell field; the text (in brackets) goes to standard output.
        desktop();
        window();
        console::locate(10, 30, 1);
        std::string key, text;
        ALPHA(8, 8, key, text, "", 0x70, "", 0, 0);
        display::release();
        std::printf("[%s]\n", text.c_str());
        return 0;
    }
    if (name == "poke") {
        // Changes that come by no screen routine: a word stored straight into video memory (p)
        // and a cursor placement alone (c); each shows at the next key wait.
        desktop();
        window();
        for (;;) {
            const std::int16_t k = GETKEY();
            if (k == 'p') emulator::pokeWord(0xB800, (4 * 80 + 4) * 2, 0x4E5A); // row 5, column 5
            if (k == 'c') console::locate(20, 40, 1);
            if (k == 'q') return 0;
        }
    }
    if (name == "count-getkey") {
        // GETKEY until q, each key's code shown; at every key wait the reads, renders and writes
        // so far, as for count.
        desktop();
        window();
        std::string counts = "counts:";
        countAtKeyWaits(counts);
        for (std::int16_t k; (k = GETKEY()) != 'q';)
            PUTTEXT("key " + std::to_string(k) + "   ", 12, 23, 0x1F); // an answer to wait for
        display::onKeyWait({});
        display::release();
        std::printf("%s\n", counts.c_str());
        return 0;
    }
    if (name == "count-message") {
        // Three message prompts (each answered by Enter); at every key wait the counts so far,
        // as for count.
        desktop();
        window();
        std::string counts = "counts:";
        countAtKeyWaits(counts);
        for (int i = 1; i <= 3; ++i) MESSAGE("Prompt " + std::to_string(i), 0x4F);
        display::onKeyWait({});
        display::release();
        std::printf("%s\n", counts.c_str());
        return 0;
    }
    if (name == "count") {
        // A field; at every key wait the terminal's reads, renders and writes so far, on standard
        // output (as " reads/renders/writes" per wait) once the field has ended.
        desktop();
        window();
        std::string counts = "counts:";
        countAtKeyWaits(counts);
        console::locate(10, 30, 1);
        std::string key, text;
        ALPHA(20, 20, key, text, "", 0x70, "", 0, 0);
        display::onKeyWait({});
        display::release();
        std::printf("%s\n", counts.c_str());
        return 0;
    }
    if (name == "keys") {
        // Every key word read until q, with the paste it came in, to standard output.
        desktop();
        window();
        std::string seen = "keys:";
        for (;;) {
            const std::uint16_t word = platform::readKey();
            char item[24];
            const std::uint32_t paste = platform::lastKeyPaste();
            if (paste != 0)
                std::snprintf(item, sizeof item, " %04X/%u", word, static_cast<unsigned>(paste));
            else
                std::snprintf(item, sizeof item, " %04X", word);
            seen += item;
            if (word == 0x1071) break;
        }
        display::release();
        std::printf("%s\n", seen.c_str());
        return 0;
    }
    if (name == "release") {
        // The wait screen; r gives the terminal back for a line of the host's own (read in the
        // terminal's own modes), and the next key wait takes it again.
        desktop();
        window();
        for (;;) {
            const std::int16_t k = GETKEY();
            if (k == 'q') return 0;
            if (k != 'r') continue;
            display::release();
            std::printf("released, type a line: ");
            std::fflush(stdout);
            char line[64];
            if (!std::fgets(line, sizeof line, stdin)) return 4;
        }
    }
    if (name == "statistics") {
        // Three presentations of the host's own: the whole screen, two cells, nothing new;
        // then the backend's counters on standard output, and GETKEY until q.
        desktop();
        window();
        display::present();
        PUTTEXT("ab", 2, 2, 0x4F);
        display::present();
        display::present();
        const display::Statistics s = display::statistics();
        std::printf("statistics %llu %llu %llu %llu %llu.",
                    static_cast<unsigned long long>(s.presentations),
                    static_cast<unsigned long long>(s.bytes),
                    static_cast<unsigned long long>(s.cells),
                    static_cast<unsigned long long>(s.writes),
                    static_cast<unsigned long long>(s.fullRepaints));
        std::fflush(stdout);
        while (GETKEY() != 'q') {
        }
        return 0;
    }
    if (name == "repaint") {
        // The wait screen; r paints every cell in a colour of its own (a presentation of
        // well over 8 KiB) with "repainted" on it, and GETKEY until q.
        desktop();
        window();
        for (;;) {
            const std::int16_t k = GETKEY();
            if (k == 'q') return 0;
            if (k != 'r') continue;
            for (std::int16_t row = 1; row <= 25; ++row)
                for (std::int16_t column = 1; column <= 80; ++column)
                    PUTTEXT(std::string(1, static_cast<char>('a' + column % 26)), row, column,
                            static_cast<std::int16_t>((row * 80 + column) % 127 + 1));
            PUTTEXT("repainted", 12, 30, 0x1F);
        }
    }
    if (name == "throw") {
        desktop();
        window();
        display::present();
        throw std::runtime_error("the host failed on purpose");
    }
    if (name == "animate") {
        // Draws a counter every tick and never reads a key.
        desktop();
        window();
        for (int n = 0;; ++n) {
            PUTTEXT("frame " + std::to_string(n) + "   ", 12, 23, 0x1F);
            TICKWAIT(1);
        }
    }
    if (name == "cursor") {
        // The cursor alone moves: u one row up, q ends.
        desktop();
        std::int16_t row = 25;
        console::locate(row, 1, 1);
        for (;;) {
            const std::int16_t k = GETKEY();
            if (k == 'q') return 0;
            if (k == 'u' && row > 1) console::locate(--row, 1, 1);
        }
    }
    if (name.starts_with("pause-")) {
        // Half a second in which nothing is read, then an end of the kind named.
        desktop();
        WINDOMGR(1, 1, 8, 20, 15, 60, 0x1F, frame, 1);
        PUTTEXT("pausing", 10, 23, 0x1F);
        TICKWAIT(9);
        const std::string end = name.substr(6);
        if (end == "stop") console::locate(99, 1, 1);
        if (end == "throw") throw std::runtime_error("the host failed on purpose");
        if (end == "signal") std::raise(SIGTERM);
        if (end == "release") {
            display::release();
            std::puts("released");
        }
        return 0;
    }
    if (name == "stop") {
        desktop();
        console::locate(99, 1, 1);
        return 0;
    }
    if (name == "backdrop") {
        // A backdrop whose status line tells each resize the host was told of, behind a menu.
        int told = 0;
        display::onResize([&told](display::Size size) {
            ui::setStatus("resize " + std::to_string(++told) + ": " + std::to_string(size.rows) +
                          " x " + std::to_string(size.columns));
        });
        ui::drawBackdrop({.title = "Backdrop title", .status = "status at first"});
        const auto picked = ui::Menu{.items = {{"One"}, {"Two"}}, .title = "Pick"}.run();
        return picked ? static_cast<int>(*picked) : 9;
    }
    return 2;
}

} // namespace scenario
