// pctext/ui.hpp: windows, menus, lists, message boxes, text views, gauges, fields and forms for C++
// hosts, built on the routines of pctext.hpp (which stay the layer below: every widget draws with
// WINDOMGR, PUTTEXT, FILLRECT and PAINTRCT, edits text with its own line editor, LineEdit, and
// reads keys with the console's key read).
//
// pctext is single-threaded: call it from one thread only (its signal handlers touch only the
// terminal state). The widgets work on the 80 x 25 screen; rows and columns count from 1.
//
// Keys: every widget reads with the console's non-blocking read and its key wait, so keys typed
// ahead count, in order (GETKEY would drop them). Bad input never draws past the screen and never
// waits on a screen that offers nothing to choose; each widget says below what it does with it.
#pragma once

#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "pctext/key.hpp"
#include "pctext/stop.hpp"

namespace pctext::ui {

// ---- Colours ------------------------------------------------------------------------------------

enum class Colour : std::uint8_t {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGrey,
    DarkGrey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White,
};

// The attribute byte of a foreground and a background colour: attr(Colour::White, Colour::Blue)
// is 0x1F. The PC keeps three bits of background; the bright bit of a background (DarkGrey and
// above) and `blink` both set bit 7, which the display shows as blinking text, or as the bright
// background (PCTEXT_BLINK=bright).
constexpr std::uint8_t attr(Colour foreground, Colour background = Colour::Black,
                            bool blink = false) {
    const auto f = static_cast<unsigned>(foreground) & 15u;
    const auto b = static_cast<unsigned>(background) & 15u;
    return static_cast<std::uint8_t>(f | (b & 7u) << 4 | ((b & 8u) != 0 || blink ? 0x80u : 0u));
}

// A colour by name: black, blue, green, cyan, red, magenta, brown, light-grey (light-gray, grey,
// gray), dark-grey (dark-gray), light-blue, light-green, light-cyan, light-red, light-magenta,
// yellow, white; case and hyphens ignored ("LightBlue", "lightblue"). nullopt when unknown.
std::optional<Colour> parseColour(std::string_view name);
// An attribute by name: "FOREGROUND-on-BACKGROUND" ("white-on-blue" is 0x1F) or a foreground alone
// (on black), either with a "blinking-" prefix; a background of DarkGrey or above is refused
// (nullopt), as is anything else that is not of this form.
std::optional<std::uint8_t> parseAttribute(std::string_view name);

// ---- Keys ---------------------------------------------------------------------------------------

// pctext::Key (pctext/key.hpp), also as ui::Key.
using pctext::Key;

// Waits for the next key (keys typed ahead first). On the emulated PC a wait with no scripted key
// left throws emulator::KeyScriptExhausted, as every key wait does.
Key readKey();

// ---- Text ---------------------------------------------------------------------------------------

// Every text a widget takes (titles, help lines, items, labels, texts, button labels, a field's
// initial value and allowed characters) is UTF-8, and every text it gives back is UTF-8. One
// writer shows them all, character by character:
//   - a character of the screen's code page (pctext/codepage.hpp) as the page's byte;
//   - a character the page lacks as cp437::standIn in video memory, the character itself kept
//     beside the cell, so that the terminal, the web page, the screenshots and the emulated PC's
//     dumps (emulator::screenText) show it in place of the stand-in for as long as the cell holds
//     it: a window opening over it shows the window, the window's close shows the character
//     again; the routines (PUTTEXT, WINDOMGR, MESSAGE, ALPHA, SAVERECT ...) see the stand-in byte;
//   - U+0001 to U+001F as the PC's control glyphs (codes 1 to 31), U+0000 as the stand-in;
//   - bytes that are no UTF-8 as one stand-in for each sequence the decoder skips (the line
//     editor gives them back as they came);
//   - characters of no width (combining marks, format characters such as U+200B) not at all.
// Widths are display cells: a character of Unicode's East Asian Wide or Fullwidth classes (CJK
// ideographs, kana, Hangul syllables, fullwidth forms, most emoji) takes two, any other one (the
// stand-in of a bad sequence too), whatever the host's locale. A wide character never straddles
// the edge of what it is written in (a window's inner area, a field, the screen's right edge):
// where only one of its halves would be inside, that cell gets a blank instead.
//
// A host that wrote code page 437 bytes to widgets ("\xB1" for a shade) now writes the character
// ("▒", which the page shows with the same byte); a lone byte above 127 is no UTF-8 and shows as
// the stand-in. The page's bytes as they are go through Window::putBytes (or PUTTEXT).
//
//   ui::width("日本語")      // 6
//   ui::fit("Grüße", 3)      // "Grü"
int width(char32_t character);
int width(std::string_view text);
// The longest start of `text` within `columns` cells (a wide character that would not fit whole
// is left out, so the start may be one cell narrower).
std::string_view fit(std::string_view text, int columns);
// Writes `text` as the widgets write it from (row, column) of the screen in `colour`, cut at
// column `right` (and at the screen's right edge): a host's own lines beside the windows, such as
// a back title. A row off the screen draws nothing.
void putText(int row, int column, std::string_view text, std::uint8_t colour, int right = 80);

// ---- Windows ------------------------------------------------------------------------------------

// Frame styles 1 to 4 of WINDOMGR. Under code pages 850, 852 and 857 (pctext/codepage.hpp), where
// the bytes of the mixed frames are letters, a window asked for DoubleTop is drawn Double and one
// asked for DoubleSides Single.
enum class Frame : std::uint8_t { None, Single, Double, DoubleTop, DoubleSides };

// A rectangle of the screen, inclusive.
struct Rect {
    int top = 1, left = 1, bottom = 25, right = 80;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A window of `rows` x `columns` cells (frame included) in the middle of the screen, with room for
// a shadow (one row below, two columns right). Sizes are first kept within 1 x 1 and 24 x 78.
Rect centred(int rows, int columns);

struct WindowOptions {
    Rect rect = centred(10, 40);
    std::uint8_t colour = 0x1F;
    Frame frame = Frame::Single;
    bool shadow = true;
    std::string title = {}; // centred in the top frame line
    std::string help = {};  // centred in the bottom frame line
};

// An automatically numbered window (WINDOMGR 0): opened, cleared and drawn by the constructor,
// closed by the destructor (or close()), which gives the screen under it back. Move-only.
//
//   ui::Window w({.rect = ui::centred(7, 40), .title = "Hello"});
//   w.put(2, 3, "Inside the frame, clipped to it");
//
// The windows are WINDOMGR's automatic windows, a stack: closing one that is not the most recently
// opened one still open first closes the windows above it (theirs and those opened with WINDOMGR 0
// by hand), newest first, so that each gives back what lay under it; their objects then close
// nothing. Closing never stops. At most ten are open at once (WINDOMGR's automatic slots, hand-made
// ones included): an eleventh stops with "Too many windows" and draws nothing. A power cycle of the
// emulated PC closes every window as far as the stack goes (their objects close nothing).
// A rectangle reaching past the screen is pulled into it: each edge is kept on the screen (and,
// with a shadow, its bottom at row 24 and its right edge at column 78 so that the shadow fits), a
// bottom above the top becomes the top, and so on; a framed window is at least 3 x 3 where the
// screen allows. The title and help are cut to the frame (a cut one ends in "..." to show that
// there is more, where the frame line has room for four or more characters); without a frame
// they take the window's top and bottom rows. Text is drawn with put() in the window's inner
// area (inside the frame, below the title, above the help when there is no frame), relative to
// it and clipped to it.
class Window {
  public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(Window&& other) noexcept;
    Window& operator=(Window&&) = delete;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void close() noexcept;
    // Whether this object's window is open; false once closed through another (see above) too.
    bool isOpen() const;

