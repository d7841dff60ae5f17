// Long seeded random key streams through the field editor, checked after every key against a
// model of its state: the text, the cursor (the invariant between the cursor column, the text
// position and the first visible position), the field's cells by the drawing rule, the tones, and
// the rest of the screen untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

using namespace pctext;

namespace {

// Runs ALPHA on random fields and keys beside Model, a separate reckoning of what each key should
// do. Session scripts a key stream and hooks the key wait: at each wait it places the model's
// cursor, compares everything visible, and then gives the model the key ALPHA is about to read.
// After a return it compares again and calls ALPHA anew on the text left behind. drive supplies
// seeds, a screen of random cells and a throwing stop handler. Abandon unwinds out of ALPHA once a
// difference has been reported.
struct Abandon {}; // thrown from the key-wait hook after a failure, to leave ALPHA

// The two sources are kept apart because Backspace at position 1 sounds through the console, while
// the other refusals modelled here use the speaker.
enum class Tone { Speaker, Console };

struct Params {
    std::int16_t maxLength = 1;
    std::int16_t displayWidth = 1;
    std::int16_t row = 1;
    std::int16_t column = 1;
    std::int16_t colour = 0x70;
    std::int16_t exitAtEdges = 0;
    std::int16_t masked = 0;
    std::string exitKeys{};
    std::string allowedChars{};
};

// The smaller of the two: maxLength 30 in a displayWidth of 10 occupies 10 cells, maxLength 5 in
// the same width just 5.
int fieldWidth(const Params& p) {
    return p.maxLength <= p.displayWidth ? p.maxLength : p.displayWidth;
}

bool isBlank(char c) {
    return c == ' ' || c == '\0';
}

// The drawing rule: what the field string is for a text and a first visible position.
std::string fieldString(const Params& p, const std::string& text, int firstVisible) {
    // The mask covers the characters of the text; the padding added below stays blank, so the
    // length of a masked text can be seen.
    std::string base = p.masked != 0 ? std::string(text.size(), '\xFE') : text;
    if (p.maxLength <= p.displayWidth) {
        base.resize(static_cast<std::size_t>(p.maxLength), ' ');
        return base;
    }
    // One position more than maxLength, a blank for the cursor to stand on behind the text. The
    // resize also cuts, so a longer text shows no more than maxLength + 1 characters.
    base.resize(static_cast<std::size_t>(p.maxLength) + 1, ' ');
    // A text longer than maxLength can scroll beyond this string. With maxLength 5 and
    // displayWidth 3, a first position of 5 leaves two characters to draw, and one of 8 leaves
    // none.
    const auto from = static_cast<std::size_t>(firstVisible - 1);
    return from < base.size() ? base.substr(from, static_cast<std::size_t>(p.displayWidth))
                              : std::string();
}

// The editor as the caller should see it. It keeps the text position and the first visible
// position; the cursor column is what the invariant makes of them.
struct Model {
    Params p;
    std::string text;
    std::string key;
    int position = 1;
    int firstVisible = 1;
    bool exitKey = false;
    // Set when the editing should be over: ALPHA must then return without another key wait.
    bool done = false;
    std::string cells; // the field's characters as they should show
    std::string attributes;
    std::vector<Tone> tones;
    platform::Cursor cursor{};

    // Counted from 1 within the field. It reaches displayWidth + 1 behind a full text: with
    // maxLength 5, width 3, position 6 and first visible 3 it is 4.
    int cursorColumn() const { return position - firstVisible + 1; }

