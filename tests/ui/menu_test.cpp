// Menu, CheckList and RadioList: keys in, the item and the screen out.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

const std::vector<MenuItem> file = {{"Open", 'O'}, {"Save", 'S'}, {"Quit", 'Q'}};

struct MenuCase {
    const char* keys;
    std::size_t defaultItem;
    std::optional<std::size_t> picked;
};

class MenuTest : public UiTest {};

TEST_F(MenuTest, KeysPickAnItemOrCancel) {
    const MenuCase cases[] = {
        {"{Enter}", 0, 0},
        {"{Down}{Enter}", 0, 1},
        {"{Up}{Enter}", 0, 2},               // from the first to the last
        {"{Down}{Down}{Down}{Enter}", 0, 0}, // and from the last to the first
        {"{End}{Enter}", 0, 2},
        {"{End}{Home}{Enter}", 0, 0},
        {"{PgDn}{Enter}", 0, 2},
        {"{PgDn}{PgUp}{Enter}", 0, 0},
        {"s", 0, 1},                  // a hot key picks at once
        {"Q", 0, 2},                  // whatever its case
        {"x{Left}{F1}{Enter}", 0, 0}, // other keys do nothing
        {"{Esc}", 0, std::nullopt},
        {"{Down}{Esc}", 0, std::nullopt},
        {"{Enter}", 2, 2},
        {"{Enter}", 7, 0}, // a default out of range starts on the first
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const auto picked =
            Menu{.items = file, .title = "File", .defaultItem = c.defaultItem}.run();
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        // The screen comes back blank, the cursor as it was.
        EXPECT_EQ(row(10), "");
        EXPECT_EQ(row(11), "");
        EXPECT_TRUE(console::cursorVisible());
    }
}

TEST_F(MenuTest, DrawsAFramedCentredListWithBarHotKeysAndShadow) {
    keys("{Down}{Enter}");
    EXPECT_EQ((Menu{.items = file, .title = "File"}.run()), 1u);
    // As seen while waiting for the Enter: the bar on Save.
    EXPECT_EQ(seenRow(10), at(35, "╔═ File ═╗"));
    EXPECT_EQ(seenRow(11), at(35, "║ Open   ║"));
    EXPECT_EQ(seenRow(12), at(35, "║ Save   ║"));
    EXPECT_EQ(seenRow(13), at(35, "║ Quit   ║"));
    EXPECT_EQ(seenRow(14), at(35, "╚════════╝"));
    EXPECT_FALSE(cursorShown);
}

TEST_F(MenuTest, BarAndHotKeyColours) {
    keys("{Down}");
    try {
        (void)Menu{.items = file, .title = "File"}.run();
    } catch (const emulator::KeyScriptExhausted&) {
    }
    // The wait after Down: the window is still open. Bar on row 12 (Save).
    const struct {
        int row, column;
        std::uint8_t attribute;
    } cells[] = {
        {11, 36, 0x1F}, {11, 37, 0x1E}, {11, 38, 0x1F}, // Open, its hot O
        {12, 36, 0x30}, {12, 37, 0x34}, {12, 43, 0x30}, // the bar across the inner width, hot S
        {12, 44, 0x1F},                                 // the frame keeps the window colour
        {11, 45, 0x08}, {11, 46, 0x08}, {15, 37, 0x08}, // the shadow right and below
        {10, 45, 0x07}, {15, 36, 0x07},                 // and not beyond it
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(seenAttr(c.row, c.column), c.attribute);
    }
}

TEST_F(MenuTest, SharedHotKeyOnlyMovesTheBar) {
    const std::vector<MenuItem> items = {{"Save", 'S'}, {"Send", 's'}, {"Quit", 'Q'}};
    const MenuCase cases[] = {
        {"s{Enter}", 0, 1},
        {"ss{Enter}", 0, 0}, // round to the first again
        {"{End}s{Enter}", 0, 0},
        {"q", 0, 2}, // a hot key of its own still picks at once
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        EXPECT_EQ((Menu{.items = items}.run()), c.picked);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    }
}

TEST_F(MenuTest, EmptyMenuNeitherDrawsNorWaits) {
    std::string blank;
    for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
    EXPECT_EQ((Menu{.title = "Nothing"}.run()), std::nullopt);
    EXPECT_EQ((CheckList{.title = "Nothing"}.run()), std::nullopt);
    EXPECT_EQ((RadioList{.title = "Nothing"}.run()), std::nullopt);
    EXPECT_EQ(waits, 0);
    EXPECT_FALSE(emulator::windowManager().initialised); // no window was ever opened
    EXPECT_EQ(emulator::screenText(), blank);
}

// 23 items: one more than the 22 rows a framed, shadowed window has on the screen.
std::vector<MenuItem> numbered(int n) {
    std::vector<MenuItem> items;
    for (int i = 1; i <= n; ++i)
        items.push_back({std::string("Item ") + (i < 10 ? "0" : "") + std::to_string(i)});
    return items;
}