    // The window as drawn (after pulling it into the screen) and its inner area, on the screen.
    Rect rect() const { return rect_; }
    Rect inner() const { return inner_; }
    int rows() const { return inner_.bottom - inner_.top + 1; }
    int columns() const { return inner_.right - inner_.left + 1; }
    std::uint8_t colour() const { return colour_; }

    // Writes UTF-8 `text` (see Text above) from (row, column) of the inner area, in `colour`
    // (default: the window's), without wrapping; what falls outside the inner area is not drawn.
    void put(int row, int column, std::string_view text,
             std::optional<std::uint8_t> colour = std::nullopt) const;
    // The same with `bytes` as the screen's code page bytes, each one cell as PUTTEXT stores it.
    void putBytes(int row, int column, std::string_view bytes,
                  std::optional<std::uint8_t> colour = std::nullopt) const;
    // Sets the attribute of `count` cells from (row, column) of the inner area, clipped likewise.
    void paint(int row, int column, int count, std::uint8_t colour) const;
    // Clears the inner area, or one of its rows, in the window's colour.
    void clear() const;
    void clearRow(int row) const;
    // Replaces the help line (the bottom frame line is redrawn in the frame's characters first);
    // a frameless window has a help row only when it was opened with a help.
    void setHelp(std::string_view help);

  private:
    Rect rect_, inner_;
    std::uint8_t colour_ = 0;
    Frame frame_ = Frame::None;
    int level_ = 0;             // its slot (WINDOMGR's counter after its open), 0 once closed
    std::uint32_t opening_ = 0; // the opening that filled the slot (told apart from a later one)
};

// ---- Colours of the widgets ---------------------------------------------------------------------

struct Look {
    std::uint8_t colour = 0x1F;  // the window and its items
    std::uint8_t bar = 0x30;     // the highlight bar, and the highlighted button
    std::uint8_t hot = 0x1E;     // a hot key letter
    std::uint8_t hotBar = 0x34;  // a hot key letter under the bar
    std::uint8_t button = 0x70;  // a button that is not highlighted
    std::uint8_t field = 0x70;   // an edited field
    std::uint8_t refusal = 0x4F; // a form's refusal shown with MESSAGE
    Frame frame = Frame::Double;
    bool shadow = true;
};

// ---- The theme ----------------------------------------------------------------------------------

// The looks every widget starts from. A widget's `look` (and a field's colour) is taken from the
// theme when the widget is made, so one setTheme() at the start restyles a whole program; a
// widget given a look of its own keeps it, and one made before a setTheme() keeps the look it
// was made with. The PC look by default (Theme{}): white on blue windows with a cyan bar, message
// boxes in black on light grey.
//
//   ui::Theme t;                        // the PC look
//   t.window.bar = ui::attr(ui::Colour::White, ui::Colour::Red);
//   ui::setTheme(t);                    // every menu, list and form made from now on
//   ui::Menu{.items = {{"Open"}}}.run(); // in t.window
struct Theme {
    // Menus, check and radio lists, forms, input boxes, text views and gauges; its field colour
    // is the fields' (ui::Field, LineEditOptions).
    Look window = {};
    // Message boxes (questions and notices).
    Look message = {.colour = 0x70,
                    .bar = 0x1F,
                    .hot = 0x74,
                    .hotBar = 0x1E,
                    .button = 0x70,
                    .field = 0x1F,
                    .frame = Frame::Double,
                    .shadow = true};
    // The backdrop (below): the screen behind the widgets, its title row and its status line.
    std::uint8_t backdrop = 0x07;
    std::uint8_t titleRow = 0x70;
    std::uint8_t statusRow = 0x70;
};
// The theme in use; Theme{} until setTheme() changes it.
const Theme& theme() noexcept;
void setTheme(const Theme& theme);

// ---- The backdrop -------------------------------------------------------------------------------

// The screen behind the widgets, as a setup program has it: a title row at the top (the dialog
// command's --backtitle draws it) and a status line at the bottom (the keys, or what is going
// on), the rows between filled; in the theme's titleRow, statusRow and backdrop colours. Each line
// is a blank and the text (UTF-8), cut to the row in display cells (a cut one keeps 76 cells and
// ends in "..."), a line break in it shown as a blank; an empty title or status leaves its row
// to the fill (without the fill: as it was).
//
//   ui::drawBackdrop({.title = "Pretend Linux 1.0 setup", .status = "Tab next  Esc back"});
//   ui::setStatus("Copying files...");
//
// The status line goes on the last row that the display shows: row 25, or row 24 where the
// terminal has 24 rows or fewer (its view shows rows 1-24 at first); the row is chosen when the
// line is drawn, so after a resize the next drawBackdrop() or setStatus() moves it (a host told
// of resizes, display::onResize, can call setStatus() at once; it draws over what lies on the
// new row). Windows opened afterwards cover the backdrop and give it back when they close.
struct Backdrop {
    std::string title = {};
    std::string status = {};
    bool fill = true; // false: only the title and status rows are drawn, the rest stays
};
void drawBackdrop(const Backdrop& backdrop);
// Replaces the status line alone (the title row and the rest stay); an empty text blanks it.
void setStatus(std::string_view status);
// The row the status line goes on now: 24 or 25, as above.
int statusRow();

// ---- Widgets as state ---------------------------------------------------------------------------

// The widgets below are states: draw() shows one as it stands and handle(Key) tells what a key did
// to it, so that a host can put several in one window (Dialog, below), see a key before them or
// add one of its own; each widget's run() is a loop over the two (draw, readKey, handle) until a
// key ends it.
//
// What a key did: Ignored (not the widget's: the caller may use it, as a dialog uses Tab to pass
// the focus on), Taken (the widget used it and goes on), or an ending: Accepted (Enter on a list's
// item, a hot key that picks it, Enter in a dialog's field), Pressed (a button: `button` is its
// place in its row) or Cancelled (Escape).
struct Outcome {
    enum class Kind : std::uint8_t { Ignored, Taken, Accepted, Pressed, Cancelled };
    Kind kind = Kind::Ignored;
    std::size_t button = 0; // Pressed: which

    static constexpr Outcome ignored() { return {}; }
    static constexpr Outcome taken() { return {Kind::Taken}; }
    static constexpr Outcome accepted() { return {Kind::Accepted}; }
    static constexpr Outcome pressed(std::size_t button) { return {Kind::Pressed, button}; }
    static constexpr Outcome cancelled() { return {Kind::Cancelled}; }
    // Whether the key ends the widget (or dialog): Accepted, Pressed or Cancelled.
    constexpr bool ends() const { return kind >= Kind::Accepted; }
    friend constexpr bool operator==(const Outcome&, const Outcome&) = default;
};

// ---- Buttons ------------------------------------------------------------------------------------

// A row of buttons, as message boxes, lists, forms and the dialog command show them: each label
// in a face "< OK >", two columns apart, the row centred in a row of a window. One button is
// selected; while the row has the focus it is drawn in the look's bar colour (its first letter in
// hotBar), the others, and every button while the focus is elsewhere, in the button colour (first
// letters in hot). Left and Up select the one before, Right and Down the one after, both
// stopping at the ends (Tab and Shift+Tab are the caller's: they pass the focus on).
//
//   ui::ButtonRow row{.labels = {"OK", "Cancel"}};
//   row.draw(window, window.rows(), look, true);
//   if (key == ui::Key::Right) row.move(key);
//
// As a state (handle): Left, Up, Right and Down move as move() does (Taken); Enter and Space press
// the selected button (Pressed); Tab selects the next button and Shift+Tab the one before, and at
// the last (first) one they are Ignored, so that a dialog passes the focus on; other keys are
// Ignored. An empty row ignores every key.
struct ButtonRow {
    std::vector<std::string> labels = {};
    std::size_t selected = 0;