    void draw() {
        const std::string s = fieldString(p, text, firstVisible);
        // Overwrites as many cells as the string has; when that is shorter than the field, the
        // cells behind it keep what they showed.
        cells.replace(0, s.size(), s);
        // Colour 255 means that the attributes already on the screen stay.
        if ((p.colour & 0xFF) != 0xFF)
            attributes.replace(0, s.size(), s.size(), static_cast<char>(p.colour));
    }
    void goLeft() {
        --position;
        if (position < firstVisible) firstVisible = position;
    }
    void goRight() {
        ++position;
        // The view does not scroll for the position behind maxLength; there the cursor stands one
        // cell to the right of the field instead.
        if (cursorColumn() > p.displayWidth && position <= p.maxLength) ++firstVisible;
    }
    // Take maxLength 10 and displayWidth 4. Length 3 shows from position 1. Length 6 puts the
    // cursor at 7 and shows from 4, so it stands in the last cell. Length 10 puts it at 11 and
    // shows from 7, one cell past the field.
    void goEnd() {
        const auto length = static_cast<int>(text.size());
        position = length + 1;
        if (length < p.displayWidth)
            firstVisible = 1;
        else if (length < p.maxLength)
            firstVisible = length - p.displayWidth + 2;
        else
            firstVisible = length - p.displayWidth + 1;
    }
    // all_of is true for an empty set, so an empty set and one of nothing but blanks and NULs both
    // allow every character.
    bool allowed(char c) const {
        return std::all_of(p.allowedChars.begin(), p.allowedChars.end(), isBlank) ||
               p.allowedChars.find(c) != std::string::npos;
    }
    bool atEnd() const { return position > static_cast<int>(text.size()); }

    void extended(unsigned scan) {
        const bool listed = p.exitKeys.find(static_cast<char>(scan)) != std::string::npos;
        const bool edges = p.exitAtEdges != 0;
        // Home and Left leave the field from its first position, Right and End from behind the
        // text, and each needs both its entry in exitKeys and exitAtEdges. Elsewhere in the text
        // they move the cursor even when listed.
        if (scan == 71 || scan == 75)
            exitKey = listed && edges && position == 1;
        else if (scan == 77 || scan == 79)
            exitKey = listed && edges && atEnd();
        else
            exitKey = listed;
        // An exit key changes neither text nor position and draws nothing.
        if (exitKey) return;
        const auto at = static_cast<std::size_t>(position - 1);
        switch (scan) {
        case 71:
            position = firstVisible = 1;
            break;
        case 79:
            goEnd();
            break;
        case 83:
            if (!atEnd())
                text.erase(at, 1);
            else
                tones.push_back(Tone::Speaker);
            break;
        case 75:
            if (position > 1)
                goLeft();
            else
                tones.push_back(Tone::Speaker);
            break;
        case 77:
            // The second condition matters for texts longer than maxLength: with maxLength 5 and 8
            // characters, Right stops at position 6 although text follows.
            if (!atEnd() && position <= p.maxLength)
                goRight();
            else
                tones.push_back(Tone::Speaker);
            break;
        default:
            break;
        }
        // Reached after refused and unknown keys too, so these also redraw the field and wipe
        // whatever an undrawn field still showed.
        draw();
    }

    void press(const std::string& k) {
        // The caller's key variable shows the last key handled; Tab changes it once more below.
        key = k;
        const auto code = static_cast<unsigned char>(k[0]);
        const auto at = static_cast<std::size_t>(position - 1);
        if (code == 27) {
            text.clear();
            position = firstVisible = 1;
            draw();
        } else if (code == 8) {
            if (position > 1) {
                // Erases the character before the cursor: at is the 0-based index of the cursor,
                // so the victim is at - 1. Position 1 has none and sounds a tone.
                text.erase(at - 1, 1);
                goLeft();
            } else {
                tones.push_back(Tone::Console);
            }
            draw();
        } else if (code == 9) {
            // Tab is handed to the caller as Enter, and the session then sees it end the editing.
            key.assign(1, '\r');
        } else if (code == 0) {
            extended(static_cast<unsigned char>(k.back()));
        } else if (code >= 32 && code <= 126) {
            if (!allowed(k[0])) {
                // A character outside the allowed set gives a tone without a redraw; one refused
                // because the field is full gives a tone and a redraw.
                tones.push_back(Tone::Speaker);
            } else {
                if (static_cast<int>(text.size()) < p.maxLength) {
                    // Typing inserts before the cursor and pushes the rest to the right; nothing
                    // is overwritten.
                    text.insert(at, k);
                    goRight();
                } else {
                    tones.push_back(Tone::Speaker);
                }
                draw();
            }
        } else if (code != 13) {
            tones.push_back(Tone::Speaker);
        }
    }

