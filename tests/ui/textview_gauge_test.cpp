// TextView and Gauge: scrolling, wrapping or cutting, and the bar a host moves.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

// TextView is driven by scripted keys and closes its window before run() returns, so its tests
// read the screen saved at the last key wait. Gauge reads no keys: its window stays open as long
// as the object lives, so its test reads the live screen through row and attrAt after each change.
// Expected rows are compared as bytes, and a frame character takes three of them, which is where
// the 3 in the substr lengths comes from.
class TextViewTest : public UiTest {};

std::string thirtyLines() {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

// The bottom frame line of a 78-column window with `label` centred in it.
std::string bottomLine(const std::string& label) {
    // Of the 76 columns between the corners, one on each side is kept for the frame and the label
    // is centred in the other 74. "1-22 of 30" with its blanks takes 12, so 32 go before it and 32
    // after; an odd column would go after. size() counts columns here because the labels are
    // ASCII.
    const std::string shown = " " + label + " ";
    const int before = 1 + (74 - static_cast<int>(shown.size())) / 2;
    const int after = 76 - before - static_cast<int>(shown.size());
    std::string s = "╚";
    for (int i = 0; i < before; ++i) s += "═";
    s += shown;
    for (int i = 0; i < after; ++i) s += "═";
    return s + "╝";
}

TEST_F(TextViewTest, KeysScrollTheText) {
    // With 22 rows of text and 30 lines, the last possible top line is 30 - 22 + 1 = 9. End and
    // PgDn both stop there, and a further Down changes nothing, so no blank rows appear below the
    // text.
    const struct {
        const char* keys;
        Key ended;
        const char* first; // row 2
        const char* last;  // row 23
        const char* where;
    } cases[] = {
        {"{Enter}", Key::Enter, "Line 1", "Line 22", "1-22 of 30"},
        {"{Down}{Esc}", Key::Escape, "Line 2", "Line 23", "2-23 of 30"},
        {"{Up}{Enter}", Key::Enter, "Line 1", "Line 22", "1-22 of 30"},
        {"{End}{Enter}", Key::Enter, "Line 9", "Line 30", "9-30 of 30"},
        {"{End}{Down}{Enter}", Key::Enter, "Line 9", "Line 30", "9-30 of 30"},
        {"{PgDn}{Enter}", Key::Enter, "Line 9", "Line 30", "9-30 of 30"},
        {"{Down}{Down}{Down}{PgUp}{Enter}", Key::Enter, "Line 1", "Line 22", "1-22 of 30"},
        {"{End}{Home}{Enter}", Key::Enter, "Line 1", "Line 22", "1-22 of 30"},
        {"x{F1}{Enter}", Key::Enter, "Line 1", "Line 22", "1-22 of 30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        EXPECT_EQ((TextView{.text = thirtyLines(), .title = "Log"}.run()), c.ended);
        // The whole row is compared, so the padding and the right frame at column 78 are checked
        // too; for row 23 only the beginning is.
        EXPECT_EQ(seenRow(2), at(1, "║ " + std::string(c.first) +
                                        std::string(75 - std::string(c.first).size(), ' ') + "║"));
        EXPECT_EQ(seenRow(23).substr(0, 3 + 1 + std::string(c.last).size()),
                  "║ " + std::string(c.last));
        EXPECT_EQ(seenRow(24), bottomLine(c.where));
        // The view has closed by now, so the live row is blank although the saved one is not.
        EXPECT_EQ(row(2), "");
    }
}

TEST_F(TextViewTest, LongLinesWrapAtWordsOrAreCut) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    keys("{Enter}");
    (void)TextView{.text = words}.run();
    // 74 columns of text: 15 words, 15 words, 10 words.
    std::string fifteen = "word";
    // Fifteen words take 15 * 4 + 14 = 74 columns, an exact fit: the blank after the fifteenth
    // must not push a word to the next line. The ten words left over take 49.
    for (int i = 1; i < 15; ++i) fifteen += " word";
    EXPECT_EQ(seenRow(2), "║ " + fifteen + " ║");
    EXPECT_EQ(seenRow(3), "║ " + fifteen + " ║");
    EXPECT_EQ(seenRow(4).substr(0, 3 + 1 + 49), "║ " + fifteen.substr(0, 49));
    EXPECT_EQ(seenRow(24), bottomLine("1-3 of 3"));

    // A line of 100 digits in 74 columns can move by at most 100 - 74 = 26. The last case presses
    // Right 30 times to run into that limit, and the third presses Left once too often to run into
    // 0.
    std::string digits;
    for (int i = 0; i < 10; ++i) digits += "0123456789";
    const struct {
        const char* keys;
        std::size_t from;
    } cases[] = {{"{Enter}", 0},
                 {"{Right}{Right}{Enter}", 2},
                 {"{Right}{Left}{Left}{Enter}", 0},
                 {"{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}"
                  "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}"
                  "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}",
                  26}}; // no further than the end of the longest line
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        (void)TextView{.text = digits + "\nshort", .wrap = false}.run();
        EXPECT_EQ(seenRow(2), "║ " + digits.substr(c.from, 74) + " ║");
        // Without wrapping, the long line still counts as one, so the total is 2.
        EXPECT_EQ(seenRow(24), bottomLine("1-2 of 2"));
    }
}

