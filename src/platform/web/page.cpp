// What the page calls: its keys and pastes, the blink timer, and the test switches.
#include <emscripten.h>
#include <string>

#include "platform/web/web.hpp"
#include "pctext/emulator.hpp"

namespace pctext::web {
int keyWord(std::string_view key, unsigned modifiers);
}

using namespace pctext;

extern "C" {

// A key pressed on the page: queued for the program, and the word returned; -1 when the PC has
// no such key (the page then leaves the event to the browser).
EMSCRIPTEN_KEEPALIVE int pctext_web_key(const char* key, int modifiers) {
    const int word = web::keyWord(key, static_cast<unsigned>(modifiers));
    if (word >= 0) web::keyArrived(static_cast<std::uint16_t>(word));
    return word;
}

EMSCRIPTEN_KEEPALIVE void pctext_web_paste(const char* text) {
    web::pasted(text);
}

// Redraws for the time now (blink and cursor); the milliseconds until the next change, 0 when
// nothing blinks.
EMSCRIPTEN_KEEPALIVE double pctext_web_frame() {
    return web::drawFrame(web::state.picture, emscripten_get_now());
}

// Test switch: hold the blink and the cursor shown (1) or hidden (0), or let them run (-1).
EMSCRIPTEN_KEEPALIVE void pctext_web_hold(int blink, int cursor) {
    web::state.picture.blink = static_cast<web::Hold>(blink < 0 ? -1 : blink > 0 ? 1 : 0);
    web::state.picture.cursor = static_cast<web::Hold>(cursor < 0 ? -1 : cursor > 0 ? 1 : 0);
}

// The visible screen as UTF-8 text, one line per row.
EMSCRIPTEN_KEEPALIVE const char* pctext_web_screen_text() {
    static std::string text;
    text = emulator::screenText();
    return text.c_str();
}

} // extern "C"
