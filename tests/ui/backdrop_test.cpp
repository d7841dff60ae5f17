// The backdrop: the title row, the status line and the fill between, in the theme's colours.
#include <string>

#include "fixture.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

class BackdropTest : public UiTest {
  protected:
    void TearDown() override {
        setTheme({});
        UiTest::TearDown();
    }
    // Row `r` with its trailing blanks: all 80 cells.
    static std::string cells(int r) { return emulator::rowText(r); }
    static std::string padded(std::string s) {
        s.resize(80, ' ');
        return s;
    }
};

TEST_F(BackdropTest, TitleStatusAndFillInThePcLook) {
    PUTTEXT("left from before", 10, 5, 0x4E);
    drawBackdrop({.title = "Pretend setup", .status = "Tab next  Esc back"});
    EXPECT_EQ(statusRow(), 25); // the emulated PC shows all 25 rows
    EXPECT_EQ(cells(1), padded(" Pretend setup"));
    EXPECT_EQ(cells(25), padded(" Tab next  Esc back"));
    for (int r = 2; r <= 24; ++r) EXPECT_EQ(row(r), "") << "row " << r;
    for (int c : {1, 2, 40, 80}) {
        EXPECT_EQ(attrAt(1, c), 0x70) << c;
        EXPECT_EQ(attrAt(25, c), 0x70) << c;
        EXPECT_EQ(attrAt(10, c), 0x07) << c;
    }
    EXPECT_EQ(attrAt(10, 5), 0x07);

    // Without the fill, what lies between stays, and so does the row of a line not given.
    for (const Backdrop& b :
         {Backdrop{.title = "T", .fill = false}, Backdrop{.status = "S", .fill = false}}) {
        fresh();
        for (const int r : {1, 10, 25})
            PUTTEXT("left from before", static_cast<std::int16_t>(r), 5, 0x4E);
        drawBackdrop(b);
        EXPECT_EQ(row(10), at(5, "left from before"));
        EXPECT_EQ(attrAt(10, 5), 0x4E);
        EXPECT_EQ(row(1), b.title.empty() ? at(5, "left from before") : " T");
        EXPECT_EQ(row(25), b.status.empty() ? at(5, "left from before") : " S");
    }
}

TEST_F(BackdropTest, LinesAreCutWithTheCutShownAndLineBreaksAreBlanks) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {std::string(79, 'B'), " " + std::string(79, 'B')},          // just fits
        {std::string(80, 'B'), " " + std::string(76, 'B') + "..."},  // one more
        {std::string(100, 'B'), " " + std::string(76, 'B') + "..."}, // as --backtitle
        {"two\nlines\r\n", padded(" two lines  ")},                  // breaks as blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fresh();
        drawBackdrop({.title = c.text, .status = c.text});
        EXPECT_EQ(cells(1), padded(c.shown));
        EXPECT_EQ(cells(25), padded(c.shown));
    }
    // UTF-8, counted in cells: "日" takes two, so 40 of them are one cell too many.
    std::string wide, kept, words;
    for (int i = 0; i < 40; ++i) wide += "日";
    for (int i = 0; i < 38; ++i) kept += "日";
    for (int i = 0; i < 11; ++i) words += "Привет ";
    words.pop_back(); // 76 cells in 142 bytes: it fits
    const struct {
        std::string text, shown;
    } unicode[] = {
        {"Grüße, Привет", " Grüße, Привет"},
        {wide, " " + kept + "..."},
        {words, " " + words},
    };
    for (const auto& c : unicode) {
        SCOPED_TRACE(c.text);
        fresh();
        drawBackdrop({.title = c.text});
        EXPECT_EQ(row(1), c.shown);
        EXPECT_EQ(attrAt(1, 80), 0x70);
    }
}

TEST_F(BackdropTest, TheStatusLineIsReplacedAloneAndInTheThemesColours) {
    setTheme({.backdrop = 0x17, .titleRow = 0x4F, .statusRow = 0x2E});
    drawBackdrop({.title = "Setup", .status = "Reading the disk"});
    EXPECT_EQ(attrAt(1, 1), 0x4F);
    EXPECT_EQ(attrAt(12, 40), 0x17);
    EXPECT_EQ(attrAt(25, 80), 0x2E);
    PUTTEXT("a window's text", 12, 30, 0x1F);

    setStatus("Copying files");
    EXPECT_EQ(cells(25), padded(" Copying files")); // no trace of the longer line before
    EXPECT_EQ(attrAt(25, 40), 0x2E);
    EXPECT_EQ(row(1), " Setup");
    EXPECT_EQ(row(12), at(30, "a window's text")); // the rest stays

    setStatus("");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(attrAt(25, 1), 0x17); // blank in the backdrop's colour
}

TEST_F(BackdropTest, AWindowOverTheBackdropGivesItBack) {
    drawBackdrop({.title = "Setup", .status = "Esc back"});
    {
        const Window w({.rect = {1, 1, 25, 80}, .shadow = false});
        EXPECT_NE(row(1), " Setup");
    }
    EXPECT_EQ(row(1), " Setup");
    EXPECT_EQ(row(25), " Esc back");
    EXPECT_EQ(attrAt(25, 10), 0x70);
}

} // namespace