TEST_F(MenuTest, OneItemMoreThanFitsScrollsAndShowsWhereMoreLie) {
    const struct {
        const char* keys;
        std::size_t picked;
        const char* topLine;    // row 1 from column 34
        const char* firstShown; // row 2
        const char* lastShown;  // row 23
        const char* bottomLine; // row 24
    } cases[] = {
        {"{Enter}", 0, "╔═════════╗", "║ Item 01 ║", "║ Item 22 ║", "╚════════▼╝"},
        {"{End}{Enter}", 22, "╔════════▲╗", "║ Item 02 ║", "║ Item 23 ║", "╚═════════╝"},
        {"{Up}{Enter}", 22, "╔════════▲╗", "║ Item 02 ║", "║ Item 23 ║", "╚═════════╝"},
        {"{PgDn}{Enter}", 22, "╔════════▲╗", "║ Item 02 ║", "║ Item 23 ║", "╚═════════╝"},
        {"{End}{PgUp}{Enter}", 0, "╔═════════╗", "║ Item 01 ║", "║ Item 22 ║", "╚════════▼╝"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        EXPECT_EQ((Menu{.items = numbered(23)}.run()), c.picked);
        EXPECT_EQ(seenRow(1), at(34, c.topLine));
        EXPECT_EQ(seenRow(2), at(34, c.firstShown));
        EXPECT_EQ(seenRow(23), at(34, c.lastShown));
        EXPECT_EQ(seenRow(24), at(34, c.bottomLine));
        EXPECT_EQ(seenRow(25), ""); // the shadow row holds blanks only
    }
}

TEST_F(MenuTest, RowsLimitTheWindow) {
    keys("{Down}{Down}{Down}{Enter}");
    EXPECT_EQ((Menu{.items = numbered(5), .rows = 2}.run()), 3u);
    // 4 rows centred: 11 to 14; items 3 and 4 shown, more above and below.
    EXPECT_EQ(seenRow(11), at(34, "╔════════▲╗"));
    EXPECT_EQ(seenRow(12), at(34, "║ Item 03 ║"));
    EXPECT_EQ(seenRow(13), at(34, "║ Item 04 ║"));
    EXPECT_EQ(seenRow(14), at(34, "╚════════▼╝"));
}

TEST_F(MenuTest, CheckListTogglesAndRadioListKeepsOne) {
    const std::vector<MenuItem> items = {{"Bread", 'B'}, {"Milk", 'M'}, {"Eggs", 'E'}};
    const struct {
        const char* keys;
        std::vector<bool> marks;
        std::optional<std::vector<bool>> result;
    } checks[] = {
        {"{Enter}", {}, std::vector<bool>{false, false, false}},
        {" {Down} {Enter}", {}, std::vector<bool>{true, true, false}},
        {"  {Enter}", {}, std::vector<bool>{false, false, false}},
        {"e {Enter}", {true}, std::vector<bool>{true, false, true}}, // hot keys move the bar
        {"{Down} {Esc}", {}, std::nullopt},
        {"{Enter}", {true, false, true, true}, std::vector<bool>{true, false, true}},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        EXPECT_EQ((CheckList{.items = items, .marks = c.marks}.run()), c.result);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    }
    const struct {
        const char* keys;
        std::optional<std::size_t> marked, result;
    } radios[] = {
        {"{Enter}", 1, 1},
        {"{Enter}", std::nullopt, std::nullopt},
        {" {Down}{Down} {Enter}", 1, 2},
        {"m{Enter}", 0, 0}, // a hot key only moves the bar
        {"{Down} {Esc}", 0, std::nullopt},
        {"{Enter}", 9, std::nullopt},
    };
    for (const auto& c : radios) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        EXPECT_EQ((RadioList{.items = items, .marked = c.marked}.run()), c.result);
    }
}

TEST_F(MenuTest, ListMarksAreDrawn) {
    keys("{Down} {Enter}");
    (void)CheckList{.items = {{"Bread", 'B'}, {"Milk", 'M'}}, .marks = {true, false}}.run();
    // 4 x 13, centred at rows 11-14, columns 33-45.
    EXPECT_EQ(seenRow(12), at(33, "║ [X] Bread ║"));
    EXPECT_EQ(seenRow(13), at(33, "║ [X] Milk  ║"));
    keys("{Enter}");
    (void)RadioList{.items = {{"Bread", 'B'}, {"Milk", 'M'}}, .marked = 1}.run();
    EXPECT_EQ(seenRow(12), at(33, "║ ( ) Bread ║"));
    EXPECT_EQ(seenRow(13), at(33, "║ (*) Milk  ║"));
}

} // namespace

namespace {

// Sizes and places at the host integer's limit are cut to the screen as larger ones are (a window
// placed past it shrinks to its smallest at the edge); nothing overflows (the sanitizer build stops
// on a signed overflow).
TEST_F(MenuTest, ExtremeSizesAndPlacesStayOnTheScreen) {
    constexpr int most = std::numeric_limits<int>::max();
    const struct {
        const char* name;
        int width, top, left;
    } cases[] = {{"width", most, 0, 0},
                 {"top", 0, most, 0},
                 {"left", 0, 0, most},
                 {"all", most, most, most}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        keys("{Down}{Enter}{Enter}{Enter}");
        EXPECT_EQ((Menu{.items = file, .width = c.width, .top = c.top, .left = c.left}.run()), 1u);
        if (c.top == 0 && c.left == 0) {
            EXPECT_NE(seen.find("Save"), std::string::npos) << seen;
        }
        const auto marks =
            CheckList{.items = file, .width = c.width, .top = c.top, .left = c.left}.run();
        EXPECT_EQ(marks, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(
            (RadioList{.items = file, .marked = 0, .width = c.width, .top = c.top, .left = c.left}
                 .run()),
            0u);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    }
}

} // namespace

namespace {

// A gauge and a message box placed at the host integer's limit are pulled to the screen's edge;
// nothing overflows (the sanitizer build stops on a signed overflow).
TEST_F(MenuTest, GaugeAndMessageBoxAtExtremePlaces) {
    constexpr int most = std::numeric_limits<int>::max();
    {
        ui::Gauge gauge({.text = "working", .top = most, .left = most});
        gauge.set(50);
        EXPECT_EQ(gauge.percent(), 50);
    }
    keys("{Enter}");
    EXPECT_EQ((MessageBox{.text = "hello", .top = most, .left = most}.run()), 0u);
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
}

} // namespace
