// Opens a window on the emulated PC, edits a field with scripted keys and checks the result.
#include <fstream>
#include <iostream>
#include <string>

#include "pctext/emulator.hpp"
#include "pctext/pctext.h"
#include "pctext/pctext.hpp"
#ifdef CONSUMER_SCREENSHOT
#include "pctext/screenshot.hpp"
#endif

// Runs the field editor end to end with no one at the keyboard. The keys are queued before ALPHA
// is called, so the editor finds its input waiting, and the returned text, the ending key and
// screen row 7 are then compared. The exit status is 1 on a mismatch and 0 otherwise.
int main(int argc, char** argv) {
    using namespace pctext;
    emulator::powerCycle();
    std::int16_t frame = 1;
    WINDOMGR(1, 1, 5, 10, 9, 50, 0x1F, frame, 1);
    PUTTEXT("Name:", 7, 12, 0x1F);

    // The field editor edits at the cursor.
    const std::int16_t row = 7, column = 18;
    // The label takes columns 12 to 16, so column 18 leaves one blank and the row reads "Name:
    // Alice".
    pctext_locate(&row, &column, nullptr);
    emulator::scriptKeys(emulator::parseKeys("Alice{Enter}"));
    std::string key, text;
    ALPHA(20, 20, key, text, "", 0x70, "", 0, 0);

    const std::string screen = emulator::screenText();
    std::cout << screen;
    if (text != "Alice" || key != "\r" ||
        emulator::rowText(7).find("Name: Alice") == std::string::npos) {
        std::cerr << "consumer: unexpected result '" << text << "'\n";
        return 1;
    }
#ifdef CONSUMER_SCREENSHOT
    if (argc > 1) {
        screenshot::write(screenshot::capture(), argv[1]);
        std::ifstream png(argv[1], std::ios::binary);
        char signature[4] = {};
        png.read(signature, 4);
        // The first byte of a PNG file is not a letter; the name follows it in bytes 1 to 3.
        if (std::string(signature + 1, 3) != "PNG") {
            std::cerr << "consumer: no PNG written\n";
            return 1;
        }
    }
#else
    (void)argc;
    (void)argv;
#endif
    std::cout << "consumer: ok\n";
    return 0;
}
