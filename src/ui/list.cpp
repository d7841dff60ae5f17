// ListState: the list behind Menu, CheckList and RadioList, a state that draws and takes keys.
#include "list.hpp"

#include <algorithm>
#include <string>

#include "pctext/console.hpp"
#include "pctext/pctext.hpp"
#include "text.hpp"

namespace pctext::ui {

namespace detail {

WindowOptions windowIn(const Look& look, Rect rect, const std::string& title,
                       const std::string& help) {
    return {.rect = rect,
            .colour = look.colour,
            .frame = look.frame,
            .shadow = look.shadow,
            .title = title,
            .help = help};
}

// Only A to Z are changed, whatever the locale; accented letters must match exactly.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The indices come back in rising order, which callers rely on to find the next match after the
// bar. Code 0 means no hot key and matches nothing.
std::vector<std::size_t> hotMatches(const std::vector<MenuItem>& items, char c) {
    std::vector<std::size_t> found;
    if (c == 0) return found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].hotKey != 0 && folded(items[i].hotKey) == folded(c)) found.push_back(i);
    return found;
}

// The visibility is read in the initialiser, before the body hides the cursor; the other way round
// the old state would be lost.
HiddenCursor::HiddenCursor() : visible_(console::cursorVisible()) {
    console::locate(std::nullopt, std::nullopt, 0);
}
HiddenCursor::~HiddenCursor() {
    // Both ways: a message prompt on the way shows the cursor whatever it was.
    console::locate(std::nullopt, std::nullopt, visible_ ? 1 : 0);
}

} // namespace detail

namespace {

using i16 = std::int16_t;

constexpr char arrowUp = '\x1E', arrowDown = '\x1F';

// Marked and unmarked forms have the same width, so runList can measure either and the text does
// not shift when a mark changes.
std::string markOf(ListKind kind, bool marked) {
    if (kind == ListKind::Check) return marked ? "[X] " : "[ ] ";
    if (kind == ListKind::Radio) return marked ? "(*) " : "( ) ";
    return "";
}

// The place of the hot key's character in the text (its first byte), or npos. Keys come as the
// page's codes, and so does the hot key.
std::size_t hotPlace(const MenuItem& item) {
    if (item.hotKey == 0) return std::string::npos;
    const codepage::Page page = codepage::screen();
    const std::string_view text = item.text;
    for (std::size_t i = 0; i < text.size();) {
        const detail::Glyph g = detail::glyphAt(text.substr(i), page);
        if (g.kept == 0 && detail::folded(static_cast<char>(g.byte)) == detail::folded(item.hotKey))
            return i;
        i += g.length;
    }
    return std::string::npos;
}

// The horizontal line of the frame, needed to put back the border cell when a scroll arrow goes
// away.
char frameHorizontal(Frame frame) {
    return frame == Frame::Double || frame == Frame::DoubleTop ? '\xCD' : '\xC4';
}

// Whether the item's text starts with `typed` (keys: the page's codes), case ignored.
bool startsWith(const MenuItem& item, std::string_view typed) {
    const codepage::Page page = codepage::screen();
    std::string_view text = item.text;
    for (const char t : typed) {
        if (text.empty()) return false;
        const detail::Glyph g = detail::glyphAt(text, page);
        if (g.kept != 0 || detail::folded(static_cast<char>(g.byte)) != detail::folded(t))
            return false;
        text.remove_prefix(g.length);
    }
    return true;
}

bool asciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<bool> checkMarks(const CheckList& o) {
    std::vector<bool> marks(o.items.size(), false);
    for (std::size_t i = 0; i < o.items.size() && i < o.marks.size(); ++i) marks[i] = o.marks[i];
    return marks;
}

std::vector<bool> radioMarks(const RadioList& o) {
    std::vector<bool> marks(o.items.size(), false);
    if (o.marked && *o.marked < o.items.size()) marks[*o.marked] = true;
    return marks;
}

} // namespace

ListState::ListState(const Menu& options)
    : ListState(options, std::vector<bool>(options.items.size(), false)) {}
ListState::ListState(const CheckList& options) : ListState(options, checkMarks(options)) {}
ListState::ListState(const RadioList& options) : ListState(options, radioMarks(options)) {}

// Where a list goes: as its options say, or inside the box around its text.
struct ListState::Place {
    std::string title, help;
    int rows, width, top, left;
    Look look;
    std::optional<Rect> buttonArea;
};