    // Columns from the first button's "<" to the last one's ">".
    int width() const;
    // Clears `row` of the window's inner area and draws the buttons centred in it (cut where the
    // row is too narrow); or on the screen row `area.top`, between area.left and area.right,
    // cleared in the look's colour.
    void draw(const Window& window, int row, const Look& look, bool focused) const;
    void draw(Rect area, const Look& look, bool focused) const;
    // Left, Up, Right, Down as above: true when the key was one of them.
    bool move(Key key);
    Outcome handle(Key key);
};

// ---- Menus and lists ----------------------------------------------------------------------------

struct MenuItem {
    std::string text = {};
    // A letter or digit that picks the item (case ignored), shown highlighted at its first place
    // in the text; 0 for none. It is the key's code: the screen's code page byte of the letter
    // ('\x82' for é under 437), as typed keys come.
    char hotKey = 0;
    // A second column: when any item of a list has one (an empty one too), every description
    // starts in the column after the widest text and two blanks (a list's TAG ITEM form:
    // {"gcc", 0, "C compiler"}).
    std::optional<std::string> description = {};
};

// What letters typed in a list do.
enum class Letters : std::uint8_t {
    // An item's hot key picks it (a menu's with hotKeysPick) or moves the bar to it (a key that
    // several items share: to the next of them after the bar, round to the first).
    HotKeys,
    // Type-to-jump, for long lists: the characters typed one after another are looked for as the
    // start of an item's text, case ignored; any other key ends the search (Space too in check and
    // radio lists, where it marks). The first character moves the bar as whiptail's menu does:
    // from an item that starts with it to the next that does (none after it: the bar stays), from
    // another item to the first that does. Each further one keeps the bar where its item starts
    // with all of them, else moves it to the first item that does; when none does, the typed
    // character starts a new search on its own. A character no item starts with moves nothing.
    // Hot keys are shown but not used.
    Jump,
    // The dialog command's lists, as whiptail's menu: each letter as Jump's first character, for
    // ASCII letters only (digits and other characters do nothing), and no search beyond it; hot
    // keys are shown but not used.
    Whiptail,
};

// A framed list of items with a highlight bar: the menu (ui::Menu, an item picked), the check list
// (ui::CheckList, marks) and the radio list (ui::RadioList, one mark), all three made from the
// options below (List<kind>). Up and Down move the bar (from the last item to the first and back;
// with `wrapAround` false they stop at the ends, as whiptail's lists do), Home and End to the ends,
// PgUp and PgDn by a window of items; Enter picks the item under the bar, Escape cancels
// (nullopt). An item's hot key picks it at once; a hot key that several items share only moves the
// bar to the next of them (Enter then picks). With more items than rows, the list scrolls, and the
// frame shows an arrow (code 0x1E or 0x1F) at its right end while items lie above or below.
//
//   auto choice = ui::Menu{.items = {{"Open", 'O'}, {"Quit", 'Q'}}, .title = "File"}.run();
//
// Bad input: an empty menu returns nullopt at once without drawing or waiting; a default item out
// of range starts on the first item; item texts are cut to the screen.
//
// With `buttons` (a ButtonRow's labels, e.g. {"OK", "Cancel"}) the lists show them on their
// window's last inner row, below the items, and the focus moves as in a dialog: Tab goes from
// the list to the first button, on to the next, and from the last back to the list (Shift+Tab
// the other way); on the buttons Left, Right, Up and Down move between them, Enter or Space
// presses the selected one; in the list Enter presses the first. runPressed() tells which
// button ended it (nullopt: Escape), with the item under the bar (and the marks) as they stand.
//
//   auto r = ui::Menu{.items = {{"Install"}, {"Quit"}}, .buttons = {"OK", "Finish"}}.runPressed();
//   if (r.button == 1) ...; // Finish pressed
//
// A check list's items carry a mark, shown as "[X]" or "[ ]" (radio: "(*)" or "( )") before the
// text: Space toggles the item under the bar (radio: marks it and clears the others), Enter
// accepts the marks, Escape cancels (nullopt). Hot keys only move the bar (never accept). Marks
// beyond the items are ignored and missing ones are clear; a radio mark out of range marks none.
// An empty list returns nullopt at once, as the menu does. The radio list returns the marked item
// (nullopt when cancelled, or when none is marked).
//
//   auto marks = ui::CheckList{.items = {{"Bread", 'B'}, {"Milk", 'M'}}, .marks = {true}}.run();
//   auto size = ui::RadioList{.items = {{"Small", 'S'}, {"Large", 'L'}}, .marked = 0}.run();
//
// A text above the list: the window is then a box in the look (its frame and shadow) holding the
// text's lines, wrapped (at boxColumns - 4, or at the items' width plus two within 30-70) from its
// second column, a blank row, the list in a frame of its own (single lines, no shadow, a blank
// column each side), and the buttons on the box's third row from the bottom, between blank rows;
// the title and help go in the box's frame. It is whiptail's menu box: the list keeps `rows` rows
// (0: all its items; at least three, or as many items as there are, within the screen) and the
// box grows past boxRows to hold them; without `rows` the list takes the rows that boxRows leaves.
// A text longer than the rest of the screen is cut, its last line ending in "...". top and left
// place the box; width is the box's to decide.
//
//   ui::Menu{.items = {{"gcc", 0, "C compiler"}, {"gdb", 0, "Debugger"}},
//            .text = "Install which tool?", .buttons = {"OK", "Cancel"}}.runPressed();
//
// A host hears of changes through onMove (the bar moved to an item, by a key) and onMark (a mark
// changed by Space: a radio list tells the mark it cleared first, then the one it set), and sees
// every key first through onKey: what it returns other than Ignored is what the key did (Taken:
// consumed, the list goes on; an ending ends the run as the list's own would), Ignored leaves the
// key to the list. For more (a list beside a field, keys that change the list) a host holds the
// state itself: ListState and Dialog below.
//
//   ui::Menu{.items = items, .onMove = [&](std::size_t i) { status.put(1, 1, help[i]); }}.run();
template <class Value> struct Pressed {
    Value value;
    std::optional<std::size_t> button; // nullopt: Escape
};
enum class ListKind : std::uint8_t { Menu, Check, Radio };
// In place of the marks of a list that has none.
struct NoMarks {
    friend bool operator==(NoMarks, NoMarks) = default;
};
template <ListKind kind> struct List {
    std::vector<MenuItem> items = {};
    // The check list's marks, the radio list's marked item (the other lists have none).
    [[no_unique_address]] std::conditional_t<kind == ListKind::Check, std::vector<bool>, NoMarks>
        marks = {};
    [[no_unique_address]] std::conditional_t<kind == ListKind::Radio, std::optional<std::size_t>,
                                             NoMarks>
        marked = {};
    std::string title = {};
    // A text above the items (see "A text above the list" below), an empty one too; nullopt:
    // the list alone.
    std::optional<std::string> text = {};
    std::string help = {};
    std::size_t defaultItem = 0;
    int rows = 0;          // item rows shown at once; 0 (or more than fit): as many as fit
    int width = 0;         // inner width; 0: the widest item or title
    int top = 0, left = 0; // the window's top left corner; 0: centred
    // With a text: the box's size, frame included, as whiptail's HEIGHT and WIDTH; 0: sized to fit.
    int boxRows = 0, boxColumns = 0;
    Look look = theme().window;
    std::vector<std::string> buttons = {};
    // Where the buttons go: the screen row area.top, centred between area.left and area.right
    // (a dialog that holds the list in a box of its own puts them on the box's lower rows);
    // default: the list window's last inner row, below a blank row after the items.
    std::optional<Rect> buttonArea = {};
    // Menus: false, a hot key only moves the bar to its item (Enter then picks).
    bool hotKeysPick = true;
    bool wrapAround = true; // false: Up stops at the first item, Down at the last
    Letters letters = Letters::HotKeys;
    std::function<void(std::size_t item)> onMove = {};
    std::function<void(std::size_t item, bool marked)> onMark = {};
    std::function<Outcome(Key key)> onKey = {};

    // Menu: the item picked; CheckList: the marks; RadioList: the marked item. nullopt when
    // cancelled (with buttons: also when another than the first button was pressed; a radio
    // list: also when none is marked).
    using Result = std::conditional_t<kind == ListKind::Check, std::vector<bool>, std::size_t>;
    // Menu: the item under the bar; CheckList: the marks; RadioList: the marked item, if any.
    using Value = std::conditional_t<
        kind == ListKind::Menu, std::size_t,
        std::conditional_t<kind == ListKind::Check, std::vector<bool>, std::optional<std::size_t>>>;
    std::optional<Result> run() const;
    Pressed<Value> runPressed() const;
};
using Menu = List<ListKind::Menu>;
using CheckList = List<ListKind::Check>;
using RadioList = List<ListKind::Radio>;
extern template struct List<ListKind::Menu>;
extern template struct List<ListKind::Check>;
extern template struct List<ListKind::Radio>;

// A list as a state: made from a list's options, it opens the list's window (sized and placed as
// run() places it, room for its own buttons kept when it has buttons and no buttonArea) and
// closes it when it goes; draw() shows the items, the bar, the marks and the arrows; handle(Key)
// moves the bar, marks and picks as above: Enter is Accepted, a hot key that picks is Accepted
// with the bar on its item, Escape is Cancelled, the keys that move or mark are Taken (also at an
// end, where nothing moves), and the others Ignored (Tab, Left, Right, a letter that no item
// has...). The buttons, onKey and the run loop are not the state's: they are the Dialog's that
// run() makes of it (buttons at buttonArea()). onMove and onMark are told from handle().
//
//   ui::ListState list(ui::Menu{.items = items, .top = 3, .left = 5});
//   for (;;) { list.draw(); if (list.handle(ui::readKey()).ends()) break; }
//   use(list.selected());
//
// An empty list opens no window and draws nothing; it ignores every key but Escape (Cancelled).
class ListState {
  public:
    explicit ListState(const Menu& options);
    explicit ListState(const CheckList& options);
    explicit ListState(const RadioList& options);
    ListState(ListState&&) = default;
    ListState& operator=(ListState&&) = delete;

