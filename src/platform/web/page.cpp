// What the page calls: its keys and pastes, the blink timer, and the test switches.
#include <emscripten.h>
#include <exception>
#include <string>
#include <typeinfo>

#include "pctext/emulator.hpp"
#include "platform/web/web.hpp"

namespace pctext::web {
int keyWord(std::string_view key, unsigned modifiers);
}

using namespace pctext;

extern "C" {

// The C++ runtime's test of whether a handler of one type catches an exception of another.
bool __cxa_can_catch(const std::type_info* handler, const std::type_info* thrown, void** object);

// What an uncaught exception says, when it is a std::exception; else null.
EMSCRIPTEN_KEEPALIVE const char* pctext_web_what(void* thrown, const std::type_info* type) {
    void* object = thrown;
    if (type == nullptr || !__cxa_can_catch(&typeid(std::exception), type, &object)) return nullptr;
    return static_cast<const std::exception*>(object)->what();
}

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

// A block of Unifont's glyphs that the page fetched (see web.hpp); empty when it has none.
EMSCRIPTEN_KEEPALIVE void pctext_web_glyphs(int block, const char* hex) {
    web::glyphsArrived(block, hex != nullptr ? hex : "");
}

// Test switch: hold the blink and the cursor shown (1) or hidden (0), or let them run (-1).
EMSCRIPTEN_KEEPALIVE void pctext_web_hold(int blink, int cursor) {
    web::state.picture.blink = static_cast<web::Hold>(blink < 0 ? -1 : blink > 0 ? 1 : 0);
    web::state.picture.cursor = static_cast<web::Hold>(cursor < 0 ? -1 : cursor > 0 ? 1 : 0);
}

// The visible screen as UTF-8 text, one line per row.
EMSCRIPTEN_KEEPALIVE const char* pctext_web_screen_text() {
    // Never destroyed: the page asks for the last screen after the program has ended, when the
    // static objects' destructors have run (a destroyed string here would free its buffer twice).
    static std::string& text = *new std::string;
    text = emulator::screenText();
    return text.c_str();
}

} // extern "C"
