// The widgets as states: ListState, ButtonRow and Dialog taking keys one at a time, the host's
// key hook and change callbacks, the description column and type-to-jump.
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

using Kind = Outcome::Kind;

const std::vector<MenuItem> file = {{"Open", 'O'}, {"Save", 'S'}, {"Quit", 'Q'}};

std::string kindName(Kind k) {
    switch (k) {
    case Kind::Ignored:
        return "ignored";
    case Kind::Taken:
        return "taken";
    case Kind::Accepted:
        return "accepted";
    case Kind::Pressed:
        return "pressed";
    case Kind::Cancelled:
        return "cancelled";
    }
    return "?";
}

// One key and what it did, read as "taken 2" (the outcome and the item under the bar, or the
// button selected, or the focus).
struct Step {
    Key key;
    const char* expected;
};

std::string said(const Outcome& o, std::size_t where) {
    // Appended: GCC 12 at -O3 warns on "(" + string (-Wrestrict).
    std::string s = kindName(o.kind);
    if (o.kind == Kind::Pressed) s.append("(").append(std::to_string(o.button)).append(")");
    return s.append(" ").append(std::to_string(where));
}

class StateTest : public UiTest {};

TEST_F(StateTest, ListStateTellsWhatEachKeyDid) {
    ListState list(Menu{.items = file, .title = "File"});
    const Step steps[] = {
        {Key::Down, "taken 1"},       {Key::Down, "taken 2"},
        {Key::Down, "taken 0"},       {Key::Up, "taken 2"},
        {Key::Home, "taken 0"},       {Key::Home, "taken 0"}, // used, though nothing moves
        {Key::End, "taken 2"},        {Key::Left, "ignored 2"},
        {Key::Tab, "ignored 2"},      {Key::ShiftTab, "ignored 2"},
        {Key::F1, "ignored 2"},       {Key::character('x'), "ignored 2"},
        {Key::Enter, "accepted 2"},   {Key::character('s'), "accepted 1"}, // a hot key picks
        {Key::Escape, "cancelled 1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key.name());
        const Outcome o = list.handle(s.key);
        EXPECT_EQ(said(o, list.selected()), s.expected);
    }
    // As drawn: the bar where the keys left it, in the bar colour.
    list.draw();
    EXPECT_EQ(row(12), at(35, "║ Save   ║"));
    EXPECT_EQ(attrAt(12, 36), 0x30);
    EXPECT_EQ(attrAt(11, 36), 0x1F);
}

TEST_F(StateTest, EmptyListStateOpensNothingAndOnlyCancels) {
    ListState list(CheckList{.title = "Nothing"});
    list.draw();
    EXPECT_FALSE(emulator::windowManager().initialised);
    EXPECT_EQ(list.handle(Key::Enter), Outcome::ignored());
    EXPECT_EQ(list.handle(Key::Space), Outcome::ignored());
    EXPECT_EQ(list.handle(Key::Escape), Outcome::cancelled());
    EXPECT_TRUE(list.marks().empty());
}

TEST_F(StateTest, ChangesAreToldAsTheyHappen) {
    std::vector<std::string> told;
    const auto moved = [&](std::size_t i) {
        told.push_back(std::string("move ").append(std::to_string(i)));
    };
    const auto marked = [&](std::size_t i, bool on) {
        told.push_back(std::string("mark ").append(std::to_string(i)).append(on ? " on" : " off"));
    };
    {
        ListState list(
            CheckList{.items = file, .wrapAround = false, .onMove = moved, .onMark = marked});
        for (Key k : {Key::Down, Key::Space, Key::Space, Key::End, Key::Down, Key::character('o'),
                      Key::Space})
            (void)list.handle(k);
        EXPECT_EQ(list.marks(), (std::vector<bool>{true, false, false}));
    }
    EXPECT_EQ(told, (std::vector<std::string>{"move 1", "mark 1 on", "mark 1 off", "move 2",
                                              "move 0", "mark 0 on"}));
    told.clear();
    {
        ListState radio(RadioList{.items = file, .marked = 0, .onMove = moved, .onMark = marked});
        for (Key k : {Key::Down, Key::Space, Key::Space, Key::Up, Key::Space})
            (void)radio.handle(k);
        EXPECT_EQ(radio.marked(), 0u);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"move 1", "mark 0 off", "mark 1 on", "move 0",
                                              "mark 1 off", "mark 0 on"}));
}