template <ListKind kind>
ListState::ListState(const List<kind>& o, std::vector<bool> marks)
    : items_(o.items), marks_(std::move(marks)), kind_(kind), look_(o.look), letters_(o.letters),
      hotKeysPick_(kind == ListKind::Menu && o.hotKeysPick), wrapAround_(o.wrapAround),
      columns_(std::any_of(o.items.begin(), o.items.end(),
                           [](const MenuItem& i) { return i.description.has_value(); })),
      onMove_(o.onMove), onMark_(o.onMark) {
    const std::size_t count = items_.size();
    if (count == 0) return; // nothing to choose: no window
    std::size_t widestDescription = 0;
    for (const MenuItem& item : items_) {
        textWidth_ = std::max(textWidth_, static_cast<std::size_t>(ui::width(item.text)));
        if (item.description)
            widestDescription =
                std::max(widestDescription, static_cast<std::size_t>(ui::width(*item.description)));
    }
    // Each item as shown after its mark, made once: its text, and its description in its column.
    shown_.reserve(count);
    for (const MenuItem& item : items_) {
        std::string& line = shown_.emplace_back(item.text);
        if (columns_)
            line.append(textWidth_ - static_cast<std::size_t>(ui::width(item.text)) + 2, ' ')
                .append(item.description.value_or(""));
    }
    // An item's columns: its mark, its text, and the descriptions' column.
    const std::size_t itemWidth =
        markOf(kind, false).size() + textWidth_ + (columns_ ? 2 + widestDescription : 0);
    Place place{o.title, o.help, o.rows, o.width, o.top, o.left, o.look, o.buttonArea};
    if (o.text) place = boxed(o, itemWidth);
    look_ = place.look;
    open(place, o.buttons, itemWidth);
    selected_ = o.defaultItem < count ? o.defaultItem : 0;
    keepInView();
}

template <ListKind kind>
ListState::Place ListState::boxed(const List<kind>& o, std::size_t itemWidth) {
    const int count = static_cast<int>(items_.size());
    const int widestItem = static_cast<int>(std::min<std::size_t>(itemWidth, 80));
    const int boxRows = std::clamp(o.boxRows, 0, 24), boxColumns = std::clamp(o.boxColumns, 0, 78);
    const int lineWidth =
        boxColumns > 0 ? std::max(1, boxColumns - 4) : std::clamp(widestItem + 2, 30, 70);
    std::vector<std::string> lines = wrap(*o.text, lineWidth);
    // The box within 24 rows: its frame, the text, a blank row, the list in its frame, and the
    // buttons between blank rows (one blank row without buttons). The list keeps at least three
    // rows (fewer only when it has fewer items); a text too long for the rest is cut, and the cut
    // shown.
    const int framed = o.look.frame == Frame::None ? 0 : 2;
    int listRows = o.rows > 0 ? std::min(o.rows, count) : count;
    const int aroundList = framed + 2 + (o.buttons.empty() ? 1 : 3);
    const int mostTextRows = std::max(1, 24 - aroundList - 1 - std::min(listRows, 3));
    if (static_cast<int>(lines.size()) > mostTextRows) {
        lines.resize(static_cast<std::size_t>(mostTextRows));
        std::string& last = lines.back();
        last = std::string(ui::fit(last, std::max(0, lineWidth - 3))) + "...";
    }
    const int textRows = static_cast<int>(lines.size());
    const int fixedRows = aroundList + textRows + (textRows > 0 ? 1 : 0);
    listRows = std::clamp(listRows, 1, std::max(1, 24 - fixedRows));
    // The list keeps the rows asked for, the box growing past boxRows for its frame and the
    // buttons where need be; without `rows` it takes the rows that boxRows leaves.
    if (boxRows > 0 && o.rows <= 0) listRows = std::clamp(boxRows - fixedRows, 1, listRows);
    int widest =
        std::max({widestItem + 4, std::min(ui::width(o.title), 80) + 2,
                  std::min(ui::width(o.help), 80) + 2, ButtonRow{.labels = o.buttons}.width() + 6});
    for (const std::string& l : lines) widest = std::max(widest, ui::width(l));
    const int rows = std::max(boxRows, fixedRows + listRows);
    const int columns = boxColumns > 0 ? boxColumns : std::min(78, widest + 6);
    Rect rect = centred(rows, columns);
    const int top = std::min(o.top, 25), left = std::min(o.left, 80);
    if (top > 0) rect = {top, rect.left, top + rect.bottom - rect.top, rect.right};
    if (left > 0) rect = {rect.top, left, rect.bottom, left + rect.right - rect.left};
    box_.emplace(detail::windowIn(o.look, rect, o.title, o.help));
    for (std::size_t i = 0; i < lines.size(); ++i) box_->put(static_cast<int>(i) + 1, 2, lines[i]);

    const Rect inner = box_->inner(), outer = box_->rect();
    Look inside = o.look;
    inside.frame = Frame::Single;
    inside.shadow = false;
    // The buttons on the box's lower rows, a blank row below them.
    const int buttonRow = outer.bottom - framed / 2 - 1;
    return {{},
            {},
            listRows,
            std::max(1, inner.right - inner.left - 5), // a blank column each side
            inner.top + textRows + (textRows > 0 ? 1 : 0),
            inner.left + 1,
            inside,
            o.buttonArea ? o.buttonArea : Rect{buttonRow, inner.left, buttonRow, inner.right}};
}

