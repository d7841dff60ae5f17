// LineEdit: the widgets' line editor, UTF-8 text kept as the characters it came in.
#include <algorithm>
#include <cstring>
#include <string>

#include "console/console.hpp"
#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"
#include "text.hpp"

namespace pctext::ui {

namespace {

constexpr char maskGlyph = '\xFE'; // ALPHA's mark, so that both editors look alike
constexpr std::int16_t refusalFrequency = 40, refusalTicks = 5;

struct Piece {
    std::string bytes;
    std::uint8_t glyph;
    char32_t kept;
    std::uint8_t width;
};

// `text` cut into characters, each with its own bytes: a bad or cut-off sequence is one piece of
// the bytes the decoder skips, so that every byte stays where it was. Each is shown as the
// widgets' writer shows it, but a control character or one of no width takes a cell of the
// stand-in, so that the user sees where it is.
std::vector<Piece> piecesOf(std::string_view text) {
    std::vector<Piece> out;
    const codepage::Page page = codepage::screen();
    while (!text.empty()) {
        const cp437::Utf8Char u = cp437::decodeUtf8(text);
        const std::size_t length = std::max<std::size_t>(1, u.length);
        detail::Glyph g = detail::glyphAt(text.substr(0, length), page);
        if (g.width == 0 || (u.status == cp437::Utf8Char::Ok && u.character < 0x20))
            g = {length, 1, cp437::standIn, 0};
        out.push_back({std::string(text.substr(0, length)), g.byte, g.kept,
                       static_cast<std::uint8_t>(g.width)});
        text.remove_prefix(std::min(length, text.size()));
    }
    return out;
}

} // namespace

LineEdit::LineEdit(const LineEditOptions& options)
    : row_(options.row), column_(options.column), width_(options.width),
      maxLength_(options.maxLength > 0 ? static_cast<std::size_t>(options.maxLength) : 0),
      masked_(options.masked), colour_(options.colour) {
    if (row_ < 1 || row_ > 25 || column_ < 1 || column_ > 80) console::illegalFunctionCall();
    width_ = std::clamp(width_, 1, 80 - column_ + 1);
    // A masked field's characters never move to new storage without the old one overwritten
    // (see handle()), so that clear() and the destructor reach every copy of them.
    if (masked_) characters_.reserve(maxLength_ > 0 ? std::min<std::size_t>(maxLength_, 64) : 64);
    for (Piece& p : piecesOf(options.text))
        characters_.push_back({std::move(p.bytes), p.glyph, p.kept, p.width});
    if (maxLength_ > 0 && characters_.size() > maxLength_) characters_.resize(maxLength_);
    for (Piece& p : piecesOf(options.allowed)) allowed_.push_back(std::move(p.bytes));
    cursor_ = characters_.size();
}

void LineEdit::draw(bool focused) const {
    // The cursor in view, on the cell after the text too: beyond the field when the text fills
    // it to maxLength (there is no more to scroll to) and the row has that cell, else in the
    // field. Widths are display cells (a masked character takes one).
    std::size_t& first = first_;
    const auto width = static_cast<std::size_t>(width_);
    const auto cellsOf = [&](std::size_t i) -> std::size_t {
        return masked_ ? 1 : characters_[i].width;
    };
    std::size_t textCells = 0;
    for (std::size_t i = 0; i < characters_.size(); ++i) textCells += cellsOf(i);
    const bool cellAfter =
        maxLength_ > 0 && maxLength_ <= width && textCells <= width && column_ + width_ <= 80;
    const std::size_t room = cellAfter ? width + 1 : width;
    if (cursor_ < first) first = cursor_;
    // The cells from the first shown character to the cursor's.
    std::size_t before = 0;
    for (std::size_t i = first; i < cursor_; ++i) before += cellsOf(i);
    while (first < cursor_ && before + 1 > room) before -= cellsOf(first++);
    std::vector<detail::Cell> cells;
    cells.reserve(width);
    for (std::size_t i = first; i < characters_.size() && cells.size() < width; ++i) {
        const Character& c = characters_[i];
        if (masked_) {
            cells.push_back({static_cast<std::uint8_t>(maskGlyph), platform::Beside::None, 0});
        } else if (c.width == 2) {
            if (cells.size() + 2 > width) break; // not half of it at the edge: a blank
            cells.push_back({c.glyph, platform::Beside::Left, c.kept});
            cells.push_back({c.glyph, platform::Beside::Right, c.kept});
        } else {
            cells.push_back(
                {c.glyph, c.kept != 0 ? platform::Beside::Narrow : platform::Beside::None, c.kept});
        }
    }
    cells.resize(width, {' ', platform::Beside::None, 0});
    detail::putCells(row_, column_, cells, colour_);
    if (focused)
        console::locate(static_cast<std::int16_t>(row_),
                        static_cast<std::int16_t>(column_ + static_cast<int>(before)), 1);
}

namespace {

// The control keys whiptail's entry takes, as their character codes.
constexpr std::uint8_t ctrlA = 1, ctrlB = 2, ctrlD = 4, ctrlE = 5, ctrlF = 6, ctrlK = 11,
                       ctrlU = 21;

// A control key as the key it stands for (Ctrl+A Home, Ctrl+E End, Ctrl+B Left, Ctrl+F Right,
// Ctrl+D Delete); other keys as they are.
Key editingKey(Key key) {
    if (!key.isCharacter()) return key;
    switch (key.code()) {
    case ctrlA:
        return Key::Home;
    case ctrlE:
        return Key::End;
    case ctrlB:
        return Key::Left;
    case ctrlF:
        return Key::Right;
    case ctrlD:
        return Key::Delete;
    default:
        return key;
    }
}

} // namespace

bool LineEdit::handle(Key pressed) {
    const Key key = editingKey(pressed);
    const auto at = characters_.begin() + static_cast<long>(cursor_);
    if (key.isCharacter() && key.code() == ctrlK) {
        characters_.erase(at, characters_.end()); // to the end
    } else if (key.isCharacter() && key.code() == ctrlU) {
        characters_.erase(characters_.begin(), at); // before the cursor
        cursor_ = 0;
    } else if (key == Key::Left) {
        if (cursor_ > 0) --cursor_;
    } else if (key == Key::Right) {
        if (cursor_ < characters_.size()) ++cursor_;
    } else if (key == Key::Home) {
        cursor_ = 0;
    } else if (key == Key::End) {
        cursor_ = characters_.size();
    } else if (key == Key::Backspace) {
        if (cursor_ > 0) characters_.erase(characters_.begin() + static_cast<long>(--cursor_));
    } else if (key == Key::Delete) {
        if (cursor_ < characters_.size())
            characters_.erase(characters_.begin() + static_cast<long>(cursor_));
    } else if (key.isCharacter() && key.code() >= 32 && key.code() != cp437::standIn) {
        // A character of the page (codes 1-31 are control keys, 127 the stand-in no key types).
        const std::uint8_t code = key.code();
        std::string bytes(codepage::toUtf8(codepage::screen(), code));
        const bool full = maxLength_ > 0 && characters_.size() >= maxLength_;
        const bool refused = !allowed_.empty() &&
                             std::find(allowed_.begin(), allowed_.end(), bytes) == allowed_.end();
        if (full || refused) {
            SPKTONE(refusalFrequency, refusalTicks);
        } else {
            if (masked_ && characters_.size() == characters_.capacity()) {
                std::vector<Character> grown;
                grown.reserve(2 * characters_.capacity() + 1);
                grown.insert(grown.end(), characters_.begin(), characters_.end());
                wipe();
                characters_.swap(grown);
            }
            characters_.insert(characters_.begin() + static_cast<long>(cursor_),
                               {std::move(bytes), code, 0, 1});
            ++cursor_;
        }
    } else if (key.isCharacter() && key.code() == cp437::standIn) {
        SPKTONE(refusalFrequency, refusalTicks); // a letter typed that the page lacks
    } else {
        return false;
    }
    return true;
}

std::string LineEdit::text() const {
    std::size_t length = 0;
    for (const Character& c : characters_) length += c.bytes.size();
    std::string out;
    out.reserve(length); // one buffer, no copies left behind by growing
    for (const Character& c : characters_) out += c.bytes;
    return out;
}

void LineEdit::wipe() {
    // The slots beyond the text too: characters erased by Backspace and Delete left their bytes
    // there.
    characters_.resize(characters_.capacity());
    for (Character& c : characters_) {
        c.bytes.resize(c.bytes.capacity());
        explicit_bzero(c.bytes.data(), c.bytes.size());
        c.glyph = 0;
        c.kept = 0;
    }
    characters_.clear();
}

void LineEdit::clear() {
    if (masked_)
        wipe();
    else
        characters_.clear();
    cursor_ = first_ = 0;
}

void LineEdit::moveTo(int row) {
    if (row < 1 || row > 25) console::illegalFunctionCall();
    row_ = row;
}

LineEdit::~LineEdit() {
    if (masked_) wipe();
}

} // namespace pctext::ui