TEST_F(StateTest, HostKeyHookSeesEveryKeyFirst) {
    std::string heard;
    const auto hook = [&](Key k) {
        heard += k.name() + " ";
        if (k == Key::Down) return Outcome::taken(); // the host keeps Down for itself
        if (k == Key::F2) return Outcome::pressed(5);
        return Outcome::ignored();
    };
    keys("{Down}{Up}{F2}");
    const Pressed<std::size_t> p = Menu{.items = file, .onKey = hook}.runPressed();
    EXPECT_EQ(p.value, 2u); // Down never reached the list; Up did
    EXPECT_EQ(p.button, 5u);
    EXPECT_EQ(heard, "Down Up F2 ");
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);

    // A hook that cancels on a letter, and lets Enter through.
    keys("{Down}{Enter}");
    EXPECT_EQ((CheckList{.items = file, .onKey = hook}.run()),
              (std::vector<bool>{false, false, false}));
    keys("q{Enter}");
    EXPECT_EQ((Menu{.items = file,
                    .onKey =
                        [](Key k) {
                            return k == Key::character('q') ? Outcome::cancelled()
                                                            : Outcome::ignored();
                        }}
                   .run()),
              std::nullopt);
    EXPECT_EQ(emulator::scriptedKeysLeft(), 1u); // the Enter is left
}