    // Loop step 1: where the editor puts the cursor before it waits.
    void place() {
        // A field of 10 cells at column 71 ends at 80, so the cursor behind its full text would be
        // at 71 + 11 - 1 = 81. It is hidden then, and the model keeps its last row and column.
        const int column = p.column + cursorColumn() - 1;
        if (column > 80)
            cursor.visible = false;
        else
            cursor = platform::Cursor{p.row, static_cast<std::int16_t>(column), true};
    }
};

// Mirrors how ALPHA hands keys to its caller: 0x0E08 becomes the one byte 8, and 0x4B00, with no
// character, becomes NUL and 75.
std::string keyString(std::uint16_t word) {
    const auto character = static_cast<char>(word & 0xFF);
    if (character != '\0') return std::string(1, character);
    return std::string{'\0', static_cast<char>(word >> 8)};
}

std::string printable(const std::string& s) {
    std::string out;
    for (const char c : s) {
        // Without the cast, bytes from 0x80 up could be negative and would be tested and printed
        // as other numbers.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

// One engine serves all choices of a seed, so adding or reordering a draw changes everything after
// it. The distributions may differ between standard libraries, so a seed repeats a run within one
// library.
class Random {
  public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    // The list must not be empty. The result refers into it, so with a braced list it has to be
    // copied within the same expression.
    template <class T> const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }

    char printableChar() { return static_cast<char>(between(32, 126)); }

    Params params() {
        Params p;
        p.maxLength = static_cast<std::int16_t>(between(1, 30));
        p.displayWidth = chance(0.2) ? p.maxLength : static_cast<std::int16_t>(between(1, 30));
        const int width = fieldWidth(p);
        p.row = static_cast<std::int16_t>(between(1, 25));
        // Often flush with the right edge, so that the cursor past the field leaves the screen.
        p.column = static_cast<std::int16_t>(chance(0.3) ? 81 - width : between(1, 81 - width));
        p.colour = static_cast<std::int16_t>(between(0, 255));
        // Different non-zero values are tried, since each of them must count as on.
        p.exitAtEdges = static_cast<std::int16_t>(chance(0.5) ? 0 : pick<int>({-1, 1, 5}));
        p.masked = static_cast<std::int16_t>(chance(0.25) ? pick<int>({-1, 1, 254}) : 0);
        for (const int scan : {71, 75, 77, 79, 83, 72, 80, 73, 59})
            if (chance(0.15)) p.exitKeys += static_cast<char>(scan);
        std::shuffle(p.exitKeys.begin(), p.exitKeys.end(), engine_);
        // Half the rolls give a set that restricts nothing: empty, one blank, or two NULs. The
        // others give digits or a random set, in which characters may repeat.
        const int set = between(0, 9);
        if (set < 3) {
            p.allowedChars = "";
        } else if (set == 3) {
            p.allowedChars.assign(1, ' ');
        } else if (set == 4) {
            // Built by count, because a literal would end at its first NUL.
            p.allowedChars = std::string(2, '\0');
        } else if (set < 7) {
            p.allowedChars = "0123456789";
        } else {
            for (int n = between(3, 20); n > 0; --n) p.allowedChars += printableChar();
        }
        return p;
    }

    std::string text(const Params& p, bool tooLong) {
        const int length =
            tooLong ? between(p.maxLength + 1, p.maxLength + 12) : between(0, p.maxLength);
        std::string t;
        for (int i = 0; i < length; ++i)
            t += chance(0.1) ? static_cast<char>(between(1, 255)) : typable(p);
        // Up to three blanks or NULs at the end, to exercise the trimming at the start of the
        // editing. They come on top of the length chosen above.
        for (int n = between(0, 3); n > 0; --n) t += chance(0.5) ? ' ' : '\0';
        return t;
    }

    char typable(const Params& p) {
        // The test for a blank set also protects the index below, as an empty set has nothing to
        // pick from.
        const bool blankSet = std::all_of(p.allowedChars.begin(), p.allowedChars.end(), isBlank);
        if (!blankSet && chance(0.7))
            return p.allowedChars[static_cast<std::size_t>(
                between(0, static_cast<int>(p.allowedChars.size()) - 1))];
        return printableChar();
    }

    // The shares are set so that texts grow and the cursor travels: 40 of 100 are typed characters
    // and 35 cursor keys or Delete, while Escape, which empties the field, gets 2, and Tab and
    // Enter one each.
    std::uint16_t key(const Params& p) {
        const int roll = between(0, 99);
        if (roll < 40) return static_cast<std::uint8_t>(typable(p));
        if (roll < 50) return 0x0E08; // Backspace
        if (roll < 52) return 0x011B; // Escape
        if (roll < 87)
            return pick<std::uint16_t>(
                {0x4700, 0x4F00, 0x4B00, 0x4B00, 0x4B00, 0x4D00, 0x4D00, 0x4D00, 0x5300, 0x5300});
        if (roll < 93) return pick<std::uint16_t>({0x4800, 0x5000, 0x4900, 0x5200, 0x3B00});
        if (roll < 98) {
            // Other ordinary codes; 0xE0 and 0xF0 are left out, as keyboards use them as prefixes.
            for (;;) {
                // The ranges leave out 8, 9, 13 and 27, which have meanings of their own, and 32
                // to 126, the characters that can be typed.
                const int c = pick<int>({between(1, 7), between(10, 12), between(14, 26),
                                         between(28, 31), between(127, 255)});
                if (c != 0xE0 && c != 0xF0) return static_cast<std::uint16_t>(c);
            }
        }
        return roll == 98 ? 0x0F09 : 0x1C0D; // Tab, Enter
    }

  private:
    std::mt19937 engine_;
};

// A stop becomes a std::runtime_error, which passes through run, where just Abandon is caught, and
// is reported by drive with its message.
[[noreturn]] void throwStop(const char* message) {
    throw std::runtime_error(message);
}

// Drives one field through a stream of keys, calling ALPHA again whenever it returns before the
// stream is used up, and checks every state the caller or the user can see.
class Session {
  public:
    Session(Random& random, std::uint32_t seed, int number, bool tooLong) : random_(random) {
        p_ = random.params();
        text_ = random.text(p_, tooLong);
        const int n = random.between(50, 400);
        for (int i = 0; i < n; ++i) keys_.push_back(random.key(p_));
        // A final Enter ends the last call, so ALPHA does not wait on an empty script.
        keys_.push_back(0x1C0D);
        std::ostringstream s;
        s << "seed " << seed << ", session " << number << ": maxLength " << p_.maxLength
          << ", displayWidth " << p_.displayWidth << ", origin " << p_.row << "/" << p_.column
          << ", colour " << p_.colour << ", exitKeys \"" << printable(p_.exitKeys)
          << "\", allowedChars \"" << printable(p_.allowedChars) << "\", exitAtEdges "
          << p_.exitAtEdges << ", masked " << p_.masked << ", text \"" << printable(text_) << "\"";
        // Heads each failure report with the seed and all the arguments, enough to repeat the case
        // by hand.
        where_ = s.str();
    }

    // false when a check failed (already reported).
    bool run() {
        // The whole stream is queued once; next_ follows it over all the calls that share it.
        emulator::scriptKeys(keys_);
        emulator::clearTones();
        // Taken before the first call, as the measure for cells outside the field and as the
        // field's first contents.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) before_.push_back(emulator::cell(r, c));
        emulator::onKeyWait([this] { atKeyWait(); });
        try {
            while (next_ < keys_.size()) {
                std::string first;
                // One call in four starts with a key already in the variable. It is extra, not
                // part of the scripted stream, so next_ does not count it.
                if (random_.chance(0.25)) first = keyString(random_.key(p_));
                if (!call(first)) return false;
            }
        } catch (const Abandon&) {
            return false;
        }
        return true;
    }

  private:
    bool call(const std::string& first) {
        key_ = first;
        console::locate(p_.row, p_.column, 1); // the host puts the cursor on the field each time
        // The model has to be ready before ALPHA is called, because the hook consults it from
        // within that call.
        startModel(first);
        ALPHA(p_.maxLength, p_.displayWidth, key_, text_, p_.exitKeys, p_.colour, p_.allowedChars,
              p_.exitAtEdges, p_.masked);
        if (!model_.done) fail("ALPHA returned, but the editing should go on");
        check("at the return");
        ++calls_;
        return true;
    }

    // Text and cursor start afresh with each call, but the screen and the list of tones last for
    // the whole session, so those parts of the old model are carried over.
    void startModel(const std::string& first) {
        const std::string field = model_.cells;
        const std::string attributes = model_.attributes;
        const std::vector<Tone> tones = model_.tones;
        model_ = Model{};
        model_.p = p_;
        model_.tones = tones;
        model_.cursor = platform::Cursor{p_.row, p_.column, true};
        const int width = fieldWidth(p_);
        if (calls_ == 0) {
            for (int c = 0; c < width; ++c) {
                // The snapshot is stored row by row from 0: row 2, column 3 is at 80 + 2 = 82.
                const std::uint16_t cell =
                    before_[static_cast<std::size_t>((p_.row - 1) * 80 + p_.column - 1 + c)];
                model_.cells += static_cast<char>(cell & 0xFF);
                model_.attributes += static_cast<char>(cell >> 8);
            }
        } else {
            model_.cells = field;
            model_.attributes = attributes;
        }
        std::string text = text_;
        while (!text.empty() && isBlank(text.back())) text.pop_back();
        model_.text = text;
        // A text already longer than maxLength may keep its length, but typing must not add to it.
        limit_ = std::max<std::size_t>(static_cast<std::size_t>(p_.maxLength), text.size());
        // An empty text is not drawn at the start; the field shows its old cells until a key
        // causes a redraw.
        if (!model_.text.empty()) model_.draw();
        model_.key = first;
        if (!first.empty()) {
            model_.press(first);
            // A key given in advance ends the call just when it is an exit key. An Enter passed
            // this way is handled silently, and the editing goes on to wait.
            model_.done = model_.exitKey;
        }
    }

    // The order matters: the screen is compared with the state before the coming key, and then the
    // model moves ahead by that key, which ALPHA reads after the hook returns.
    void atKeyWait() {
        if (model_.done) fail("ALPHA waits for a key, but the editing should have ended");
        model_.place();
        check("at a key wait");
        if (next_ >= keys_.size()) fail("ALPHA waits after the last key");
        const std::string k = keyString(keys_[next_++]);
        model_.press(k);
        // Looks at the model's key, not at k, because Tab has been turned into Enter there.
        model_.done = static_cast<unsigned char>(model_.key[0]) == 13 || model_.exitKey;
    }

    void check(const char* when) {
        // Differences are gathered first, so that one failure shows everything that went wrong at
        // this point.
        std::ostringstream out;
        const auto report = [&](const std::string& what) { out << "  " << what << "\n"; };
        if (text_ != model_.text)
            report("text \"" + printable(text_) + "\", expected \"" + printable(model_.text) +
                   "\"");
        if (text_.size() > limit_) report("text longer than typing may bring it to");
        const int width = fieldWidth(p_);
        std::string cells, attributes;
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                const std::uint16_t cell = emulator::cell(r, c);
                const bool inField = r == p_.row && c >= p_.column && c < p_.column + width;
                if (inField) {
                    cells += static_cast<char>(cell & 0xFF);
                    attributes += static_cast<char>(cell >> 8);
                } else if (cell != before_[static_cast<std::size_t>((r - 1) * 80 + c - 1)]) {
                    report("cell " + std::to_string(r) + "/" + std::to_string(c) +
                           " outside the field changed");
                }
            }
        }
        if (cells != model_.cells)
            report("field \"" + printable(cells) + "\", expected \"" + printable(model_.cells) +
                   "\"");
        if (attributes != model_.attributes) report("field attributes differ");
        const platform::Cursor cursor = platform::cursor();
        if (cursor.visible != model_.cursor.visible)
            report(std::string("cursor ") + (cursor.visible ? "shown" : "hidden"));
        if (cursor.row != model_.cursor.row || cursor.column != model_.cursor.column)
            report("cursor at " + std::to_string(cursor.row) + "/" + std::to_string(cursor.column) +
                   ", expected " + std::to_string(model_.cursor.row) + "/" +
                   std::to_string(model_.cursor.column));
        // The invariant, read from the screen: cursor column = text position - first visible
        // position + 1.
        if (cursor.visible && cursor.row == p_.row &&
            cursor.column - p_.column + 1 != model_.cursorColumn())
            report("cursor column " + std::to_string(cursor.column - p_.column + 1) +
                   " for text position " + std::to_string(model_.position) +
                   " and first visible position " + std::to_string(model_.firstVisible));
        // Compares the whole list since the start of the session, so a missing, extra or misplaced
        // tone is noticed and not just a wrong last one.
        std::vector<Tone> tones;
        for (const emulator::Tone& t : emulator::tones()) {
            if (t.askedFrequency != 40 || t.askedLength != 5.0) report("a tone other than 40/5");
            tones.push_back(t.source == emulator::Tone::Source::Speaker ? Tone::Speaker
                                                                        : Tone::Console);
        }
        if (tones != model_.tones)
            report(std::to_string(tones.size()) + " tones, expected " +
                   std::to_string(model_.tones.size()) + " (or of the other kind)");
        if (key_ != model_.key)
            report("key \"" + printable(key_) + "\", expected \"" + printable(model_.key) + "\"");
        if (!out.str().empty()) {
            ADD_FAILURE() << where_ << "\ncall " << calls_ << ", " << when << " after key " << next_
                          << " \"" << printable(model_.key) << "\":\n"
                          << out.str() << emulator::screenDump();
            throw Abandon{};
        }
    }