    // The bar is drawn in the bar colour whether the list has the focus or not (whiptail's turns
    // white on blue while its buttons have the focus).
    void draw(bool focused = true) const;
    Outcome handle(Key key);

    std::size_t selected() const { return selected_; }
    // Moves the bar (an item out of range: the last), without telling onMove.
    void select(std::size_t item);
    // One mark per item; all clear for a menu.
    const std::vector<bool>& marks() const { return marks_; }
    // The first marked item.
    std::optional<std::size_t> marked() const;
    std::size_t size() const { return items_.size(); }
    // The list's window (nullopt for an empty list); the row its buttons go on.
    const std::optional<Window>& window() const { return window_; }
    Rect buttonArea() const { return buttonArea_; }

  private:
    struct Place;
    template <ListKind kind> ListState(const List<kind>& options, std::vector<bool> marks);
    template <ListKind kind> Place boxed(const List<kind>& options, std::size_t itemWidth);
    void open(const Place& place, const std::vector<std::string>& buttons, std::size_t itemWidth);
    void moveTo(std::size_t item);
    void keepInView();
    Outcome letter(unsigned char c);
    Outcome jump(unsigned char c);
    std::vector<MenuItem> items_;
    std::vector<std::string> shown_; // each item's text and description, as drawn after the mark
    std::vector<bool> marks_;
    ListKind kind_;
    Look look_;
    Letters letters_;
    bool hotKeysPick_, wrapAround_, columns_;
    std::function<void(std::size_t)> onMove_;
    std::function<void(std::size_t, bool)> onMark_;
    std::optional<Window> box_; // the box around a text and the list
    std::optional<Window> window_;
    Rect buttonArea_;
    int visible_ = 1;
    std::size_t textWidth_ = 0; // the widest text, where descriptions start two columns after
    std::size_t selected_ = 0, first_ = 0;
    std::string typed_; // the characters of a Jump search so far
};

// ---- Dialogs: widgets together ------------------------------------------------------------------

// Widget states in one window, the focus passed among them: a list, a field and a row of buttons,
// say. The host opens the window and the widgets in it (a ListState opens its own, which can be
// frameless and shadowless inside the host's); the dialog refers to them (they must outlive it),
// draws them and hands each key to one:
//
//  1. onKey, the host's hook, sees every key first: what it returns other than Ignored is what
//     the key did (the dialog goes on after Taken; it ends with an ending);
//  2. then the part with the focus: what it did is the key's outcome, unless Ignored;
//  3. then the dialog: Tab passes the focus to the next part (from the last to the first) and
//     Shift+Tab to the one before, telling the part it comes to (a button row selects its first
//     button coming forward, its last coming back); Escape is Cancelled; Enter is Accepted (a
//     field's Enter accepts the dialog, as whiptail's input box does); other keys are Ignored.
//
//   ui::Window w({.rect = ui::centred(14, 50), .title = "Connect"});
//   ui::ListState hosts(ui::Menu{.items = items, .top = w.inner().top + 1,
//                                .left = w.inner().left + 1, .look = {.frame = ui::Frame::Single,
//                                                                     .shadow = false}});
//   ui::LineEdit user({.row = w.inner().top + 8, .column = w.inner().left + 8, .width = 20});
//   ui::ButtonRow buttons{.labels = {"OK", "Cancel"}};
//   ui::Dialog d;
//   d.add(hosts).add(user).add(buttons, w, w.rows(), ui::theme().window);
//   d.onKey = [&](ui::Key k) { return k == ui::Key::F1 ? (showHelp(), ui::Outcome::taken())
//                                                      : ui::Outcome::ignored(); };
//   const ui::Outcome o = d.run(); // Accepted, Pressed (o.button) or Cancelled
//
// (examples/connect.cpp in full.) A part is any widget as two functions, how it draws and what a
// key does to it, with an optional third told when the focus comes to it and a flag for a part
// that shows the cursor; the add() overloads make them for the widgets here. While a part that
// shows no cursor has the focus, the dialog hides the cursor when it holds a part that does (a
// field shows it where it edits).
class LineEdit;
class TextViewState;
class Dialog {
  public:
    struct Part {
        std::function<void(bool focused)> draw;
        std::function<Outcome(Key key)> handle;
        // Told when the focus comes to the part: forward with Tab, back with Shift+Tab.
        std::function<void(bool forward)> enter = {};
        bool showsCursor = false;
    };
    Dialog& add(Part part);
    Dialog& add(ListState& list);
    // The field takes the keys its handle() takes (Taken); the others are Ignored.
    Dialog& add(LineEdit& field);
    Dialog& add(TextViewState& view);
    // The buttons on the screen row area.top (ButtonRow::draw), or on a row of a window.
    Dialog& add(ButtonRow& buttons, Rect area, const Look& look);
    Dialog& add(ButtonRow& buttons, const Window& window, int row, const Look& look);