TEST_F(StateTest, ButtonRowAsAState) {
    ButtonRow row{.labels = {"Yes", "No", "Later"}};
    const Step steps[] = {
        {Key::Right, "taken 1"},      {Key::Down, "taken 2"},
        {Key::Right, "taken 2"},      {Key::Tab, "ignored 2"},
        {Key::ShiftTab, "taken 1"},   {Key::Up, "taken 0"},
        {Key::ShiftTab, "ignored 0"}, {Key::Tab, "taken 1"},
        {Key::Enter, "pressed(1) 1"}, {Key::Space, "pressed(1) 1"},
        {Key::Escape, "ignored 1"},   {Key::character('y'), "ignored 1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key.name());
        const Outcome o = row.handle(s.key);
        EXPECT_EQ(said(o, row.selected), s.expected);
    }
    ButtonRow none;
    EXPECT_EQ(none.handle(Key::Enter), Outcome::ignored());
}

// A list, a field and buttons in one window, the focus passed with Tab.
TEST_F(StateTest, DialogPassesTheFocusAndTheKeys) {
    const Window w({.rect = {5, 10, 18, 60}, .title = "Connect"});
    ListState hosts(Menu{
        .items = file, .top = 7, .left = 12, .look = {.frame = Frame::Single, .shadow = false}});
    LineEdit user({.row = 13, .column = 20, .width = 10});
    ButtonRow buttons{.labels = {"OK", "Cancel"}};
    Dialog d;
    d.add(hosts).add(user).add(buttons, w, w.rows(), Look{});
    int helps = 0;
    d.onKey = [&](Key k) {
        if (k == Key::F1) {
            ++helps;
            return Outcome::taken();
        }
        return k == Key::F10 ? Outcome::pressed(9) : Outcome::ignored();
    };
    // "taken 1": the outcome and then the part with the focus.
    const Step steps[] = {
        {Key::character('x'), "ignored 0"}, // no hot key x, and not the dialog's
        {Key::Down, "taken 0"},             // the list's
        {Key::Tab, "taken 1"},
        {Key::character('h'), "taken 1"}, // the field's now
        {Key::character('i'), "taken 1"},
        {Key::Down, "ignored 1"},
        {Key::F1, "taken 1"}, // the hook's
        {Key::Tab, "taken 2"},
        {Key::Tab, "taken 2"}, // the second button
        {Key::Tab, "taken 0"}, // round to the list
        {Key::ShiftTab, "taken 2"},
        {Key::Enter, "pressed(1) 2"}, // back on the last button
        {Key::ShiftTab, "taken 2"},
        {Key::ShiftTab, "taken 1"},
        {Key::Enter, "accepted 1"}, // Enter in the field accepts
        {Key::F10, "pressed(9) 1"},
        {Key::Escape, "cancelled 1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key.name());
        const Outcome o = d.handle(s.key);
        EXPECT_EQ(said(o, d.focus()), s.expected);
    }
    EXPECT_EQ(user.text(), "hi");
    EXPECT_EQ(hosts.selected(), 1u);
    EXPECT_EQ(helps, 1);
    d.focus(2);
    EXPECT_EQ(buttons.selected, 0u);
    EXPECT_EQ(d.handle(Key::Space), Outcome::pressed(0));
}

TEST_F(StateTest, DialogDrawsEveryPartAndTheCursorOnlyInTheField) {
    const Window w({.rect = {5, 10, 18, 60}, .title = "Connect"});
    ListState hosts(Menu{
        .items = file, .top = 7, .left = 12, .look = {.frame = Frame::Single, .shadow = false}});
    LineEdit user({.row = 13, .column = 20, .width = 10, .text = "bob"});
    ButtonRow buttons{.labels = {"OK", "Cancel"}};
    Dialog d;
    d.add(hosts).add(user).add(buttons, w, w.rows(), Look{});
    std::vector<bool> cursor;
    emulator::onKeyWait([&] {
        cursor.push_back(console::cursorVisible());
        seen = emulator::screenText();
    });
    keys("{Tab}{Tab}{Enter}");
    EXPECT_EQ(d.run(), Outcome::pressed(0));
    EXPECT_EQ(cursor, (std::vector<bool>{false, true, false}));
    // At the last wait, on the OK button: the list, the field and the buttons all drawn.
    // The host's window in single lines, columns 10-60; the list's frame at (7, 12).
    EXPECT_EQ(seenRow(7), at(10, "│ ┌──────┐") + std::string(40, ' ') + "│");
    EXPECT_EQ(seenRow(8), at(10, "│ │ Open │") + std::string(40, ' ') + "│");
    EXPECT_EQ(seenRow(13), at(10, "│         bob") + std::string(37, ' ') + "│");
    EXPECT_EQ(seenRow(17), at(10, "│") + std::string(15, ' ') + "< OK >  < Cancel >" +
                               std::string(16, ' ') + "│");
}

TEST_F(StateTest, DescriptionsMakeASecondColumn) {
    keys("{Down}{Enter}");
    const std::vector<MenuItem> tools = {
        {"gcc", 0, "C compiler"}, {"gdb", 0, "Debugger"}, {"make", 'm'}};
    EXPECT_EQ((Menu{.items = tools}.run()), 1u);
    EXPECT_EQ(seenRow(10), at(30, "╔══════════════════╗"));
    EXPECT_EQ(seenRow(11), at(30, "║ gcc   C compiler ║"));
    EXPECT_EQ(seenRow(12), at(30, "║ gdb   Debugger   ║"));
    EXPECT_EQ(seenRow(13), at(30, "║ make             ║"));
    EXPECT_EQ(seenAttr(12, 47), 0x30); // the bar over both columns
    EXPECT_EQ(seenAttr(13, 32), 0x1E); // make's hot key
    keys("{Enter}");
    EXPECT_EQ((CheckList{.items = tools, .marks = {false, true}}.run()),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(seenRow(12), at(28, "║ [X] gdb   Debugger   ║"));
}

const std::vector<MenuItem> long_ = {{"Apple", 'Z'}, {"Apricot"}, {"Banana"},   {"Blueberry"},
                                     {"Cherry"},     {"Avocado"}, {"New York"}, {"Newark"}};

TEST_F(StateTest, TypedLettersJumpByPrefix) {
    const struct {
        const char* keys;
        std::size_t item;
    } cases[] = {
        {"b", 2},
        {"bl", 3},
        {"bb", 3}, // no "bb": the second b alone, the next b
        {"bbb", 3},
        {"av", 5},
        {"ap", 1}, // a from Apple goes on to Apricot, which "ap"
                   // keeps
        {"apr", 1},
        {"ch", 4},
        {"new y", 6},
        {"newa", 7},
        {"NEWA", 7},
        {"a{Down}a", 0}, // a new search after another key: from Banana the first a
        {"ne{Up}w", 5},  // w alone, which no item starts with
        {"xb", 2},
        {"z{Down}", 1}, // Apple's hot key neither picks nor moves
        {"{End}a", 0},
        {"{End}n", 7}, // from Newark: no n after it, the bar stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys((std::string(c.keys) + "{Enter}").c_str());
        EXPECT_EQ((Menu{.items = long_, .letters = Letters::Jump}.run()), c.item);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    }
    // In a check list Space marks, and ends the search.
    keys("bl {Enter}");
    EXPECT_EQ((CheckList{.items = long_, .letters = Letters::Jump}.run()),
              (std::vector<bool>{false, false, false, true, false, false, false, false}));
}

// A text above the list in one box, as the dialog command (and whiptail) lays it out: the rows
// below were the command's before the layout moved into the list (pctext --checklist "Pick one
// ..." 12 34 0 r Red on g Green off b Blue off y Yellow off, one Down).
TEST_F(StateTest, ATextAboveTheListInOneBox) {
    keys("{Down}{Enter}");
    Look look = theme().message;
    const auto marks = CheckList{.items = {{"r", 'r', "Red"},
                                           {"g", 'g', "Green"},
                                           {"b", 'b', "Blue"},
                                           {"y", 'y', "Yellow"}},
                                 .marks = {true},
                                 .title = {},
                                 .text = "Pick one of these colours, any you like, for the walls "
                                         "of the house",
                                 .help = " Space marks ",
                                 .boxRows = 12,
                                 .boxColumns = 34,
                                 .look = look,
                                 .buttons = {"OK", "Cancel"},
                                 .wrapAround = false}
                           .run();
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false, false}));
    const char* rows[] = {
        "                      ╔════════════════════════════════╗",
        "                      ║ Pick one of these colours, any ║",
        "                      ║ you like, for the walls of the ║",
        "                      ║ house                          ║",
        "                      ║                                ║",
        "                      ║ ┌───────────────────────────▲┐ ║",
        "                      ║ │ [ ] g  Green               │ ║",
        "                      ║ └───────────────────────────▼┘ ║",
        "                      ║                                ║",
        "                      ║       < OK >  < Cancel >       ║",
        "                      ║                                ║",
        "                      ╚════════  Space marks  ═════════╝",
    };
    for (int r = 0; r < 12; ++r) EXPECT_EQ(seenRow(r + 7), rows[r]) << "row " << r + 7;
    EXPECT_EQ(seenAttr(13, 27), 0x1F); // the bar: the message look's
}

