// Random calls over every public header, seeded: arguments at and past the limits of their types,
// texts of any bytes, key scripts of any words. A call may stop (pctext::Stopped), run out of
// scripted keys (emulator::KeyScriptExhausted) or throw what its header documents; anything else
// (another exception, a fault or undefined behaviour, which the sanitizer build stops on) is a
// fault. The seed and the number of the call that failed are printed, so that a run is replayed
// with the same seed.
//
//   random_calls [--seed N] [--calls N] [--quiet]
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/key.hpp"
#include "pctext/keytable.hpp"
#include "pctext/pctext.h"
#include "pctext/pctext.hpp"
#include "pctext/screenshot.hpp"
#include "pctext/stop.hpp"
#include "pctext/ui.hpp"

using namespace pctext;

namespace {

// The one source of chance: main's pick of an operation and the arguments come from it, so a seed
// fixes the whole sequence. An extra draw anywhere shifts everything after it. C++ leaves the
// order in which call arguments are evaluated open, so replay a seed with the same build.
std::mt19937_64 rng;
// Raised by next() on each draw, so percent rolls and the picks of kinds and operations are
// counted as well.
std::uint64_t inputs = 0; // argument values and keys made

// The other makers draw through here and not from rng, which keeps the count in step with the
// generator.
std::uint64_t next() {
    ++inputs;
    return rng();
}
// The draw is 0 to 99, so chance(30) holds for 0 to 29; 0 would never hold and 100 always would.
bool chance(int percent) {
    return static_cast<int>(next() % 100) < percent;
}
// Both ends are included: within(-3, 90) takes a remainder of 0 to 93 and gives -3 to 90. It needs
// low <= high and a span that fits an int; high == low - 1 would divide by zero.
int within(int low, int high) {
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
}

// Four draws in ten take a listed edge, four fall on or just off an 80-column screen, and two take
// any 16-bit value. Purely free values would seldom land on the screen, and the drawing code would
// see little but clipped or refused calls.
std::int16_t i16() {
    static constexpr std::int16_t edges[] = {INT16_MIN, INT16_MIN + 1,
                                             -256,      -2,
                                             -1,        0,
                                             1,         2,
                                             3,         7,
                                             24,        25,
                                             26,        40,
                                             78,        79,
                                             80,        81,
                                             127,       128,
                                             255,       256,
                                             32766,     INT16_MAX};
    const int kind = within(0, 9);
    if (kind < 4) return edges[next() % std::size(edges)];
    if (kind < 8) return static_cast<std::int16_t>(within(-3, 90));
    return static_cast<std::int16_t>(next());
}
// The same 4:4:2 split as i16(). The values one step inside INT_MIN and INT_MAX are there for sums
// that overflow only after a small addition or subtraction.
int anyInt() {
    static constexpr int edges[] = {INT_MIN, INT_MIN + 1, -65536,      -1,     0,   1,
                                    2,       25,          80,          81,     255, 32767,
                                    32768,   65536,       INT_MAX - 1, INT_MAX};
    const int kind = within(0, 9);
    if (kind < 4) return edges[next() % std::size(edges)];
    if (kind < 8) return within(-3, 90);
    // Going through 32 unsigned bits keeps the low half of the draw, so the full range of int can
    // come up, negative values included.
    return static_cast<int>(static_cast<std::uint32_t>(next()));
}
std::uint8_t byte() {
    return static_cast<std::uint8_t>(next());
}
// For indexes, limits and lengths that go with a null pointer. Since SIZE_MAX can come up, do not
// size an allocation or describe a real buffer with it; the buffers here take their sizes from
// within().
std::size_t size() {
    static constexpr std::size_t edges[] = {0, 1, 2, 3, 10, 255, 256, 32767, 32768, SIZE_MAX};
    if (chance(40)) return edges[next() % std::size(edges)];
    return static_cast<std::size_t>(within(0, 40));
}

// Bytes of every kind: printable text, controls, UTF-8 (valid or not), blanks; now and then long.
std::string text() {
    const int kind = within(0, 9);
    std::size_t length = static_cast<std::size_t>(within(0, 40));
    // One text in ten draws its length again from 0 to 5000, far more than a row of the screen
    // holds.
    if (kind == 9) length = static_cast<std::size_t>(within(0, 5000));
    static const char* pieces[] = {
        " ",    "  ",   "\t",       "\n", "\r",  "\x1b[2J", "\xc3\xa9", "\xe2\x94\x80",
        "\xff", "\x80", "\xc2\x9b", "&x", "XXX", "\\n",     "\x7f",     "\0"};
    std::string s;
    // The length is a goal, not a limit: a piece is added whole, so a text aimed at 40 bytes that
    // stands at 39 can end at 43 when the four-byte escape sequence comes up. A goal of 0 gives an
    // empty text.
    while (s.size() < length) {
        // In the long run 30% of the steps add a piece, 56% (80% of the remaining 70%) a printable
        // character and 14% any byte, zero included.
        if (chance(30))
            s += std::string(pieces[next() % std::size(pieces)]);
        else if (chance(80))
            s += static_cast<char>(within(0x20, 0x7E));
        else
            s += static_cast<char>(byte());
    }
    return s;
}

// A key word as the BIOS gives one: ordinary characters, the keys the widgets know, any word.
std::uint16_t keyWord() {
    // The high byte is the scan code and the low byte the character, as in 0x1C0D for Enter; keys
    // without a character have a low byte of 0. About 40% of the words come from this table, 42%
    // are printable characters and 18% are free.
    static constexpr std::uint16_t common[] = {
        0x1C0D, 0x011B, 0x0F09, 0x0E08, 0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00,
        0x4900, 0x5100, 0x5300, 0x5200, 0x4400, 0x3920, 0x0F00, 0x2E03, 0x0000};
    if (chance(40)) return common[next() % std::size(common)];
    if (chance(70)) return keytable::wordForChar(static_cast<unsigned char>(within(0x20, 0x7E)));
    return static_cast<std::uint16_t>(next());
}
std::vector<std::uint16_t> keys() {
    // Zero to twelve words, plus up to two more below, so a script has at most 14 keys and can be
    // empty.
    std::vector<std::uint16_t> k(static_cast<std::size_t>(within(0, 12)));
    for (std::uint16_t& w : k) w = keyWord();
    // Mostly ending keys at the end, so that most dialogs end by themselves.
    if (chance(80)) k.push_back(chance(50) ? std::uint16_t{0x1C0D} : std::uint16_t{0x011B});
    // Drawn apart from the ending key and placed after it, so a script can hold both, one or
    // neither.
    if (chance(30)) k.push_back(0x4400); // F10
    return k;
}
// Operations that wait for a key call this first. A dialog that wants more keys than the script
// holds leaves by KeyScriptExhausted, which main counts as a permitted end.
void script() {
    if (chance(10))
        emulator::scriptPaste(keys());
    else
        emulator::scriptKeys(keys());
    if (chance(10)) emulator::typeAhead(keys());
}

ui::Key anyKey() {
    return ui::Key::fromWord(keyWord());
}
// The frame is set in one look out of five; otherwise the one a fresh Look starts with stands.
ui::Look look() {
    ui::Look l;
    l.colour = byte();
    l.bar = byte();
    if (chance(20)) l.frame = static_cast<ui::Frame>(within(0, 4));
    l.shadow = chance(50);
    return l;
}
// Four unrelated values, so rectangles that are inverted, empty or far off the screen come up as
// well as usable ones.
ui::Rect rect() {
    return {anyInt(), anyInt(), anyInt(), anyInt()};
}
std::vector<ui::MenuItem> items() {
    // One list in ten may have up to 60 items, more than 25 rows can show at once; the others have
    // 0 to 6, so empty lists are common.
    std::vector<ui::MenuItem> out(static_cast<std::size_t>(within(0, chance(10) ? 60 : 6)));
    for (ui::MenuItem& item : out) {
        // This replaces the whole item, so the description has to be set after it.
        item = {text(), static_cast<char>(byte())};
        if (chance(30)) item.description = text();
    }
    return out;
}
// The length is drawn without regard to the items, so a CheckList gets too few marks, too many or
// none.
std::vector<bool> marks() {
    std::vector<bool> out(static_cast<std::size_t>(within(0, 8)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = chance(50);
    return out;
}
ui::Field field() {
    ui::Field f;
    // The remainder keeps the sign of the draw: rows run from -39 to 39 and columns from -99 to
    // 99. INT_MIN gives row -8. Most fields thus start near the screen, while the two lengths
    // below stay unbounded.
    f.row = anyInt() % 40;
    f.column = anyInt() % 100;
    f.maxLength = anyInt();
    f.width = anyInt();
    if (chance(30)) f.allowed = text();
    f.masked = chance(30);
    for (int i = within(0, 3); i > 0; --i) f.exitKeys.push_back(anyKey());
    f.exitAtEdges = chance(30);
    f.colour = byte();
    f.text = text();
    return f;
}

// State that outlives a single operation. The pointers keep each Window at a fixed address while
// the vector grows or closes gaps. The list is emptied before a power cycle, when main finds too
// many windows open, and at the end of the run.
std::vector<std::unique_ptr<ui::Window>> windows; // the ones the driver keeps open

// One call each: the routines, the console, the text helpers, the keys, the emulated PC, the
// widgets, the display, the snapshots and the C interface.
struct Operation {
    // Printed with a failure and used as the key of main's tally. Only the pointer is kept, so
    // pass a string literal.
    const char* name;
    std::function<void()> call;
};

// Main picks by remainder over the size of this list, so adding, removing or moving an entry
// changes what a given seed runs.
std::vector<Operation> operations() {
    std::vector<Operation> ops;
    // The bodies capture nothing from here and draw their arguments when they are called, not when
    // they are added. Building the list therefore uses up no random numbers.
    const auto add = [&](const char* name, std::function<void()> f) {
        ops.push_back({name, std::move(f)});
    };
    add("WINDOMGR", [] {
        std::int16_t frame = i16();
        // Narrow ranges for the first two arguments: 0, the first argument main closes windows
        // with, comes up about once in 15 draws. Windows opened here are left to main.
        WINDOMGR(static_cast<std::int16_t>(within(-2, 12)),
                 static_cast<std::int16_t>(within(-1, 3)), i16(), i16(), i16(), i16(), i16(), frame,
                 i16());
    });
    add("MESSAGE", [] {
        script();
        std::string t = text();
        MESSAGE(t, i16());
    });
    add("ALPHA", [] {
        script();
        std::string key = chance(20) ? std::string(1, static_cast<char>(byte())) : std::string();
        // The braces choose the initializer-list constructor, giving a key of exactly two bytes
        // with zero first. A C string literal would end at that zero.
        if (chance(10)) key = std::string{'\0', static_cast<char>(byte())};
        std::string t = text();
        const std::string exits = chance(50) ? text() : std::string();
        const std::string allowed = chance(30) ? text() : std::string();
        // The cursor is shared state that earlier operations moved about, so it is set to a row of
        // 1 to 25 and a column of 1 to 80 before the field is edited.
        console::locate(static_cast<std::int16_t>(within(1, 25)),
                        static_cast<std::int16_t>(within(1, 80)), std::nullopt);
        ALPHA(chance(50) ? static_cast<std::int16_t>(within(1, 100)) : i16(),
              chance(50) ? static_cast<std::int16_t>(within(1, 80)) : i16(), key, t, exits, i16(),
              allowed, i16(), i16());
    });
    add("ATTRSPLT/JOIN", [] {
        std::int16_t f = 0, b = 0;
        ATTRSPLT(i16(), f, b);
        (void)ATTRJOIN(i16(), i16());
    });
    add("PUTTEXT", [] { PUTTEXT(text(), i16(), i16(), i16()); });
    add("FILLRECT", [] { FILLRECT(i16(), i16(), i16(), i16(), i16()); });
    add("PAINTRCT", [] { PAINTRCT(i16(), i16(), i16(), i16(), i16()); });
    add("DRAWBOX", [] { DRAWBOX(i16(), i16(), i16(), i16(), i16(), i16()); });
    add("SAVERECT/RESTRECT", [] {
        // Named once because the size, the save and the restore must speak of the same rectangle;
        // drawing afresh in each call would make the sizes meaningless.
        const std::int16_t t = i16(), l = i16(), b = i16(), r = i16();
        const std::uint16_t need = RECTSIZE(t, l, b, r);
        // Seven times in ten the buffer has exactly the size asked for; otherwise 0 to 300
        // elements, whatever the rectangle needs, to try the bounds on the buffer.
        std::vector<std::int16_t> buffer(chance(70) ? need
                                                    : static_cast<std::size_t>(within(0, 300)));
        SAVERECT(t, l, b, r, buffer);
        if (chance(50)) {
            // Changing only the top row changes the height too, so the restore often asks for
            // another number of cells than was saved.
            const std::int16_t t2 = chance(50) ? t : i16();
            RESTRECT(t2, l, b, r, buffer);
        }
    });
    add("GETKEY", [] {
        script();
        (void)GETKEY();
    });
    add("SPKTONE/TICKWAIT", [] {
        SPKTONE(i16(), static_cast<std::int16_t>(within(-2, 40)));
        TICKWAIT(static_cast<std::int16_t>(within(-2, 40)));
    });
    add("TRIMEND/ISBLANK/FINDANY", [] {
        (void)TRIMEND(text());
        (void)ISBLANK(text());
        (void)FINDANY(i16(), text(), text());
    });
    add("console", [] {
        // Each of the three places rolls on its own, so mixtures of given and omitted arguments
        // come up.
        const auto opt = []() -> std::optional<std::int16_t> {
            if (chance(30)) return std::nullopt;
            return i16();
        };
        console::locate(opt(), opt(), opt());
        (void)console::cursorRow();
        (void)console::cursorColumn();
        (void)console::cursorVisible();
        if (chance(30)) emulator::typeAhead(keys());
        (void)console::inkey();
        (void)console::lastKeyPaste();
        // The quotient is a double, so lengths such as 7 / 4 = 1.75 and negative ones occur. The
        // divisor is at least 1.
        console::sound(i16(), static_cast<double>(within(-5, 40)) / within(1, 4));
    });
    add("cp437", [] {
        // Held in a variable because the views passed below must not outlive their text. The code
        // points drawn here go up to 0x11FFFF, past the last one of Unicode, 0x10FFFF.
        const std::string t = text();
        (void)cp437::toUnicode(byte());
        (void)cp437::toUtf8(byte());
        (void)cp437::fromUnicode(static_cast<char32_t>(next() % 0x120000));
        (void)cp437::toUtf8(std::string_view(t));
        (void)cp437::decodeUtf8(t);
        (void)cp437::fromUtf8(t, static_cast<char>(byte()));
    });
    add("keys", [] {
        // Any word at all, unlike keyWord(), and the same one for the key table and ui::Key, so
        // both meet words that stand for no known key.
        const std::uint16_t w = static_cast<std::uint16_t>(next());
        (void)keytable::wordForChar(byte());
        (void)keytable::wordForName(text());
        (void)keytable::nameOfWord(w);
        (void)keytable::withModifiers(w, static_cast<unsigned>(next()));
        const ui::Key k = ui::Key::fromWord(w);
        (void)k.name();
        (void)k.keyString();
        (void)ui::Key::fromGetkey(i16()).name();
        (void)ui::Key::fromKeyString(text());
        (void)ui::Key::parse(text());
        (void)ui::Key::F(within(-3, 15)).name();
    });
    add("emulator screen", [] {
        if (chance(20)) {
            // A refused width is a documented answer. Left to main, the exception would count as a
            // failure and end the run; caught here, it also lets the rest of the operation go on.
            try {
                emulator::setColumns(chance(70) ? within(1, 255) : anyInt());
            } catch (const std::invalid_argument&) {
            }
        }
        if (chance(20))
            emulator::setRows(
                static_cast<std::uint16_t>(chance(80) ? within(0, 60) : within(0, 700)));
        // Half the writes go to segment 0xB800, the colour text screen, and the others to any
        // segment. The offset is free in both cases.
        emulator::pokeWord(static_cast<std::uint16_t>(chance(50) ? 0xB800 : next()),
                           static_cast<std::uint16_t>(next()), static_cast<std::uint16_t>(next()));
        (void)emulator::peekWord(static_cast<std::uint16_t>(next()),
                                 static_cast<std::uint16_t>(next()));
        (void)emulator::cell(anyInt(), anyInt());
        (void)emulator::cells();
        (void)emulator::rowText(anyInt());
        if (chance(10)) (void)emulator::screenText();
        if (chance(5)) (void)emulator::screenDump();
        (void)emulator::screenState();
        (void)emulator::windowManager();
    });
    add("emulator machine", [] {
        if (chance(20)) {
            const auto& p = emulator::presets();
            if (chance(80)) emulator::setAdapter(p[next() % p.size()].adapter);
        }
        if (chance(10)) {
            static constexpr codepage::Page pages[] = {codepage::Page::Cp437,
                                                       codepage::Page::Cp850};
            emulator::setCodePage(pages[next() % std::size(pages)]);
        }
        // This try and the one for parseKeys are separate, so that a refused cursor does not skip
        // the calls between them.
        try {
            emulator::placeCursor({anyInt(), anyInt(), chance(50)});
        } catch (const std::invalid_argument&) {
        }
        emulator::setSpeakerPort(byte());
        if (chance(20))
            emulator::limitArrayStorage(chance(50) ? std::nullopt
                                                   : std::optional<std::size_t>(size()));
        (void)emulator::arrayStorageInUse();
        if (chance(5)) emulator::clearEvents();
        if (chance(5)) emulator::clearTones();
        try {
            (void)emulator::parseKeys(text());
        } catch (const std::invalid_argument&) {
        }
    });
    add("ui::wrap/centred", [] {
        (void)ui::wrap(text(), anyInt());
        (void)ui::centred(anyInt(), anyInt());
        (void)ui::parseColour(text());
    });
    add("ui::Window", [] {
        // At most 12 are held here. If the constructor stops, nothing is added, so the list has no
        // null entries.
        if (windows.size() < 12 && chance(60)) {
            ui::WindowOptions o;
            o.rect = rect();
            o.colour = byte();
            o.frame = static_cast<ui::Frame>(within(0, 4));
            o.shadow = chance(50);
            o.title = text();
            o.help = text();
            windows.push_back(std::make_unique<ui::Window>(o));
        }
        // The list may still be empty when no window was opened above, and a remainder by zero
        // must not be taken. The reference below is used only before the erase, which could leave
        // it dangling.
        if (!windows.empty()) {
            ui::Window& w = *windows[next() % windows.size()];
            w.put(anyInt(), anyInt(), text(),
                  chance(50) ? std::optional<std::uint8_t>(byte()) : std::nullopt);
            w.paint(anyInt(), anyInt(), anyInt(), byte());
            if (chance(20)) w.clear();
            w.clearRow(anyInt());
            if (chance(20)) w.setHelp(text());
        }
        if (!windows.empty() && chance(40)) {
            const std::size_t i = next() % windows.size();
            windows.erase(windows.begin() + static_cast<long>(i)); // out of order too
        }
    });
    add("ui lists", [] {
        script();
        // A text above the list now and then, the box sized as the host likes.
        const auto boxText = [] { return chance(30) ? std::optional(text()) : std::nullopt; };
        // One of the three lists per call, with the same kinds of arguments. The default item
        // comes from size() and so often lies past the last item, and the box sizes have no
        // relation to the number of items.
        const int kind = within(0, 2);
        if (kind == 0) {
            (void)ui::Menu{.items = items(),
                           .title = text(),
                           .text = boxText(),
                           .help = text(),
                           .defaultItem = size(),
                           .rows = anyInt(),
                           .width = anyInt(),
                           .top = anyInt(),
                           .left = anyInt(),
                           .boxRows = anyInt(),
                           .boxColumns = anyInt(),
                           .look = look(),
                           .buttons = chance(50) ? std::vector<std::string>{text(), text()}
                                                 : std::vector<std::string>{},
                           .letters = static_cast<ui::Letters>(within(0, 2))}
                .run();
        } else if (kind == 1) {
            (void)ui::CheckList{.items = items(),
                                .marks = marks(),
                                .title = text(),
                                .text = boxText(),
                                .help = text(),
                                .defaultItem = size(),
                                .rows = anyInt(),
                                .width = anyInt(),
                                .top = anyInt(),
                                .left = anyInt(),
                                .boxRows = anyInt(),
                                .boxColumns = anyInt(),
                                .look = look(),
                                .letters = static_cast<ui::Letters>(within(0, 2))}
                .run();
        } else {
            (void)ui::RadioList{.items = items(),
                                .marked =
                                    chance(50) ? std::optional<std::size_t>(size()) : std::nullopt,
                                .title = text(),
                                .text = boxText(),
                                .help = text(),
                                .defaultItem = size(),
                                .rows = anyInt(),
                                .width = anyInt(),
                                .top = anyInt(),
                                .left = anyInt(),
                                .boxRows = anyInt(),
                                .boxColumns = anyInt(),
                                .look = look(),
                                .letters = static_cast<ui::Letters>(within(0, 2))}
                .run();
        }
    });
    add("ui message boxes", [] {
        script();
        if (chance(50)) {
            ui::MessageBox box;
            box.text = text();
            box.title = text();
            // Makes the list hold just the 0 to 4 buttons drawn below, whatever a fresh MessageBox
            // starts with; a box without buttons is among the cases.
            box.buttons.clear();
            for (int i = within(0, 4); i > 0; --i) box.buttons.push_back(text());
            box.defaultButton = size();
            box.width = anyInt();
            box.rows = anyInt();
            box.columns = anyInt();
            box.top = anyInt();
            box.left = anyInt();
            (void)box.run();
        } else {
            (void)ui::messageBox(text(), static_cast<ui::Buttons>(within(0, 2)), text());
        }
    });
    add("ui::TextView", [] {
        script();
        (void)ui::TextView{
            .text = text(), .title = text(), .wrap = chance(70), .rect = rect(), .look = look()}
            .run();
    });
    add("ui::Gauge", [] {
        ui::Gauge g({.title = text(),
                     .text = text(),
                     .percent = anyInt(),
                     .width = anyInt(),
                     .textRows = anyInt(),
                     .top = anyInt(),
                     .left = anyInt(),
                     .look = look()});
        // The percentages are free and in no order, so the bar is asked to go backwards, below 0
        // and above 100. The gauge is destroyed when the operation ends, possibly with no update
        // at all.
        for (int i = within(0, 5); i > 0; --i) {
            g.set(anyInt());
            if (chance(30)) g.setText(text());
        }
    });
    add("ui keys", [] {
        script();
        (void)ui::readKey();
        (void)ui::waitKey(std::chrono::milliseconds(chance(50) ? within(0, 2000) : anyInt()));
    });
    add("ui::edit", [] {
        script();
        (void)ui::edit(field());
    });
    add("ui::LineEdit", [] {
        // No script is needed: the keys are handed to handle() directly. Drawing happens only
        // after some of them, so several changes can gather between two draws.
        ui::LineEdit e({.row = anyInt(),
                        .column = anyInt(),
                        .width = anyInt(),
                        .maxLength = anyInt(),
                        .text = text(),
                        .allowed = chance(30) ? text() : std::string(),
                        .masked = chance(30),
                        .colour = byte()});
        for (int i = within(0, 20); i > 0; --i) {
            (void)e.handle(anyKey());
            if (chance(30)) e.draw(chance(50));
        }
        (void)e.text();
        if (chance(20)) e.clear();
    });
    add("ui::Form", [] {
        script();
        ui::Form form;
        for (int i = within(0, 4); i > 0; --i) {
            ui::FormField f{.label = text(), .field = field()};
            // The check draws no random numbers, so the number of times the form calls it does not
            // shift the sequence. Even lengths pass, the empty text included. Odd ones get a
            // message of 1 to 119 letters: 5 characters give 35, and 17 give 119, wider than 80
            // columns.
            if (chance(30))
                f.validate = [](const std::string& v) -> std::optional<std::string> {
                    if (v.size() % 2 == 0) return std::nullopt;
                    return std::string(v.size() * 7 % 120, 'm');
                };
            form.fields.push_back(std::move(f));
        }
        form.title = text();
        form.look = look();
        (void)form.run();
    });
    add("display", [] {
        if (chance(30)) {
            display::Mirror m(within(-2, 60), within(-2, 130));
            (void)m.update();
            // Between the two updates the screen changes about half the time, so the second one
            // meets both a changed and an unchanged screen. If PUTTEXT stops, the second update is
            // not reached.
            if (chance(50)) PUTTEXT(text(), i16(), i16(), i16());
            (void)m.update();
        }
        (void)display::current();
        display::present();
        (void)display::statistics();
        (void)display::terminalSize();
    });
    add("screenshot", [] {
        const screenshot::Snapshot s = screenshot::capture();
        // at() reports a cell outside the snapshot with out_of_range. It is caught here because
        // main would take it for a failure.
        try {
            (void)s.at(anyInt(), anyInt());
        } catch (const std::out_of_range&) {
        }
        if (chance(20)) (void)screenshot::text(s);
        if (chance(10)) (void)screenshot::ansi(s);
        if (chance(10)) (void)screenshot::html(s);
        const auto d = screenshot::displayForClass(static_cast<std::uint16_t>(next()));
        (void)screenshot::look(byte(), d);
        (void)screenshot::cursorLines(d);
        (void)screenshot::displayForPreset(text());
    });
    add("C interface", [] {
        // Variables and not direct draws, because the C calls take the addresses of their numbers.
        const std::int16_t a = i16(), b = i16(), c = i16(), d = i16(), e = i16();
        const std::string t = text();
        // Takes a reference so that the address is that of the caller's variable, not of a copy
        // that is gone on return. Each use rolls again, so a value can be null in one call and
        // given in the next.
        const auto maybe = [](const std::int16_t& v) { return chance(10) ? nullptr : &v; };
        // A pointer with a length it holds, or none with any length (which the call refuses).
        const bool none = chance(10);
        // The flag is drawn once and decides both pointer and length; two separate rolls could
        // pair the real text with a length it does not hold.
        pctext_PUTTEXT(none ? nullptr : t.data(), none ? size() : t.size(), maybe(a), maybe(b),
                       maybe(c));
        pctext_FILLRECT(maybe(a), maybe(b), maybe(c), maybe(d), maybe(e));
        (void)pctext_RECTSIZE(maybe(a), maybe(b), maybe(c), maybe(d));
        std::vector<std::int16_t> buffer(static_cast<std::size_t>(within(0, 200)));
        const bool noBuffer = chance(10);
        pctext_SAVERECT(maybe(a), maybe(b), maybe(c), maybe(d), noBuffer ? nullptr : buffer.data(),
                        noBuffer ? size() : buffer.size());
        char out[64];
        // Never more than the 64 bytes of the array, so a write that keeps to the capacity stays
        // inside it.
        const std::size_t capacity = static_cast<std::size_t>(within(0, 64));
        (void)pctext_emulator_screenText(chance(10) ? nullptr : out, capacity); // NULL: any
        (void)pctext_emulator_cell(anyInt(), anyInt());
        (void)pctext_emulator_setColumns(anyInt());
        const std::vector<std::uint16_t> k = keys();
        std::string names;
        // The C call takes its script as text, so each word is turned into its name in braces.
        for (std::uint16_t w : k) names.append("{").append(keytable::nameOfWord(w)).append("}");
        (void)pctext_emulator_scriptKeys(names.data(), names.size());
        if (chance(50)) {
            char key[4] = {};
            std::size_t keyLength = static_cast<std::size_t>(within(0, 2));
            std::vector<char> buf(static_cast<std::size_t>(within(0, 300)));
            // The starting length must not exceed the buffer: with 5 bytes and a draw of 17 it
            // becomes 5. The longest length asked for below may well exceed the buffer, which is
            // what the capacity argument is for.
            std::size_t length = std::min(buf.size(), static_cast<std::size_t>(within(0, 20)));
            const std::int16_t longest =
                chance(50) ? static_cast<std::int16_t>(within(0, 50)) : i16();
            // t.size() % 10 is never larger than t.size(), so the pointer and length always
            // describe bytes that t has; pctext_menu below relies on the same with 20.
            pctext_ALPHA(maybe(longest), maybe(b), key, chance(5) ? nullptr : &keyLength,
                         sizeof key, buf.data(), &length, buf.size(), t.data(), t.size() % 10,
                         maybe(c), nullptr, 0, maybe(d), maybe(e));
        } else {
            (void)pctext_menu(t.data(), t.size() % 20, t.data(), t.size(), size());
        }
        (void)pctext_lastStop();
    });
    add("powerCycle", [] {
        // Nineteen times in twenty this does nothing, yet it is still tallied as a call. A restart
        // on every pick would leave less state for the other operations to meet.
        if (!chance(5)) return;
        // Goes before the restart, so that the windows are destroyed on the machine that opened
        // them and not on the new one.
        windows.clear();
        emulator::powerCycle();
    });
    return ops;
}

} // namespace

// Returns 0 when all calls ended in a permitted way, 1 at the first undocumented exception and 2
// for bad arguments.
int main(int argc, char** argv) {
    // Without arguments each run uses seed 1, so it repeats the same calls until another seed is
    // given.
    std::uint64_t seed = 1, calls = 20000;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its value fails the test on argc and falls through to the usage
        // text. A value that is not a number is read as 0.
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--calls") == 0 && i + 1 < argc)
            calls = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else {
            std::fprintf(stderr, "usage: random_calls [--seed N] [--calls N] [--quiet]\n");
            return 2;
        }
    }
    // Must come before the first draw, which is the pick of the first operation in the loop below.
    rng.seed(seed);
    emulator::powerCycle();     // the emulated PC for the whole run
    emulator::logEvents(false); // nobody reads the log here
    // Stops in the C++ calls arrive as exceptions and are counted in the loop; the C interface is
    // set to return instead, so its stops are not part of that count.
    throwOnStop(true);
    pctext_setStopMode(PCTEXT_STOP_RETURN);
    const std::vector<Operation> ops = operations();
    std::map<std::string, std::uint64_t> stops, exhausted, made;
    std::uint64_t stopped = 0, ranOut = 0;
    for (std::uint64_t call = 0; call < calls; ++call) {
        const Operation& op = ops[next() % ops.size()];
        // Counted before the call, so that calls ending in an exception are in the tally too.
        ++made[op.name];
        // Handlers are tried in order, so the two permitted ends must stay above std::exception.
        // Anything not derived from it is not caught here and ends the program.
        try {
            op.call();
        } catch (const Stopped& s) {
            ++stopped;
            ++stops[s.what()];
        } catch (const emulator::KeyScriptExhausted&) {
            ++ranOut;
        } catch (const std::exception& e) {
            // The call number starts at 0: a failure at call 57 is replayed with the same seed and
            // --calls of at least 58.
            std::fprintf(stderr,
                         "random_calls: seed %llu, call %llu (%s): undocumented exception: %s\n",
                         static_cast<unsigned long long>(seed),
                         static_cast<unsigned long long>(call), op.name, e.what());
            return 1;
        }
        // What a call left behind must not pile up: automatic windows left open (by WINDOMGR
        // calls, or kept here) are closed before they fill the table, so that the widgets keep
        // getting windows; the scripted keys are used or dropped.
        if (emulator::windowManager().counter >= 8) {
            // The kept windows go first, so that each is closed by its own object. Were the loop
            // below to run before this, their destructors would follow after their windows had
            // been closed under them.
            windows.clear();
            // The limit of 12 tries matters because a call that stops may leave the counter as it
            // was; the counter alone could keep the loop going for ever.
            for (int i = 0; i < 12 && emulator::windowManager().counter > 0; ++i) {
                std::int16_t frame = 0;
                // This runs outside the try around the operation, so a stop that is not caught
                // here would leave main.
                try {
                    WINDOMGR(0, 0, 0, 0, 0, 0, 0, frame, 0);
                } catch (const Stopped&) {
                }
            }
        }
        // A large remainder is dropped at once; up to 64 keys are read one by one through GETKEY,
        // so that the next operation does not start on keys meant for this one.
        if (emulator::scriptedKeysLeft() > 64) emulator::scriptKeys({});
        while (emulator::scriptedKeysLeft() > 0) {
            try {
                (void)GETKEY();
            } catch (...) {
                // After an exception it is not certain that a key was used up, so trying again
                // might never end.
                break;
            }
        }
    }
    // Closes the windows while the emulator is surely still alive. Left to the end of the program,
    // their destructors could run after statics of other source files are gone.
    windows.clear();
    if (!quiet) {
        std::printf(
            "seed %llu: %llu calls, %llu argument values and keys, %llu stops, %llu runs out of "
            "keys\n",
            static_cast<unsigned long long>(seed), static_cast<unsigned long long>(calls),
            static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(stopped),
            static_cast<unsigned long long>(ranOut));
        // The maps are ordered by key, so the lists come out alphabetically and two runs can be
        // compared line by line.
        for (const auto& [name, n] : made)
            std::printf("  %-24s %llu\n", name.c_str(), static_cast<unsigned long long>(n));
        for (const auto& [message, n] : stops)
            std::printf("  stop \"%s\": %llu\n", message.c_str(),
                        static_cast<unsigned long long>(n));
    }
    return 0;
}
