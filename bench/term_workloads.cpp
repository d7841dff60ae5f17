// The terminal workloads T1 (windows), T2 (field typing) and T3 (message prompts) of the shared
// bench/WORKLOADS.md, written with pctext's public routines, for runs under the pty harness.
//
//   term_workloads t1 [ROUNDS] | t2 | t3 [COUNT]      (default 50 rounds, 20 prompts)
//   term_workloads t2kept | t2wide     T2's keys on a screen of characters kept beside the cells
//   term_workloads idle message | alpha | tickwait | tone
//   term_workloads repaint [COUNT]   (COUNT full-screen repaints, default 100)
// ROUNDS and COUNT let a run of one round or one prompt measure the start-up alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pctext/console.hpp"
#include "pctext/display.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace {

using namespace pctext;

void background() {
    for (std::int16_t row = 1; row <= 25; ++row)
        PUTTEXT(std::string(80, static_cast<char>('A' + (row - 1) % 26)), row, 1, 0x17);
}

int windows(int rounds) {
    background();
    display::present();
    for (int round = 0; round < rounds; ++round) {
        for (std::int16_t k = 0; k < 8; ++k) {
            const auto top = static_cast<std::int16_t>(3 + k);
            const auto left = static_cast<std::int16_t>(5 + 3 * k);
            WINDOMGR(0, 1, top, left, static_cast<std::int16_t>(11 + k),
                     static_cast<std::int16_t>(40 + 3 * k), 0x1F, 2, 1);
            for (std::int16_t i = 1; i <= 3; ++i)
                PUTTEXT("Window " + std::to_string(k) + " line " + std::to_string(i),
                        static_cast<std::int16_t>(top + i), static_cast<std::int16_t>(left + 2),
                        0x1F);
            display::present();
        }
        for (std::int16_t k = 7; k >= 0; --k) {
            WINDOMGR(0, 0, static_cast<std::int16_t>(3 + k), static_cast<std::int16_t>(5 + 3 * k),
                     static_cast<std::int16_t>(11 + k), static_cast<std::int16_t>(40 + 3 * k), 0x1F,
                     2, 1);
            display::present();
        }
    }
    return 0;
}

int field() {
    background();
    console::locate(12, 10, 1);
    std::string key, text;
    ALPHA(60, 30, key, text, "", 0x70, "", 0, 0);
    return 0;
}

// T2's field on a background that the widgets' writer filled with what code page 437 lacks:
// every row Japanese (two cells a character) and Russian, kept beside the cells, so that every
// presentation looks them up.
void keptBackground() {
    for (int row = 1; row <= 25; ++row)
        ui::putText(row, 1,
                    row % 2
                        ? "日本語のテキスト、漢字とかな。東京都新宿区西新宿二丁目八番一号の前で"
                        : "Привет, мир! Съешь же ещё этих мягких французских булок, да выпей чаю.",
                    0x17);
}

int keptField() {
    keptBackground();
    console::locate(12, 10, 1);
    std::string key, text;
    ALPHA(60, 30, key, text, "", 0x70, "", 0, 0);
    return 0;
}

// The same keys typed into the widgets' line editor holding Japanese text: each key moves wide
// characters along the field, which the display writes as the terminal's own wide glyphs.
int wideField() {
    keptBackground();
    (void)ui::edit(
        {.row = 12, .column = 10, .maxLength = 60, .width = 30, .text = "日本語のテキスト"});
    return 0;
}

std::string message(int i, int total) {
    static const char filler[] = "The quick brown fox jumps over the lazy dog. ";
    char head[48];
    std::snprintf(head, sizeof head, "Message %02d of %02d: ", i, total);
    std::string m = head;
    for (std::size_t j = 0; m.size() < 70; ++j) m += filler[j % (sizeof filler - 1)];
    return m;
}

int prompts(int count) {
    background();
    for (int i = 1; i <= count; ++i) MESSAGE(message(i, count), 0x4F);
    return 0;
}

// Every cell changed, `count` times: a full-screen repaint per presentation.
int repaints(int count) {
    for (int step = 0; step < count; ++step) {
        for (std::int16_t row = 1; row <= 25; ++row)
            PUTTEXT(std::string(80, static_cast<char>('A' + (row + step) % 26)), row, 1,
                    step % 2 ? 0x71 : 0x17);
        display::present();
    }
    return 0;
}

// Idle waits of about 5 s, for measuring the CPU a wait costs (the harness sends the keys).
int idle(const char* what) {
    background();
    if (std::strcmp(what, "message") == 0) MESSAGE("Waiting for Enter", 0x4F);
    if (std::strcmp(what, "alpha") == 0) {
        console::locate(12, 10, 1);
        std::string key, text;
        ALPHA(60, 30, key, text, "", 0x70, "", 0, 0);
    }
    if (std::strcmp(what, "tickwait") == 0) TICKWAIT(91);
    if (std::strcmp(what, "tone") == 0) SPKTONE(800, 91);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* which = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(which, "t1") == 0) return windows(count > 0 ? count : 50);
    if (std::strcmp(which, "t2") == 0) return field();
    if (std::strcmp(which, "t2kept") == 0) return keptField();
    if (std::strcmp(which, "t2wide") == 0) return wideField();
    if (std::strcmp(which, "t3") == 0) return prompts(count > 0 ? count : 20);
    if (std::strcmp(which, "idle") == 0 && argc > 2) return idle(argv[2]);
    if (std::strcmp(which, "repaint") == 0) return repaints(count > 0 ? count : 100);
    std::fprintf(stderr,
                 "usage: %s t1 [ROUNDS] | t2 | t2kept | t2wide | t3 [COUNT] | idle WHAT | repaint "
                 "[COUNT]\n",
                 argv[0]);
    return 2;
}