// A text too long for the screen is cut at a whole character: the last line ends in "..." after
// 27 of its 30 cells (four "Größe " and "Grö"), never in a part of "ö".
TEST_F(StateTest, ACutTextEndsWithinWholeCharacters) {
    keys("{Enter}");
    std::string text;
    for (int i = 0; i < 400; ++i) text += "Größe ";
    (void)Menu{.items = {{"a", 0, "Ä"}, {"b", 0, "B"}}, .text = text, .buttons = {"OK"}}.run();
    bool found = false;
    for (int r = 1; r <= 25; ++r)
        found = found || seenRow(r).find("║ Größe Größe Größe Größe Grö...") != std::string::npos;
    EXPECT_TRUE(found) << seen;
}

// A boxed list's sizes and places at the host integer's limits are cut to the screen (a box placed
// past it shrinks to its smallest at the edge); nothing overflows (the sanitizer build stops on a
// signed overflow).
TEST_F(StateTest, BoxedListAtExtremeSizes) {
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const struct {
        int sizes, place;
        bool shown; // the text and the items seen
    } cases[] = {{most, 0, true}, {least, least, true}, {most, most, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizes << " " << c.place);
        fresh();
        keys("{Down}{Enter}");
        EXPECT_EQ((Menu{.items = file,
                        .text = "Pick one",
                        .rows = c.sizes,
                        .top = c.place,
                        .left = c.place,
                        .boxRows = c.sizes,
                        .boxColumns = c.sizes,
                        .buttons = {"OK"}}
                       .run()),
                  1u);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        if (!c.shown) continue;
        EXPECT_NE(seen.find("Pick one"), std::string::npos) << seen;
        EXPECT_NE(seen.find("Save"), std::string::npos) << seen;
    }
}

} // namespace