    void fail(const std::string& what) {
        ADD_FAILURE() << where_ << "\ncall " << calls_ << ", after key " << next_ << ": " << what
                      << "\n"
                      << emulator::screenDump();
        throw Abandon{};
    }

    // Shared with drive, which must keep it alive; later sessions of a seed go on with the same
    // stream of numbers.
    Random& random_;
    Params p_;
    std::string text_;
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    std::vector<std::uint16_t> before_;
    Model model_;
    std::size_t limit_ = 0;
    int calls_ = 0;
    std::string key_; // the caller's key variable
    std::string where_;
};

// Each seed gets a power cycle and up to four sessions, which follow one another on the same
// screen. The first failure ends the whole drive, and the former stop handler is put back.
void drive(std::uint32_t firstSeed, int seeds, bool tooLong) {
    const StopHandler previous = setStopHandler(throwStop);
    for (std::uint32_t seed = firstSeed; seed < firstSeed + static_cast<std::uint32_t>(seeds);
         ++seed) {
        emulator::powerCycle();
        Random random(seed);
        // Random characters and attributes everywhere make a stray write stand out. Each cell
        // takes two bytes, so row 25, column 80 lies at offset 1999 * 2 = 3998.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                emulator::pokeWord(emulator::displaySegment(),
                                   static_cast<std::uint16_t>(((r - 1) * 80 + c - 1) * 2),
                                   static_cast<std::uint16_t>(random.between(0, 0xFFFF)));
        bool ok = true;
        for (int number = 0; number < 4 && ok; ++number) {
            Session session(random, seed, number, tooLong);
            try {
                ok = session.run();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "seed " << seed << ", session " << number << ": " << e.what()
                              << "\n"
                              << emulator::screenDump();
                ok = false;
            }
        }
        // The hook holds a pointer to the last session, which no longer exists here.
        emulator::onKeyWait({});
        if (!ok) break;
    }
    setStopHandler(previous);
}

TEST(AlphaProperty, RandomKeysWithinTheCallersRanges) {
    drive(1, 60, false);
}

// Texts longer than maxLength are outside the caller's ranges; the editor still keeps the cursor,
// the field and the text in step and never stops the program.
TEST(AlphaProperty, RandomKeysOnTextsLongerThanMaxLength) {
    // Seeds 1001 to 1030, apart from the 1 to 60 used above.
    drive(1001, 30, true);
}

} // namespace