TEST_F(TextViewTest, WrappingBreaksAfterTheLastBlankThatFitsAndKeepsInnerBlanks) {
    // "alpha bravo" needs 11 columns and is broken after "alpha". The inner blanks stay as they
    // are, unlike in wrap(), which makes one blank of a run.
    keys("{Enter}");
    // 5 x 14: ten columns of text.
    (void)TextView{.text = "alpha bravo charlie\n  two  spaces", .rect = {1, 1, 5, 14}}.run();
    EXPECT_EQ(seenRow(2), "║ alpha      ║");
    EXPECT_EQ(seenRow(3), "║ bravo      ║");
    EXPECT_EQ(seenRow(4), "║ charlie    ║");
    keys("{Down}{Down}{Enter}");
    (void)TextView{.text = "alpha bravo charlie\n  two  spaces", .rect = {1, 1, 5, 14}}.run();
    EXPECT_EQ(seenRow(2), "║ charlie    ║");
    EXPECT_EQ(seenRow(3), "║   two      ║"); // its leading blanks kept, broken after "two"
    EXPECT_EQ(seenRow(4), "║ spaces     ║");
    EXPECT_EQ(seenRow(5), "╚═ 3-5 of 5 ═╝");
}

TEST_F(TextViewTest, TabsAndAFile) {
    // A name of this process's own: the suite may run in other builds at the same time.
    const std::string path =
        ::testing::TempDir() + "textview_test_" + std::to_string(::getpid()) + ".txt";
    {
        // Binary mode writes the \r\n unchanged on every platform, and the block closes the file
        // before it is read.
        std::ofstream out(path, std::ios::binary);
        out << "a\tb\r\nc\n";
    }
    const std::optional<std::string> text = TextView::readFile(path);
    // Removed before the assertion, which would leave the test early and the file behind; the
    // second readFile then checks a missing file.
    std::remove(path.c_str());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "a\tb\r\nc\n");
    EXPECT_EQ(TextView::readFile(path), std::nullopt);
    keys("{Esc}");
    EXPECT_EQ((TextView{.text = *text}.run()), Key::Escape);
    // The tab runs to the next multiple of eight: "a", seven blanks, then "b" in the ninth column.
    // That "c" is on the very next row shows that \r\n counts as one line break.
    EXPECT_EQ(seenRow(2).substr(0, 3 + 1 + 9), "║ a       b");
    EXPECT_EQ(seenRow(3).substr(0, 3 + 1 + 2), "║ c ");
}

class GaugeTest : public UiTest {};

TEST_F(GaugeTest, TheBarFollowsThePercentWithinItsLimits) {
    // The filled cells are percent * 20 / 100 rounded down: 33 gives 6.6, so 6. Values outside 0
    // to 100 are drawn as the nearer limit.
    const struct {
        int percent;
        int filled; // cells of the 20 in the bar colour
        const char* bar;
    } cases[] = {
        {0, 0, "         0%         "},    {50, 10, "        50%         "},
        {33, 6, "        33%         "},   {100, 20, "        100%        "},
        {150, 20, "        100%        "}, {-5, 0, "         0%         "},
    };
    {
        // The block ends the gauge's life before the last checks, as its destruction is what
        // brings the screen back.
        Gauge g({.title = "Copying", .text = "file 1 of 3", .width = 20});
        // 7 x 26 centred: rows 9-15, columns 27-52; the text on row 11, the bar on row 13.
        EXPECT_EQ(row(11), at(27, "║  file 1 of 3" + std::string(11, ' ') + "║"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.percent);
            g.set(c.percent);
            EXPECT_EQ(row(13), at(27, "║  " + std::string(c.bar) + "  ║"));
            // The colour changes under the figures as well: at 50 the "5" and "0" lie in cells 8
            // and 9 and have the bar colour, while the "%" in cell 10 has not.
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(attrAt(13, 30 + i), i < c.filled ? 0x30 : 0x70) << "cell " << i;
            EXPECT_EQ(attrAt(13, 29), 0x1F);
            EXPECT_EQ(attrAt(13, 50), 0x1F);
        }
        // The last value set was -5, so percent() returns the limited value, not the one passed
        // in.
        EXPECT_EQ(g.percent(), 0);
        // The text is cut at the gauge's width of 20, just after the blank that follows "long";
        // the other two blanks in the expected row are the margin.
        g.setText("file 2 of 3, a long name that is cut");
        EXPECT_EQ(row(11), at(27, "║  file 2 of 3, a long   ║"));
        g.setText("done"); // a shorter text leaves nothing of the longer one
        EXPECT_EQ(row(11), at(27, "║  done" + std::string(18, ' ') + "║"));
    }
    EXPECT_EQ(row(11), "");
    EXPECT_EQ(waits, 0);
}

} // namespace
