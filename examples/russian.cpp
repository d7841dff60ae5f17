// A program from a Russian PC: it wrote its texts into video memory in code page 866, and with
// that page chosen they show as they did there. It waits for a key, in the terminal (or the web
// page); with --screenshot FILE (not on the web page) it draws on the emulated PC and writes the
// picture instead.
#include <cstdio>
#include <string>

#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#ifndef __EMSCRIPTEN__
#include "pctext/screenshot.hpp"
#endif

int main(int argc, char** argv) {
    using namespace pctext;
    const bool screenshot = argc == 3 && std::string(argv[1]) == "--screenshot";
    if (screenshot) emulator::powerCycle();
    codepage::setScreen(codepage::Page::Cp866);

    FILLRECT(1, 1, 25, 80, 0x17);
    WINDOMGR(1, 1, 7, 20, 15, 60, 0x1F, 2, 1);
    // The texts as the program held them: bytes of code page 866.
    PUTTEXT("\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!", 9, 34, 0x1E); // Привет, мир!
    PUTTEXT("\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 \xE1 \xE0\xE3\xE1\xE1\xAA\xAE\xA3\xAE \x8F\x8A",
            11, 29, 0x1F); // Программа с русского ПК
    PUTTEXT("\xF0\xAB\xAA\xA0, \xF1\xA6, \xE9\xE3\xAA\xA0, \x9D\xE5\xAE, \x9F\x8C\x80", 12, 29,
            0x1F); // Ёлка, ёж, щука, Эхо, ЯМА
    PUTTEXT("\x8D\xA0\xA6\xAC\xA8\xE2\xA5 \xAB\xEE\xA1\xE3\xEE \xAA\xAB\xA0\xA2\xA8\xE8\xE3", 14,
            30,
            0x1A); // Нажмите любую клавишу
    console::locate(14, 51, 1);

#ifndef __EMSCRIPTEN__
    if (screenshot) {
        try {
            screenshot::write(screenshot::capture(), argv[2]);
        } catch (const screenshot::Error& e) {
            std::fprintf(stderr, "russian: %s\n", e.what());
            return 1;
        }
        return 0;
    }
#endif
    GETKEY();
    return 0;
}