void ListState::open(const Place& o, const std::vector<std::string>& buttons,
                     std::size_t itemWidth) {
    const std::size_t count = items_.size();
    ButtonRow buttonRow{.labels = buttons};
    // Buttons in the list's own window: a blank row after the items, then theirs.
    const int ownButtonRows = !buttons.empty() && !o.buttonArea ? 2 : 0;
    std::size_t widest = std::max(static_cast<std::size_t>(ui::width(o.title)) + 2, itemWidth);
    if (ownButtonRows > 0) widest = std::max(widest, static_cast<std::size_t>(buttonRow.width()));
    // The window is pulled in to the screen in the end: sizes and places are cut to it first, so
    // that no sum below overflows whatever the host gives.
    widest = std::min<std::size_t>(widest, 80);
    const int textWidth = o.width > 0 ? std::min(o.width, 80) : static_cast<int>(widest);
    const int top = std::min(o.top, 25), left = std::min(o.left, 80);
    const int framed = o.look.frame == Frame::None ? 0 : 2;
    const int wantRows =
        o.rows > 0 ? std::min<int>(o.rows, static_cast<int>(count)) : static_cast<int>(count);
    // The inner area holds a blank column each side of the items.
    const int outerRows = wantRows + framed + (framed == 0 && !o.title.empty() ? 1 : 0) +
                          (framed == 0 && !o.help.empty() ? 1 : 0) + ownButtonRows;
    const int outerColumns = textWidth + 2 + framed;
    Rect rect = centred(outerRows, outerColumns);
    if (top > 0) rect = {top, rect.left, top + outerRows - 1, rect.right};
    if (left > 0) rect = {rect.top, left, rect.bottom, left + outerColumns - 1};

    window_.emplace(detail::windowIn(o.look, rect, o.title, o.help));
    visible_ = std::max(1, window_->rows() - ownButtonRows);
    const Rect inner = window_->inner();
    buttonArea_ =
        o.buttonArea ? *o.buttonArea : Rect{inner.bottom, inner.left, inner.bottom, inner.right};
}

std::optional<std::size_t> ListState::marked() const {
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i]) return i;
    return std::nullopt;
}

void ListState::select(std::size_t item) {
    if (items_.empty()) return;
    selected_ = std::min(item, items_.size() - 1);
    keepInView();
}

void ListState::keepInView() {
    const auto page = static_cast<std::size_t>(visible_);
    if (selected_ < first_) first_ = selected_;
    if (selected_ >= first_ + page) first_ = selected_ - page + 1;
}

void ListState::moveTo(std::size_t item) {
    if (item == selected_) return;
    selected_ = item;
    keepInView();
    if (onMove_) onMove_(item);
}

void ListState::draw(bool) const {
    if (!window_) return;
    const Window& window = *window_;
    const int width = window.columns();
    const std::size_t count = items_.size();
    for (int row = 1; row <= visible_; ++row) {
        const std::size_t i = first_ + static_cast<std::size_t>(row - 1);
        window.clearRow(row);
        if (i >= count) continue;
        const MenuItem& item = items_[i];
        const bool bar = i == selected_;
        const std::string mark = markOf(kind_, marks_[i]);
        window.put(row, 2, mark + shown_[i]);
        if (bar) window.paint(row, 1, width, look_.bar);
        if (const std::size_t at = hotPlace(item); at != std::string::npos) {
            const std::string_view text = item.text;
            const std::string_view hot =
                text.substr(at, detail::glyphAt(text.substr(at), codepage::screen()).length);
            window.put(row, 2 + static_cast<int>(mark.size()) + ui::width(text.substr(0, at)), hot,
                       bar ? look_.hotBar : look_.hot);
        }
    }
    // The signs that more items lie above or below.
    const Rect outer = window.rect(), inner = window.inner();
    const bool above = first_ > 0, below = first_ + static_cast<std::size_t>(visible_) < count;
    if (look_.frame != Frame::None) {
        const char line = frameHorizontal(look_.frame);
        if (outer.right - outer.left >= 2) {
            PUTTEXT(std::string(1, above ? arrowUp : line), static_cast<i16>(outer.top),
                    static_cast<i16>(outer.right - 1), look_.colour);
            PUTTEXT(std::string(1, below ? arrowDown : line), static_cast<i16>(outer.bottom),
                    static_cast<i16>(outer.right - 1), look_.colour);
        }
    } else {
        const int rightColumn = inner.right - inner.left + 1;
        if (above) window.put(1, rightColumn, std::string(1, arrowUp));
        if (below) window.put(visible_, rightColumn, std::string(1, arrowDown));
    }
}