    std::function<Outcome(Key key)> onKey = {};

    // The part with the focus (the first at the start); focus(part) gives it to a part (out of
    // range: none changes), telling it as Tab would.
    std::size_t focus() const { return focus_; }
    void focus(std::size_t part);
    std::size_t size() const { return parts_.size(); }

    // Draws every part, the one with the focus as focused.
    void draw() const;
    Outcome handle(Key key);
    // Draws, reads a key and handles it until one ends the dialog; returns that outcome. A dialog
    // of no parts still ends with Enter or Escape.
    Outcome run();

  private:
    std::vector<Part> parts_;
    std::size_t focus_ = 0;
};

// ---- Message boxes ------------------------------------------------------------------------------

enum class Buttons : std::uint8_t { Ok, OkCancel, YesNo };
// The labels of a standard set: {"OK"}, {"OK", "Cancel"}, {"Yes", "No"}.
std::vector<std::string> labels(Buttons buttons);

// A text in a centred window sized to it, with a row of buttons. The text is wrapped at blanks (a
// line break starts a new line; a word longer than a line is cut into pieces), in lines of at most
// 70 columns (`width` if given); more lines than the screen holds are cut. The buttons are a
// ButtonRow: Left, Up, Right and Down move between them stopping at the ends, Tab and Shift+Tab
// go round; a button's hot key (the first letter of its label, case ignored) presses it (one
// shared by several buttons only moves to the next of them), Enter or Space presses the
// highlighted one, Escape cancels (nullopt). Returns the button's index.
//
//   if (ui::MessageBox{.text = "Delete the file?", .buttons = ui::labels(ui::Buttons::YesNo),
//                      .defaultButton = 1}.run() == 0) ...
//
// Bad input: no buttons gives one "OK"; a default out of range starts on the first button; button
// rows wider than the screen are cut.
struct MessageBox {
    std::string text = {};
    std::string title = {};
    std::vector<std::string> buttons = {"OK"};
    std::size_t defaultButton = 0;
    int width = 0; // the text's line width; 0: up to 70
    // The box's size, frame included, as whiptail's HEIGHT and WIDTH (0: sized to the text): the
    // text wrapped at `columns` - 4 from the third row, the buttons on the last row inside,
    // lines beyond those left for the text cut. At most 24 x 78, at least what the buttons need.
    int rows = 0, columns = 0;
    int top = 0, left = 0; // the box's top left corner; 0: centred on the screen
    Look look = theme().message;

    std::optional<std::size_t> run() const;
};
// The message box as a state: made, it opens the window and writes the text (and closes it when
// it goes); draw() draws the buttons; handle() takes the keys above: a button pressed is Pressed
// (its index), Escape Cancelled, the keys that move Taken, any other Ignored (also every key once
// it has ended); result() is the button pressed (nullopt: Escape). A yes/no question is one with
// ui::labels(Buttons::YesNo).
class MessageBoxState {
  public:
    explicit MessageBoxState(const MessageBox& box);
    ~MessageBoxState();
    MessageBoxState(const MessageBoxState&) = delete;
    MessageBoxState& operator=(const MessageBoxState&) = delete;

    void draw() const;
    Outcome handle(Key key);
    bool ended() const { return ended_; }
    std::optional<std::size_t> result() const { return pressed_; }
    // The button highlighted.
    std::size_t selected() const { return buttonRow_.selected; }
    const Window& window() const { return *window_; }

  private:
    ButtonRow buttonRow_;
    std::vector<MenuItem> hot_; // the buttons' hot keys, as a menu's
    Look look_;
    int row_ = 0; // the buttons' row in the window
    bool cursorWasVisible_ = false;
    std::optional<Window> window_;
    bool ended_ = false;
    std::optional<std::size_t> pressed_;
};
// The short form: a message box with a standard set of buttons.
std::optional<std::size_t> messageBox(std::string_view text, Buttons buttons = Buttons::Ok,
                                      std::string_view title = {});

// Wraps `text` (one character a cell) at blanks into lines of at most `width` columns (at least
// 1), as whiptail wraps: a line break starts a new line (a last one adds none); a word goes on
// the line with the blanks before it when both fit, else it starts the next line and those
// blanks are dropped; a line's leading blanks and runs of blanks inside it stay; a word longer
// than `width` is cut. A tab is 8 blanks where the line before it is 0-7, 16-23, ... columns long
// and 1 where it is 8-15, 24-31, ... (whiptail's count; it gives none there, joining the words).
//
//   ui::wrap("  - one item\nand more text", 10) // {"  - one", "item", "and more", "text"}
std::vector<std::string> wrap(std::string_view text, int width);

// ---- Waiting for a key --------------------------------------------------------------------------

// Waits at most `timeout` for a key (keys typed ahead first) and returns it, or nullopt when none
// came in time; a timeout of 0 or less only looks. It does not busy-wait: in a terminal it sleeps
// in a poll on the terminal; on the emulated PC time is virtual: the wait advances the virtual
// clock by the time waited (fractions of a tick carried to the next wait), the whole timeout when
// no scripted key is left, and a scripted pause ({Wait 500} in a key script: 500 milliseconds)
// holds the next key back for that long.
//
//   while (auto key = ui::waitKey(std::chrono::milliseconds(250))) ...; // until a quiet 250 ms
std::optional<Key> waitKey(std::chrono::milliseconds timeout);

// ---- Fields -------------------------------------------------------------------------------------

// The line editor of the widgets: one line of UTF-8 text edited in place, as the entry fields
// of dialog programs edit. The cursor starts after the initial text; a typed character is
// inserted at the cursor, Backspace erases the character before it and Delete the one under
// it, Left, Right, Home and End move it; as in whiptail's entry, Ctrl+A and Ctrl+E go to the
// start and the end, Ctrl+B and Ctrl+F back and on, Ctrl+D erases under the cursor, Ctrl+K erases
// to the end and Ctrl+U before the cursor. Any character of the screen's code page can be typed
// (a letter beyond ASCII typed in a terminal, e.g. UTF-8 "é", arrives as the page's code) and
// is kept as UTF-8. A character refused (not among `allowed`, or the field full, or one the page
// lacks, which arrives as the key of code 127) sounds the refusal tone (SPKTONE(40, 5)) and
// changes nothing.
//
// No byte of the text is lost: the text is kept as the characters it came in, each as its own
// bytes, so an unedited text comes back byte for byte (trailing blanks too), and an edited one
// gives back every character it kept as it came, in order. A character the code page lacks (or
// a byte that is no UTF-8) is shown as cp437::standIn and counts as one character.
//
// The field is drawn in `colour` over `width` cells from (row, column): the text, or one mark
// (code 254) a character when masked, then blanks; a text wider than the field scrolls sideways
// to keep the cursor in view. It is a state: draw() and handle(Key) let a dialog put it among
// other widgets (ui::edit runs one on its own).
//
//   ui::LineEdit name({.row = 10, .column = 30, .width = 20, .text = "Alice"});
//   for (;;) { name.draw(true); const ui::Key k = ui::readKey(); if (!name.handle(k)) break; }
//
// Bad input: the field is kept within its row (a width reaching past column 80 is cut, a place
// off the screen stops with "Illegal function call"); a text longer than maxLength is cut to it.
struct LineEditOptions {
    int row = 1, column = 1;
    int width = 20;
    int maxLength = 0;        // the most characters; 0: no limit
    std::string text = {};    // UTF-8 (any bytes are kept)
    std::string allowed = {}; // UTF-8: the characters that may be typed; empty: every one
    bool masked = false;
    std::uint8_t colour = theme().window.field;
};
// A masked field keeps what is typed out of memory once it is done: its characters stay in
// storage reserved up front, which clear() and the destructor overwrite.
class LineEdit {
  public:
    explicit LineEdit(const LineEditOptions& options);
    ~LineEdit();
    LineEdit(const LineEdit&) = default;
    LineEdit(LineEdit&&) = default;
    LineEdit& operator=(const LineEdit&) = default;
    LineEdit& operator=(LineEdit&&) = default;

