// The theme: every widget made after setTheme() takes its look from it, a look of its own wins.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

const std::vector<MenuItem> file = {{"Open", 'O'}, {"Save", 'S'}, {"Quit", 'Q'}};

// A look no widget has by default: every colour distinct from the PC look's.
constexpr Look red = {.colour = 0x4E,
                      .bar = 0x2F,
                      .hot = 0x4A,
                      .hotBar = 0x2C,
                      .button = 0x6F,
                      .field = 0x5B,
                      .refusal = 0x1C,
                      .frame = Frame::Single,
                      .shadow = false};

class ThemeTest : public UiTest {
  protected:
    void TearDown() override {
        setTheme({});
        UiTest::TearDown();
    }
    // Runs a widget until the key script runs out, the screen as seen at the last wait.
    template <class F> void untilTheScriptEnds(const char* script, F run) {
        fresh();
        keys(script);
        try {
            run();
        } catch (const emulator::KeyScriptExhausted&) {
        }
    }
};

TEST_F(ThemeTest, ThePcLookByDefault) {
    EXPECT_EQ(theme().window.colour, 0x1F);
    EXPECT_EQ(theme().window.bar, 0x30);
    EXPECT_EQ(theme().window.field, 0x70);
    EXPECT_EQ(theme().window.frame, Frame::Double);
    EXPECT_EQ(theme().message.colour, 0x70);
    EXPECT_EQ(theme().message.bar, 0x1F);
    EXPECT_EQ(Menu{}.look.colour, 0x1F);
    EXPECT_EQ(MessageBox{}.look.colour, 0x70);
    EXPECT_EQ(Field{}.colour, 0x70);
}

TEST_F(ThemeTest, WidgetsMadeAfterSetThemeTakeItsLook) {
    setTheme({.window = red, .message = {.colour = 0x3F, .bar = 0x4E, .button = 0x3F}});

    // The menu of the menu tests (rows 10-14 from column 35), now single-framed, unshadowed.
    untilTheScriptEnds("{Down}", [] { (void)Menu{.items = file, .title = "File"}.run(); });
    EXPECT_EQ(seenRow(10), at(35, "┌─ File ─┐"));
    EXPECT_EQ(seenRow(12), at(35, "│ Save   │"));
    const struct {
        int row, column;
        std::uint8_t attribute;
    } menuCells[] = {
        {10, 35, 0x4E}, {11, 36, 0x4E}, {11, 37, 0x4A}, // frame, Open and its hot O
        {12, 36, 0x2F}, {12, 37, 0x2C},                 // the bar on Save, its hot S
        {11, 45, 0x07}, {15, 37, 0x07},                 // no shadow
    };
    for (const auto& c : menuCells) {
        SCOPED_TRACE(testing::Message() << "menu row " << c.row << " column " << c.column);
        EXPECT_EQ(seenAttr(c.row, c.column), c.attribute);
    }

    // The message box of the message box tests: its box and highlighted button in the message
    // look (rows 10-15 from column 29; "< Yes >" from 32, highlighted, "< No >" from 41).
    untilTheScriptEnds("", [] { (void)messageBox("Delete the file?", Buttons::YesNo); });
    EXPECT_EQ(seenAttr(12, 31), 0x3F);
    EXPECT_EQ(seenAttr(14, 32), 0x4E);
    EXPECT_EQ(seenAttr(14, 41), 0x3F);

    // A form's field and an input box's field in the window look's field colour.
    untilTheScriptEnds("", [] { (void)Form{.fields = {{"Name", {.maxLength = 8}}}}.run(); });
    EXPECT_NE(seen.find("Name"), std::string::npos);
    int fieldRow = 0, fieldColumn = 0;
    for (int r = 1; r <= 25 && fieldRow == 0; ++r)
        for (int c = 1; c <= 80; ++c)
            if (seenAttr(r, c) == 0x5B) {
                fieldRow = r, fieldColumn = c;
                break;
            }
    ASSERT_NE(fieldRow, 0) << "no cell in the theme's field colour";
    EXPECT_EQ(seenAttr(fieldRow, fieldColumn + 7), 0x5B); // the field's 8 cells
    EXPECT_EQ(seenAttr(fieldRow, fieldColumn - 1), 0x4E);

    untilTheScriptEnds("",
                       [] { (void)InputBox{.text = "Name?", .field = {.maxLength = 4}}.run(); });
    EXPECT_NE(seen.find("Name?"), std::string::npos);
    int fields = 0;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) fields += seenAttr(r, c) == 0x5B;
    EXPECT_EQ(fields, 4);

    // A text view's window.
    untilTheScriptEnds("", [] { (void)TextView{.text = "x", .rect = {5, 5, 10, 30}}.run(); });
    EXPECT_EQ(seenRow(5), at(5, "┌────────────────────────┐"));
    EXPECT_EQ(seenAttr(6, 6), 0x4E);
}

TEST_F(ThemeTest, ALookOfItsOwnWinsAndAMadeWidgetKeepsItsLook) {
    const Menu before{.items = file, .title = "File"}; // made in the PC look
    setTheme({.window = red});
    const Menu own{.items = file, .title = "File", .look = Look{}};
    for (const Menu* menu : {&before, &own}) {
        untilTheScriptEnds("", [menu] { (void)menu->run(); });
        EXPECT_EQ(seenRow(10), at(35, "╔═ File ═╗"));
        EXPECT_EQ(seenAttr(11, 36), 0x30); // the PC bar on Open
        EXPECT_EQ(seenAttr(11, 45), 0x08); // and its shadow
    }
    setTheme({});
    untilTheScriptEnds("", [] { (void)Menu{.items = file, .title = "File"}.run(); });
    EXPECT_EQ(seenAttr(11, 36), 0x30); // the PC look again
}

} // namespace