Outcome ListState::handle(Key key) {
    const std::size_t count = items_.size();
    // A Jump search goes on only while characters follow one another.
    const bool searching = letters_ == Letters::Jump && key.isCharacter() && key.code() >= 32 &&
                           key.code() != 127 && !(key == Key::Space && kind_ != ListKind::Menu);
    if (!searching) typed_.clear();
    if (key == Key::Escape) return Outcome::cancelled();
    if (count == 0) return Outcome::ignored();
    if (key == Key::Enter) return Outcome::accepted();
    const auto page = static_cast<std::size_t>(visible_);
    if (key == Key::Up) {
        moveTo(selected_ > 0 ? selected_ - 1 : (wrapAround_ ? count - 1 : 0));
    } else if (key == Key::Down) {
        moveTo(selected_ + 1 < count ? selected_ + 1 : (wrapAround_ ? 0 : selected_));
    } else if (key == Key::Home) {
        moveTo(0);
    } else if (key == Key::End) {
        moveTo(count - 1);
    } else if (key == Key::PgUp) {
        moveTo(selected_ > page ? selected_ - page : 0);
    } else if (key == Key::PgDn) {
        moveTo(std::min(count - 1, selected_ + page));
    } else if (key == Key::Space && kind_ != ListKind::Menu) {
        if (kind_ == ListKind::Radio) {
            for (std::size_t i = 0; i < count; ++i) {
                if (i == selected_ || !marks_[i]) continue;
                marks_[i] = false;
                if (onMark_) onMark_(i, false);
            }
            const bool was = marks_[selected_];
            marks_[selected_] = true;
            if (!was && onMark_) onMark_(selected_, true);
        } else {
            marks_[selected_] = !marks_[selected_];
            if (onMark_) onMark_(selected_, marks_[selected_]);
        }
    } else if (searching) {
        return jump(key.code());
    } else if (key.isCharacter() && letters_ == Letters::Whiptail) {
        return asciiLetter(key.code()) ? letter(key.code()) : Outcome::ignored();
    } else if (key.isCharacter() && letters_ == Letters::HotKeys) {
        const auto found = detail::hotMatches(items_, static_cast<char>(key.code()));
        if (found.empty()) return Outcome::ignored();
        if (found.size() == 1 && hotKeysPick_) {
            moveTo(found.front());
            return Outcome::accepted();
        }
        // The next item with this hot key after the bar, round to the first.
        const auto next =
            std::find_if(found.begin(), found.end(), [&](std::size_t i) { return i > selected_; });
        moveTo(next != found.end() ? *next : found.front());
    } else {
        return Outcome::ignored();
    }
    return Outcome::taken();
}

// One character as whiptail's menu takes a letter: from an item that starts with it to the next
// that does (none: the bar stays), from another to the first that does.
Outcome ListState::letter(unsigned char c) {
    const std::string_view one(reinterpret_cast<const char*>(&c), 1);
    const std::size_t count = items_.size();
    std::size_t from = 0;
    if (startsWith(items_[selected_], one)) {
        from = selected_ + 1;
    }
    for (std::size_t i = from; i < count; ++i) {
        if (startsWith(items_[i], one)) {
            moveTo(i);
            return Outcome::taken();
        }
    }
    if (from > 0) return Outcome::taken(); // the last that starts with it: the bar stays
    return Outcome::ignored();
}

Outcome ListState::jump(unsigned char c) {
    typed_.push_back(static_cast<char>(c));
    if (typed_.size() > 1) {
        if (startsWith(items_[selected_], typed_)) return Outcome::taken();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (startsWith(items_[i], typed_)) {
                moveTo(i);
                return Outcome::taken();
            }
        }
        typed_.assign(1, static_cast<char>(c)); // none: a new search from this one
    }
    const Outcome o = letter(c);
    if (o == Outcome::ignored()) typed_.clear();
    return o;
}

} // namespace pctext::ui