    // Draws the field; `focused` also puts the cursor on it and shows it.
    void draw(bool focused) const;
    // Edits with the key: true when the field took it (a character, Backspace, Delete, Left,
    // Right, Home, End, also when refused with the tone); false for every other key, left to the
    // caller (Enter, Escape, Tab, Up, ...).
    bool handle(Key key);
    // The text as UTF-8, each kept character's bytes as they came.
    std::string text() const;
    void clear();
    // Moves the field to another row (a form scrolling its fields); one off the screen stops
    // with "Illegal function call".
    void moveTo(int row);
    std::size_t length() const { return characters_.size(); }
    std::size_t cursor() const { return cursor_; }
    int row() const { return row_; }
    int column() const { return column_; }
    int width() const { return width_; }

  private:
    struct Character {
        std::string bytes;
        std::uint8_t glyph; // the byte shown (both cells of a wide character)
        char32_t kept;      // the character kept beside it, when the page lacks it (or 0)
        std::uint8_t width; // display cells: 1 or 2
    };
    void wipe();
    std::vector<Character> characters_;
    std::vector<std::string> allowed_;
    std::size_t cursor_ = 0;
    mutable std::size_t first_ = 0; // the first character shown, kept across draws
    int row_, column_, width_;
    std::size_t maxLength_;
    bool masked_;
    std::uint8_t colour_;
};

// One line edited with the line editor above (LineEdit, not ALPHA: the text is UTF-8 and the
// cursor starts after it), with ALPHA's options: the exit keys as Keys, the result as {text, key}.
//
//   auto [name, key] = ui::edit({.row = 10, .column = 30, .maxLength = 20,
//                                .exitKeys = {ui::Key::F10, ui::Key::Escape}});
//
// Enter and Tab always end the editing (returned as Enter); listing them changes nothing. An
// extended key among the exit keys ends it; with `exitAtEdges`, Left and Home end it only with
// the cursor at the start of the text, Right and End only at its end (unlisted, or without
// exitAtEdges, they move the cursor). Escape listed ends it with the text as it stands (the key
// is Key::Escape); unlisted, Escape empties the field and editing goes on, as in ALPHA.
// Bad input: another character key among the exit keys stops with "Illegal function call"; so
// does a place off the screen. maxLength is kept within 1-255 characters, the shown width within
// the row (a field that would reach past column 80 scrolls sideways instead), and a longer text
// is cut to maxLength. The cursor is shown while editing and hidden afterwards when it was
// hidden before.
struct Field {
    int row = 0, column = 0; // where the field starts; 0: the cursor's row or column
    int maxLength = 20;
    int width = 0;            // cells shown; 0 (or maxLength or more): maxLength, and no scrolling
    std::string allowed = {}; // allowed characters (UTF-8); empty: all printable ones
    bool masked = false;
    std::vector<Key> exitKeys = {};
    bool exitAtEdges = false;
    std::uint8_t colour = theme().window.field;
    std::string text = {}; // UTF-8
};
struct Edited {
    std::string text;
    Key key;
    // The button pressed, of an input box with buttons (0 also for Enter in the field); nullopt
    // for none (Escape, an exit key, or no buttons).
    std::optional<std::size_t> button = {};
};
Edited edit(const Field& field);

// ---- Input boxes --------------------------------------------------------------------------------

// A text above one field, in a window sized to them: the text wrapped as a message box's (in
// lines of at most 60 columns, `width` if given), the field edited as edit() edits it; Enter
// accepts and returns the text as edited, Escape cancels (nullopt). The field's colour is the
// look's field colour; it shows `width` cells of the field (its maxLength if 0), kept within the
// window, and scrolls sideways beyond.
//
//   auto name = ui::InputBox{.text = "Your name?", .title = "Sign up",
//                            .field = {.maxLength = 30}}.run();
//   auto pin = ui::InputBox{.text = "PIN", .field = {.maxLength = 4, .masked = true}}.run();
//
// With `buttons` (a ButtonRow's labels, e.g. {"OK", "Cancel"}) it is whiptail's input box: the
// frame, the text from the first row inside (one blank column each side, in lines of 74 columns,
// `columns` - 4 when given, at most 15 lines, a cut last one ending in "..."), a blank row, the
// field, a blank row, the buttons and a blank row; `rows` and `columns` (whiptail's HEIGHT and
// WIDTH, frame included; 0: sized to fit) make it larger. The focus goes round with Tab and
// Shift+Tab (the field, the first button, ..., the last); Down goes from the field to the first
// button, Left and Up from the first button back to it, Left, Right, Up and Down move between
// the buttons stopping at the ends; Enter in the field presses the first button, Enter or Space
// on a button presses it. runEdited() tells the text, the key that ended it and the button; run()
// gives the text when the first button (or an exit key) ended it, nullopt for the others.
//
// Placement: where the field's row and column are given, the box is placed so that the field
// starts there; else at `top`, `left` when given; else centred. box() tells where that is.
// The field's exit keys are edit()'s (extended keys; Left, Home, Right and End at the text's
// edges with exitAtEdges); Escape cancels, or with `escapeClears` empties the field and the
// editing goes on.
//
// Bad input: more text lines than fit are cut; a box reaching past the screen is pulled into it
// as a Window is; exit keys that are characters stop as edit()'s do.
struct InputBox {
    std::string text = {};
    std::string title = {};
    std::string help = {}; // the bottom frame line
    Field field = {};
    int width = 0; // the text's line width; 0: as above
    Look look = theme().window;
    std::vector<std::string> buttons = {};
    int rows = 0, columns = 0;
    int top = 0, left = 0; // the box's top left corner; 0: centred
    bool escapeClears = false;

    std::optional<std::string> run() const;
    Edited runEdited() const;
    // Where the box goes (frame included, shadow not), before being pulled into the screen.
    Rect box() const;
};
// The input box as a state: made, it opens the window and writes the text (and closes it when it
// goes, giving the cursor back as it found it); draw() draws the field (and the buttons);
// handle() takes the keys above: Enter in the field, and an exit key, are Accepted, a button
// Pressed (its index), Escape Cancelled, the keys the field or the focus takes Taken, the others
// Ignored; result() tells the text, the key that ended it and the button (0 for Enter in the
// field of a box with buttons).
class InputBoxState {
  public:
    explicit InputBoxState(const InputBox& box);
    ~InputBoxState();
    InputBoxState(const InputBoxState&) = delete;
    InputBoxState& operator=(const InputBoxState&) = delete;

    void draw() const;
    Outcome handle(Key key);
    bool ended() const { return ended_; }
    Edited result() const { return {line_->text(), key_, button_}; }
    // The field, and whether the focus is on the buttons.
    const LineEdit& line() const { return *line_; }
    bool onButtons() const { return dialog_.focus() == 1; }
    const Window& window() const { return *window_; }

  private:
    // The field and the buttons are the parts of a Dialog.
    Outcome handleField(Key key);
    Outcome end(Key key, std::optional<std::size_t> button);
    Field field_;
    ButtonRow buttonRow_;
    Look look_;
    int buttonsAt_ = 0;
    bool escapeClears_ = false;
    bool cursorWasVisible_ = false;
    std::optional<Window> window_;
    std::optional<LineEdit> line_;
    Dialog dialog_;
    bool ended_ = false;
    Key key_;
    std::optional<std::size_t> button_;
};

// ---- Forms --------------------------------------------------------------------------------------

class FormState;

// A form field's refusal of a value: the message the form shows for it, never empty. It is made
// from a string (a validate function returns one, or std::nullopt to let the value pass); a
// literal "" does not compile, and a message with no character above the blank (empty, blanks,
// line breaks) stops with "a form's refusal needs a message" where it is made, as a refusal
// that showed nothing would leave the user in the field without a word.
class Refusal {
  public:
    Refusal(std::string message);
    template <std::size_t N>
    requires(N > 1) Refusal(const char (&message)[N]) : Refusal(std::string(message)) {}
    Refusal(const char (&)[1]) = delete; // "": a refusal needs a message
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};
// A field's check of its value: std::nullopt lets it pass. A function returning
// std::optional<std::string> serves as well (its empty string stops, as above).
using Validate = std::function<std::optional<Refusal>(const std::string& value)>;

// A whole number from `minimum` to `maximum`, both included (in decimal digits, a minus sign
// first for a negative one; no blanks, no plus sign). A range whose minimum is above its maximum
// is taken the other way round. Empty is refused unless `emptyAllowed`.
struct Range {
    long long minimum = 0, maximum = 0;
    bool emptyAllowed = false;
};

// One row of a form: a labelled field, or (with `press`) a button.
//
// A field with a `range` takes only digits (and the minus sign where the range has room for one)
// unless its `allowed` says otherwise, and refuses a value out of the range with the form's own
// message "LABEL: a number from MINIMUM to MAXIMUM" (without a label: "A number from ..."),
// before `validate` is asked.
//
// A button (FormField::button) stands in the field's row as "< LABEL >" in the button colours,
// from the labels' column; the focus comes to it as to a field, and Enter or Space calls `press`
// with the form's state, which may read and change the values (setValue) and end the form
// (finish) and otherwise goes on. Its value is its field's text, unchanged.
struct FormField {
    std::string label = {};
    Field field = {};
    Validate validate = {};
    std::optional<Range> range = {};
    std::function<void(FormState& form)> press = {};

    static FormField button(std::string label, std::function<void(FormState& form)> press);
    bool isButton() const { return static_cast<bool>(press); }
};

// Labelled fields in a centred window, one a row: Tab, Enter and Down go to the next field (from
// the last to the first), Shift+Tab and Up to the previous one, `accept` (F10) accepts, `clear`
// (F8) empties the field with the focus (so that a refused value can be typed again from nothing:
// a full field refuses what is typed), Escape cancels. A field's range and `validate` may refuse
// its value with a message: leaving the field, or accepting, then keeps (or puts) the editing in
// that field and shows the message in the window's help line until a field is left with a value
// that is not refused; a message too long for the help line is shown with MESSAGE instead (on the
// bottom rows, in the look's refusal colour, waiting for Enter). Returns every field's value (as
// edited so far, also when cancelled) and how the form ended.
//
//   auto digits = [](const std::string& s) -> std::optional<ui::Refusal> {
//       if (s.find_first_not_of("0123456789") != std::string::npos) return "Digits only";
//       return std::nullopt;
//   };
//   auto r = ui::Form{.fields = {{"Name", {.maxLength = 30}},
//                                {"Phone", {.maxLength = 15}, digits},
//                                {"Port", {.maxLength = 5}, {}, ui::Range{1, 65535}}},
//                     .title = "Customer"}.run();
//   if (r.ended == ui::Form::Ended::Accepted) use(r.values[0], r.values[1], r.values[2]);
//
// A form with more fields than the screen holds (20 framed, 18 with buttons) shows as many as
// fit and scrolls to keep the one with the focus in view, with an arrow (code 0x1E or 0x1F) at
// the right end of the top or bottom frame line while fields lie above or below.
//
// Bad input: no fields returns at once (cancelled) without drawing or waiting; a field's row and
// column are the form's to choose and are ignored; fields wider than the screen scroll sideways;
// a form whose labels leave no room for its fields returns at once (cancelled).
//
// Each field is edited with the line editor (LineEdit): values in and out are UTF-8, kept byte
// for byte. With `buttons` (a ButtonRow's labels) they are drawn below the fields, and Tab (and
// Enter, Down) from the last field goes to the first button, on to the next, and from the last
// back to the first field (Shift+Tab and Up the other way); on the buttons Left and Right move
// between them, Enter or Space presses the selected one: the first accepts (as `accept`,
// validating), any other cancels. The result's `button` tells which was pressed.
struct Form {
    std::vector<FormField> fields = {};
    std::string title = {};
    std::string help = {}; // the help line; empty: defaultHelp(accept, clear)
    Key accept = Key::F10;
    Key clear = Key::F8; // no key (Key()): none
    Look look = theme().window;

    enum class Ended : std::uint8_t { Accepted, Cancelled };
    std::vector<std::string> buttons = {};
    // The host's: onKey sees every key first, as a list's does (what it returns other than
    // Ignored is what the key did: Taken consumes it, an ending ends the form with no check of
    // the values: Accepted or Pressed(0) as accepted, Pressed(i) and Cancelled as cancelled);
    // onChange is told after a key changed a field's value (typing, erasing, the clear key),
    // with the value as it stands.
    std::function<Outcome(Key key)> onKey = {};
    std::function<void(std::size_t field, const std::string& value)> onChange = {};

    struct Result {
        std::vector<std::string> values;
        Ended ended;
        std::optional<std::size_t> button = {}; // the button pressed, if one was
    };
    Result run() const;
    // "Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel", with the keys' names (the
    // clear key's part left out for no key).
    static std::string defaultHelp(Key accept, Key clear = Key::F8);
};

// The form as a state: made, it opens the window (a form without fields opens none and has ended
// at once) and closes it when it goes; draw() draws the fields, the buttons and the cursor;
// handle() takes the keys above: accepting (the accept key, the first button) is Accepted once no
// value is refused, another button Pressed (its index), Escape Cancelled, a key a field or the
// focus takes Taken (a refused value too), any other Ignored (also the keys a field's line editor
// does not take); result() tells the values as they stand and, once ended, how it ended. A host
// that holds the state adds keys of its own:
//
//   ui::FormState form(settings);
//   while (!form.ended()) {
//       form.draw();
//       const ui::Key key = ui::readKey();
//       if (form.handle(key) == ui::Outcome::ignored() && key == ui::Key::F1) showHelp();
//   }
//   const ui::Form::Result r = form.result();
class FormState {
  public:
    explicit FormState(const Form& form);
    ~FormState();
    FormState(const FormState&) = delete;
    FormState& operator=(const FormState&) = delete;

    void draw() const;
    Outcome handle(Key key);
    bool ended() const { return ended_; }
    Form::Result result() const;

    // The row with the focus (a field's or a button's index in `fields`); nullopt while the focus
    // is on the buttons below the fields.
    std::optional<std::size_t> focus() const;
    // A field's value as it stands; setValue replaces it (the cursor after it; a value longer
    // than the field's maxLength is cut). Out of range, or a button: "Subscript out of range".
    std::string value(std::size_t field) const;
    void setValue(std::size_t field, std::string_view text);
    // Ends the form as if it had been accepted or cancelled (from a button's press, or the host's
    // own key), with no check of the values.
    void finish(Form::Ended ended, std::optional<std::size_t> button = std::nullopt);

  private:
    // The rows (fields and buttons among them) and the buttons below are the parts of a Dialog.
    void drawRow(std::size_t row, bool focused) const;
    Outcome handleRow(std::size_t row, Key key);
    std::optional<Refusal> refusal(std::size_t field) const;
    void refuse(const Refusal& refusal);
    void restoreHelp();
    Outcome accept();
    void follow();
    void moveFocus(std::size_t from, bool forward);
    Outcome ending() const;

    Form form_;
    std::vector<std::optional<LineEdit>> lines_; // one a field (none for a button)
    ButtonRow buttonRow_;
    std::string helpLine_;
    int labelColumn_ = 3, visible_ = 0, buttonsAt_ = 0;
    std::size_t first_ = 0;
    bool showingRefusal_ = false, hostEnded_ = false;
    bool cursorWasVisible_ = false;
    std::optional<Window> window_;
    Dialog dialog_;
    bool ended_ = false;
    Form::Ended how_ = Form::Ended::Cancelled;
    std::optional<std::size_t> button_;
};

// ---- Text views ---------------------------------------------------------------------------------

// A long text in a window: Up and Down scroll a line, PgUp and PgDn a window of lines, Home and
// End go to the start and the end, Left and Right sideways (when lines are cut); Enter or Escape
// ends it and is returned. The bottom frame line shows which lines are shown ("1-22 of 140"),
// then the `help` two blanks after it (a line too long for the frame ends in "..."). Tabs go to
// the next multiple of eight columns; then lines longer than the window are wrapped (`wrap`:
// indents and blanks inside a line stay) or cut.
//
//   if (auto text = ui::TextView::readFile("/etc/motd")) ui::TextView{.text = *text}.run();
//
// With `buttons` (a ButtonRow's labels: a licence's {"Accept", "Decline"}) the text leaves the
// window's last two inner rows to a blank row and the buttons, and the focus moves as in a
// list's dialog: Tab goes from the text to the first button, on to the next, and from the last
// back to the text (Shift+Tab the other way); on the buttons Left, Right, Up and Down move
// between them and Enter or Space presses the selected one; in the text Enter presses the first.
// PgUp, PgDn, Home and End scroll the text wherever the focus is. onKey, the host's hook, sees
// every key first, as a Dialog's does (what it returns other than Ignored is what the key did).
// runPressed() tells which button ended it (nullopt: Escape; with no buttons, 0 for Enter).
//
//   auto b = ui::TextView{.text = licence, .title = "Licence", .help = "PgDn more",
//                         .buttons = {"Accept", "Decline"}}.runPressed();
//   if (b == 0) install();
//
// Bad input: an empty text shows an empty window (it waits for Enter or Escape, as a message
// prompt does); the rectangle is pulled into the screen as a Window's is. A NUL byte is a
// character like any other (shown as the stand-in, as bytes that are no UTF-8 are). Laying out
// takes time and memory in proportion to the text, however long its lines. A window of fewer
// than three inner rows has no room for the buttons: it shows none, and Enter ends it as the
// first button would.
struct TextView {
    std::string text = {};
    std::string title = {};
    std::string help = {}; // after the position in the bottom frame line
    bool wrap = true;
    Rect rect = centred(24, 78);
    Look look = theme().window;
    std::vector<std::string> buttons = {};
    std::function<Outcome(Key key)> onKey = {};

    // Enter, or Escape; with buttons, Enter when the first button (or Enter in the text) ended it
    // and Escape when another one did.
    Key run() const;
    std::optional<std::size_t> runPressed() const;
    // A file's bytes; nullopt when it cannot be read (errno tells why), or when it holds more
    // than `limit` bytes (errno EFBIG): no more than one byte past the limit is read, so an
    // endless file (a device, a pipe that never ends) is refused too.
    static constexpr std::size_t readLimit = std::size_t{32} << 20; // 32 MiB
    static std::optional<std::string> readFile(const std::string& path,
                                               std::size_t limit = readLimit);
};

// A text view as a state, for a dialog of a host's own (the buttons and onKey are then the
// dialog's): made from a TextView's options, it opens the window (rows for the buttons kept when
// the options have buttons) and lays the text out; draw() shows the lines in view and the
// position; handle(Key) scrolls with the keys above (Taken, also at an end where nothing
// moves), Enter is Accepted, Escape Cancelled, every other key Ignored.
//
//   ui::TextViewState view(ui::TextView{.text = licence, .buttons = {"Accept", "Decline"}});
//   ui::ButtonRow row{.labels = {"Accept", "Decline"}};
//   ui::Dialog d;
//   d.add(view).add(row, view.window(), view.buttonRow(), ui::theme().window);
class TextViewState {
  public:
    explicit TextViewState(const TextView& options);
    TextViewState(TextViewState&&) = default;
    TextViewState& operator=(TextViewState&&) = delete;

    void draw(bool focused = true) const;
    Outcome handle(Key key);

    // The first line in view and the first column (from 0), the number of lines, and whether the
    // last line is in view (a licence read to its end).
    std::size_t top() const { return top_; }
    std::size_t left() const { return left_; }
    std::size_t lines() const { return lines_.size(); }
    bool atEnd() const { return top_ + static_cast<std::size_t>(rows_) >= lines_.size(); }
    const Window& window() const { return window_; }
    // The inner row of the window that the buttons go on (its last).
    int buttonRow() const { return window_.rows(); }

  private:
    struct Line {
        std::size_t start, length;
    };
    mutable Window window_; // draw() sets its help line
    std::string help_;
    std::string buffer_; // the lines one after the other, tabs expanded, carriage returns gone
    std::vector<Line> lines_;
    int rows_ = 1, columns_ = 1; // the text's rows and columns in the window
    std::size_t widest_ = 0;
    std::size_t top_ = 0, left_ = 0;
};

// ---- Gauges -------------------------------------------------------------------------------------

struct GaugeOptions {
    std::string title = {};
    std::string text = {}; // wrapped at words to the bar's width
    int percent = 0;
    int width = 60;        // the bar's width, 4-72
    int textRows = 0;      // rows kept for the text; 0: as many as the first text needs (1-15)
    int top = 0, left = 0; // the window's top left corner; 0: centred on the screen
    // The window's size, frame included, as whiptail's HEIGHT and WIDTH (0: from `width` and
    // `textRows`): with `columns` the text is wrapped at columns - 4 from the first row inside and
    // the bar is as wide, on the row above the last inside; with `rows` too the window has that
    // height and the text the rows down to the one above the bar's blank row. At most 24 x 78.
    int rows = 0, columns = 0;
    Look look = theme().window;
};

// A window with a line (or lines) of text and a progress bar, for as long as the Gauge lives;
// it waits for nothing, and each update is shown at once (in a terminal too, while the host works
// without calling pctext). The bar fills percent * width / 100 of its cells in the look's bar
// colour, the rest in its field colour, with the percentage in the middle.
//
//   ui::Gauge g({.title = "Copying", .text = "file 1 of 3"});
//   g.set(33); g.setText("file 2 of 3");
//
// Bad input: a percent outside 0-100 is taken as 0 or 100; a text longer than its rows is cut.
class Gauge {
  public:
    explicit Gauge(const GaugeOptions& options);
    void set(int percent);
    void setText(std::string_view text);
    int percent() const { return percent_; }
    void close() { window_.close(); }

  private:
    // Where the text and the bar go in the window (rows and columns inside its frame).
    struct Layout {
        Rect rect;
        int textRow, textRows, column, width, barRow;
    };
    static Layout layout(const GaugeOptions& options);
    Layout at_;
    Look look_;
    Window window_;
    int percent_ = 0;
};

} // namespace pctext::ui
