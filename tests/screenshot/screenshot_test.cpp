/*
 * Draws known text screens on an emulated adapter, captures them as snapshots and checks what is
 * made of them: plain text, ANSI, HTML, pixels and PNG files. The emulator is global state, so the
 * fixture powers it up afresh before each of its tests; a test then picks an adapter or code page,
 * draws, captures and renders, in that order. Pixel checks look at one character cell at a time
 * through a small view onto the rendered image. The font tests need no emulator and fill their
 * snapshots by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include <png.h>

#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/screenshot.hpp"

using namespace pctext;
using screenshot::Display;
using screenshot::Rgb;

namespace {

// These are the colours that the attributes used below must give: 0x1E is yellow on blue, 0x1F
// white on blue, 0x4F white on red and 0x07 grey on black, with the background in the high digit.
const Rgb blue{0x00, 0x00, 0xAA}, yellow{0xFF, 0xFF, 0x55}, white{0xFF, 0xFF, 0xFF},
    red{0xAA, 0x00, 0x00}, grey{0xAA, 0xAA, 0xAA}, black{0, 0, 0};

// Turns a colour into six hex digits so that a failed comparison prints something readable, 0000AA
// for blue. The buffer holds the six digits and the terminator.
std::string rgbText(Rgb c) {
    char b[8];
    std::snprintf(b, sizeof b, "%02X%02X%02X", c.r, c.g, c.b);
    return b;
}

// Every pixel of one cell of a rendered screen, with its size.
struct CellPixels {
    // Held by reference, so the image has to outlive this view of it.
    const screenshot::Image& image;
    // Width and height are the cell's size in pixels; row and column count from 1, as in the
    // drawing calls.
    int width, height, row, column;
    // Here x and y count from 0 inside the cell. With 9x16 cells, (0, 0) of row 3, column 2 is
    // pixel (9, 32) of the image.
    Rgb at(int x, int y) const {
        return image.pixel((column - 1) * width + x, (row - 1) * height + y);
    }
    bool all(Rgb c) const {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != c) return false;
        return true;
    }
    // Tests one scan line over the full cell width, so in a cell nine pixels wide the ninth column
    // counts too.
    bool rowIs(int y, Rgb c) const {
        for (int x = 0; x < width; ++x)
            if (at(x, y) != c) return false;
        return true;
    }
};

// A file in the temporary folder, removed again at the end of the test.
struct TempFile {
    std::filesystem::path path;
    // The process id keeps test programs running side by side apart. The name comes last so that
    // its extension stays the extension of the whole path, which is what the writer goes by.
    explicit TempFile(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("pctext_shot_" + std::to_string(getpid()) + "_" + name)) {
        // Clears away a file left by an earlier run; otherwise a check that nothing was written
        // could find the old one. Removing a file that does not exist is no error.
        std::filesystem::remove(path);
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string contents() const {
        // Binary mode, so that the bytes compare exactly as written. A file that cannot be opened
        // reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// A decoded picture: rows from top to bottom, three bytes per pixel, with no padding between rows.
struct ReadPng {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb pixel(int x, int y) const {
        // In a picture 720 wide, pixel (0, 2) starts at byte (2 * 720 + 0) * 3 = 4320.
        const auto i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Decodes with libpng's simplified interface, so the written file is judged by a reader other than
// the code under test. The first call reads the header and fills in the size; the second delivers
// the pixels.
ReadPng readPng(const std::filesystem::path& file) {
    png_image image{};
    // libpng refuses the structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << image.message;
    // Asks for 8-bit RGB whatever layout the file has. It must be set before PNG_IMAGE_SIZE, which
    // works out the buffer size from the format: 720 * 400 * 3 = 864000 bytes for a VGA screen.
    image.format = PNG_FORMAT_RGB;
    ReadPng out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is what pixel() counts on.
    EXPECT_NE(png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr), 0)
        << image.message;
    return out;
}

// Appends exactly `cells` spaces; it does not fill up to a width. The caller does the sum, because
// the byte length of UTF-8 text is not its number of cells: a frame edge of 4 cells takes 12 bytes
// and needs 76 spaces.
std::string pad(std::string_view utf8, int cells) {
    std::string s(utf8);
    s.append(static_cast<std::size_t>(cells), ' ');
    return s;
}

// A known screen: text with HTML specials, a single-line frame, a full block and a shade; the
// cursor hidden (pictures draw it where it shows).
void drawKnownScreen() {
    console::locate(std::nullopt, std::nullopt, 0);
    PUTTEXT("Hi <b>&\"'", 1, 1, 0x1E);
    DRAWBOX(3, 1, 5, 4, 1, 0x1F);
    PUTTEXT("\xDB\xB1", 7, 1, 0x4F);
    // A control code in the very last cell: it must show as a glyph, and writing there must not
    // scroll the screen.
    PUTTEXT("\x01", 25, 80, 0x07);
}

// The 25 rows of drawKnownScreen, each 80 cells wide with its trailing blanks kept and a newline
// after every row, the last one included.
std::string expectedKnownText() {
    std::string out = pad("Hi <b>&\"'", 71) + "\n" + pad("", 80) + "\n";
    out += pad("┌──┐", 76) + "\n" + pad("│  │", 76) + "\n" + pad("└──┘", 76) + "\n";
    out += pad("", 80) + "\n" + pad("█▒", 78) + "\n";
    for (int r = 8; r <= 24; ++r) out += pad("", 80) + "\n";
    out += pad("", 79) + "☺\n";
    return out;
}

class Screenshot : public ::testing::Test {
  protected:
    // Leaves no adapter, code page, cursor or text from the test before. Tests that choose no
    // preset rely on getting a colour VGA screen from this.
    void SetUp() override { emulator::powerCycle(); }
    // The result is dereferenced unchecked, so the name must be one of the emulator's presets.
    // Call it before drawing.
    void usePreset(const char* name) { emulator::setAdapter(*emulator::presetAdapter(name)); }
};

} // namespace

TEST_F(Screenshot, TextIsTheScreenAsUtf8) {
    drawKnownScreen();
    const screenshot::Snapshot s = screenshot::capture();
    EXPECT_EQ(s.rows, 25);
    EXPECT_EQ(s.columns, 80);
    EXPECT_EQ(screenshot::text(s), expectedKnownText()) << emulator::screenDump();
    // The emulator's own reading must agree as well; the literal text above catches a mistake that
    // both might share.
    EXPECT_EQ(screenshot::text(s), emulator::screenText());
}

TEST_F(Screenshot, CellsOutsideTheSnapshotAreRefused) {
    drawKnownScreen();
    const screenshot::Snapshot s = screenshot::capture();
    // A cell holds the attribute in its high byte and the character code in its low byte, so 'H'
    // in 0x1E is 0x1E48.
    EXPECT_EQ(s.at(1, 1), 0x1E00 | 'H');
    EXPECT_EQ(s.at(25, 80), 0x0701);
    // With the extreme values, row times 80 would overflow an int, so the bounds have to be
    // checked before any index is computed.
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Row and column must each be checked on their own. As a flat index, (1, 81) would be 80, the
    // cell (2, 1), and (2, -79) would be 0, the cell (1, 1): both inside the screen, yet both
    // wrong.
    const int outside[][2] = {{0, 1},     {1, 0},     {26, 1},      {1, 81}, {2, -79},
                              {least, 1}, {1, least}, {most, most}, {-1, -1}};
    for (const auto& cell : outside)
        EXPECT_THROW((void)s.at(cell[0], cell[1]), std::out_of_range) << cell[0] << ", " << cell[1];
}

TEST_F(Screenshot, DisplayFollowsTheAdapterClass) {
    // Indexed by adapter class, 0 to 11, so a preset with a higher class would need a longer
    // table.
    const Display expected[12] = {Display::Vga,        Display::Monochrome, Display::Monochrome,
                                  Display::Cga,        Display::Monochrome, Display::Vga,
                                  Display::Monochrome, Display::Vga,        Display::Grey,
                                  Display::Vga,        Display::Vga,        Display::Grey};
    for (const emulator::Preset& p : emulator::presets()) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(screenshot::displayForPreset(p.name), expected[p.expectedClass]);
        // Before detection the described adapter decides; after it, the class found.
        emulator::powerCycle();
        usePreset(p.name);
        EXPECT_EQ(screenshot::capture().display, expected[p.expectedClass]);
        // Drawing makes the library detect the adapter, which the assertion below confirms; the
        // capture after it must still choose the same display.
        PUTTEXT("x", 1, 1, 7);
        ASSERT_EQ(emulator::screenState().adapterClass, p.expectedClass);
        EXPECT_EQ(screenshot::capture().display, expected[p.expectedClass]);
        // 0x78 is 'x' under attribute 07: the capture finds the text on every preset, colour or
        // monochrome.
        EXPECT_EQ(screenshot::capture().at(1, 1), 0x0778);
    }
    EXPECT_EQ(screenshot::displayForPreset("nonsuch"), std::nullopt);
}

// The text cursor in a picture: an underline in the cell's foreground over the scan lines each
// adapter's BIOS gives it (VGA 13-14 of 16, MDA 11-12 of 14, CGA 6-7 of 8); none where hidden.
TEST_F(Screenshot, PngDrawsTheVisibleCursorAsAnUnderline) {
    struct Case {
        const char* preset;
        // The cursor's first and last scan lines count from 0 within the cell, and both are drawn.
        int width, height, first, last;
        Rgb ink, paper;
    };
    const Rgb green{0x00, 0xAA, 0x00};
    const Case cases[] = {
        {"vga", 9, 16, 13, 14, yellow, blue},
        {"ega", 9, 16, 13, 14, yellow, blue},
        {"mda", 9, 14, 11, 12, green, black},
        {"cga", 8, 8, 6, 7, yellow, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        emulator::powerCycle();
        usePreset(c.preset);
        // Of the presets in the table only mda begins with 'm'; it gets the plain attribute 07,
        // the others yellow on blue. With a blank in the cell, any lit line must be the cursor's.
        PUTTEXT(" ", 5, 10, c.preset[0] == 'm' ? 0x07 : 0x1E); // a blank cell
        console::locate(5, 10, 1);
        const screenshot::Image shown = screenshot::render(screenshot::capture());
        const CellPixels cell{shown, c.width, c.height, 5, 10};
        for (int y = 0; y < c.height; ++y) {
            const bool cursorLine = y >= c.first && y <= c.last;
            EXPECT_TRUE(cell.rowIs(y, cursorLine ? c.ink : c.paper)) << "line " << y;
        }
        // Hides the cursor without moving it. The same cell must now be all background, which
        // proves that the lit lines were the cursor and not part of the text.
        console::locate(std::nullopt, std::nullopt, 0);
        const screenshot::Image hidden = screenshot::render(screenshot::capture());
        EXPECT_TRUE((CellPixels{hidden, c.width, c.height, 5, 10}.all(c.paper)));
    }
}

TEST_F(Screenshot, VgaPngDrawsTheRomFont) {
    drawKnownScreen();
    const screenshot::Image image = screenshot::render(screenshot::capture());
    // 80 columns of 9 pixels and 25 rows of 16. These stop the test on failure, since the pixel
    // positions below hold only for this size.
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 400);
    SCOPED_TRACE(emulator::screenDump());

    // 'H' at (1,1), yellow on blue: the ROM glyph's first lit row is scan line 2, its left stem
    // in pixel columns 0 and 1; the top scan lines are background.
    const CellPixels h{image, 9, 16, 1, 1};
    EXPECT_EQ(rgbText(h.at(0, 2)), rgbText(yellow));
    EXPECT_EQ(rgbText(h.at(1, 2)), rgbText(yellow));
    // Column 3 lies between the two stems of the H, so the glyph is not simply a filled block.
    EXPECT_EQ(rgbText(h.at(3, 2)), rgbText(blue));
    EXPECT_TRUE(h.rowIs(0, blue));
    // Not a line-drawing code: the ninth column stays background.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(rgbText(h.at(8, y)), rgbText(blue)) << "line " << y;

    // The frame's horizontal line (code 0xC4) reaches into the ninth column, so that lines join.
    const CellPixels line{image, 9, 16, 3, 2};
    // Looks for the line's scan line from the top instead of assuming where the font puts it. It
    // stays -1 when no row is lit, and the assertion then ends the test before the value is used
    // as a row.
    int stroke = -1;
    for (int y = 0; y < 16 && stroke < 0; ++y)
        if (line.at(0, y) == white) stroke = y;
    ASSERT_GE(stroke, 0);
    EXPECT_TRUE(line.rowIs(stroke, white));
    EXPECT_EQ(rgbText(line.at(8, stroke)), rgbText(white));
    // Only the lit line is carried into the ninth column; elsewhere that column keeps the
    // background.
    EXPECT_EQ(rgbText(line.at(8, 0)), rgbText(blue));

    // The full block fills its cell; the shade (0xB1, no line code) leaves the ninth column dark.
    EXPECT_TRUE((CellPixels{image, 9, 16, 7, 1}.all(white)));
    const CellPixels shade{image, 9, 16, 7, 2};
    for (int y = 0; y < 16; ++y) EXPECT_EQ(rgbText(shade.at(8, y)), rgbText(red));
    // Untouched cells: blank in light grey on black.
    EXPECT_TRUE((CellPixels{image, 9, 16, 12, 40}.all(black)));
}

TEST_F(Screenshot, CgaUses8x8Cells) {
    usePreset("cga");
    // The last cell of the screen, whose last pixel (639, 199) is also the last of the image; a
    // wrong cell size would show here first.
    PUTTEXT("\xDB", 25, 80, 0x0E);
    const screenshot::Image image = screenshot::render(screenshot::capture());
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 200);
    EXPECT_TRUE((CellPixels{image, 8, 8, 25, 80}.all(yellow)));
    // The neighbour to the left stays black, so the block does not spill over its 8 pixels.
    EXPECT_TRUE((CellPixels{image, 8, 8, 25, 79}.all(black)));
}

TEST_F(Screenshot, GreyDisplaysSumTheColours) {
    usePreset("mcga-mono");
    PUTTEXT("\xDB", 1, 1, 0x1E);
    // The full block shows only the foreground and the space only the background, so each cell
    // gives one grey to compare.
    PUTTEXT(" ", 1, 2, 0x1E);
    const screenshot::Image image = screenshot::render(screenshot::capture());
    ASSERT_EQ(image.width, 720);
    // Yellow FFFF55: 0.30*255 + 0.59*255 + 0.11*85 = 236.3; blue 0000AA: 0.11*170 = 18.7.
    EXPECT_TRUE((CellPixels{image, 9, 16, 1, 1}.all({236, 236, 236})));
    // 18.7 must round to 19; cutting off the fraction would give 18.
    EXPECT_TRUE((CellPixels{image, 9, 16, 1, 2}.all({19, 19, 19})));
}

TEST_F(Screenshot, MonochromeFollowsTheAdapterRules) {
    usePreset("mda");
    const Rgb off = screenshot::monoOff, normal = screenshot::monoNormal,
              bright = screenshot::monoBright;
    struct Case {
        std::uint8_t attribute;
        char code;
        Rgb glyph; // the colour of every pixel of a full block
        Rgb blank; // the colour of every pixel of a blank, but the underline line
        bool underline;
    };
    // The four attributes 00, 08, 80 and 88 show nothing, and 70, 78 and F0 are reversed. Bit 3
    // brightens, so 09 is a bright underlined 01, but it does not brighten 78. The blink bit alone
    // changes nothing in a picture: 87 looks like 07. The underline needs a zero background as
    // well: 01 has it, 11 does not.
    const Case cases[] = {
        {0x07, '\xDB', normal, off, false}, {0x0F, '\xDB', bright, off, false},
        {0x01, '\xDB', normal, off, true},  {0x09, '\xDB', bright, off, true},
        {0x00, '\xDB', off, off, false},    {0x08, '\xDB', off, off, false},
        {0x80, '\xDB', off, off, false},    {0x88, '\xDB', off, off, false},
        {0x70, '\xDB', off, normal, false}, {0x78, '\xDB', off, normal, false},
        {0xF0, '\xDB', off, normal, false}, {0x87, '\xDB', normal, off, false},
        {0x17, '\xDB', normal, off, false}, {0x11, '\xDB', normal, off, false},
    };
    std::int16_t column = 1;
    for (const Case& c : cases) {
        // Each case takes one column: the block in row 1 shows the glyph colour, the blank in row
        // 2 the background and the underline. A block could not show the underline, which has the
        // same colour.
        PUTTEXT(std::string(1, c.code), 1, column, c.attribute);
        PUTTEXT(" ", 2, column, c.attribute);
        ++column;
    }
    const screenshot::Image image = screenshot::render(screenshot::capture());
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 350);
    // The second pass must walk the cases in the same order as the first, as the column is all
    // that ties a case to its cells.
    column = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("attribute " + std::to_string(c.attribute));
        const CellPixels block{image, 9, 14, 1, column};
        const CellPixels blank{image, 9, 14, 2, column};
        EXPECT_TRUE(block.all(c.glyph));
        for (int y = 0; y < 14; ++y) {
            const bool underlined = c.underline && y == screenshot::monoUnderlineLine;
            EXPECT_TRUE(blank.rowIs(y, underlined ? c.glyph : c.blank)) << "line " << y;
        }
        ++column;
    }
    // An underlined letter keeps its glyph above the line.
    PUTTEXT("H", 3, 1, 0x01);
    const screenshot::Image again = screenshot::render(screenshot::capture());
    const CellPixels h{again, 9, 14, 3, 1};
    EXPECT_TRUE(h.rowIs(screenshot::monoUnderlineLine, normal));
    EXPECT_TRUE(h.rowIs(0, off));
    // The MDA font draws its letters one pixel in from the left.
    EXPECT_EQ(rgbText(h.at(1, 5)), rgbText(normal));
    EXPECT_EQ(rgbText(h.at(0, 5)), rgbText(off));
}

TEST(ScreenshotFonts, EveryCodeHasItsGlyph) {
    // Every code in every font: blanks for 0, 32 and 255, something lit for all the others.
    for (Display d : {Display::Vga, Display::Cga, Display::Monochrome}) {
        // Filled by hand as a 16 by 16 grid, cells row by row from the top left, which is the
        // order that at() and the renderer read them in.
        screenshot::Snapshot s;
        s.rows = 16;
        s.columns = 16;
        s.display = d;
        for (int code = 0; code < 256; ++code)
            s.cells.push_back(static_cast<std::uint16_t>(0x0700 | code));
        const screenshot::Image image = screenshot::render(s);
        // The cell size comes from the picture, as it differs between the displays; VGA gives 144
        // / 16 = 9 pixels across.
        const int w = image.width / 16, h = image.height / 16;
        for (int code = 0; code < 256; ++code) {
            // Code 65 is in row 65 / 16 + 1 = 5, column 65 % 16 + 1 = 2.
            const CellPixels cell{image, w, h, code / 16 + 1, code % 16 + 1};
            const bool blank = code == 0 || code == 32 || code == 255;
            // Comparing with `blank` checks both ways: a missing glyph fails, and so does a stray
            // pixel in a code that should be empty.
            EXPECT_EQ(cell.all(d == Display::Monochrome ? screenshot::monoOff : black), blank)
                << "display " << static_cast<int>(d) << " code " << code;
        }
    }
}

TEST(ScreenshotFonts, EveryPagesLettersHaveTheirGlyphsInEveryFont) {
    // The same fonts hold every page's letters: codes 128 to 255 drawn on each page, each lit
    // but for the no-break space (and 850's and 857's soft hyphen, which is drawn as a blank).
    for (codepage::Page page : codepage::pages) {
        for (Display d : {Display::Vga, Display::Cga, Display::Monochrome}) {
            screenshot::Snapshot s;
            s.rows = 8;
            s.columns = 16;
            s.display = d;
            s.page = page;
            for (int code = 128; code < 256; ++code)
                s.cells.push_back(static_cast<std::uint16_t>(0x0700 | code));
            const screenshot::Image image = screenshot::render(s);
            const int w = image.width / 16, h = image.height / 8;
            for (int code = 128; code < 256; ++code) {
                // The grid starts at code 128, so 0xE1 (225) is in row 97 / 16 + 1 = 7, column 225
                // % 16 + 1 = 2.
                const CellPixels cell{image, w, h, (code - 128) / 16 + 1, code % 16 + 1};
                // Page 852 has its soft hyphen at 0xF0 too. These codes are skipped, not required
                // to be blank.
                const bool softHyphen = code == 0xF0 && (page == codepage::Page::Cp850 ||
                                                         page == codepage::Page::Cp852 ||
                                                         page == codepage::Page::Cp857);
                if (code == 255 || softHyphen) continue;
                EXPECT_FALSE(cell.all(d == Display::Monochrome ? screenshot::monoOff : black))
                    << "page " << static_cast<int>(page) << " display " << static_cast<int>(d)
                    << " code " << code;
            }
        }
    }
}

TEST_F(Screenshot, EveryFormatShowsTheScreensCodePage) {
    // Bytes a Russian program wrote, and a Polish one's; the letters from the pages' charts.
    emulator::setCodePage(codepage::Page::Cp866);
    console::locate(std::nullopt, std::nullopt, 0);                 // no cursor in the pictures
    PUTTEXT("\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!", 1, 1, 0x1F); // Привет, мир!
    // Kept in row 2 as the Latin letters that the Cyrillic capitals are compared with further
    // down.
    PUTTEXT("AB", 2, 1, 0x1F);
    screenshot::Snapshot s = screenshot::capture();
    EXPECT_EQ(s.page, codepage::Page::Cp866);
    const std::string russian = "Привет, мир!";
    // The length is in bytes: nine Cyrillic letters of two bytes and three ASCII characters make
    // 21 bytes for 12 cells.
    EXPECT_EQ(screenshot::text(s).substr(0, russian.size()), russian);
    EXPECT_EQ(emulator::rowText(1).substr(0, russian.size()), russian);
    // The phrase has one attribute throughout, so no escape sequence may break it up.
    EXPECT_NE(screenshot::ansi(s).find(russian), std::string::npos);
    EXPECT_NE(screenshot::html(s).find("Привет, мир!"), std::string::npos);
    // In the picture the Cyrillic capitals that look Latin are the Latin glyphs of the font, and
    // the small ones are not 437's letters of the same bytes.
    PUTTEXT("\x80\x82\xA0", 1, 1, 0x1F); // А В а
    s = screenshot::capture();
    const screenshot::Image cyrillic = screenshot::render(s);
    // Changes only this copy of the snapshot: the same cell bytes are drawn again as page 437,
    // while the emulator stays on 866.
    s.page = codepage::Page::Cp437;
    const screenshot::Image latin = screenshot::render(s);
    // Collects the 9 by 16 pixels of a cell row by row, so that cells from two pictures compare as
    // plain vectors.
    auto cell = [](const screenshot::Image& image, int row, int column) {
        std::vector<Rgb> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 9; ++x)
                pixels.push_back(image.pixel((column - 1) * 9 + x, (row - 1) * 16 + y));
        return pixels;
    };
    EXPECT_EQ(cell(cyrillic, 1, 1), cell(latin, 2, 1));    // А is A (row 2 holds "AB")
    EXPECT_EQ(cell(cyrillic, 1, 2), cell(latin, 2, 2));    // В is B
    EXPECT_NE(cell(cyrillic, 1, 1), cell(cyrillic, 1, 3)); // А is not а
    EXPECT_NE(cell(cyrillic, 1, 3), cell(latin, 1, 3));    // а is not 437's á
}

TEST_F(Screenshot, APowerCycleShowsCodePage437Again) {
    emulator::setCodePage(codepage::Page::Cp852);
    // Setting the emulator's page also changes the page the library works with, so both have to go
    // back.
    EXPECT_EQ(codepage::screen(), codepage::Page::Cp852);
    emulator::powerCycle();
    EXPECT_EQ(emulator::codePage(), codepage::Page::Cp437);
    // Byte 0x88 tells the pages apart: it is ê in 437 but ł in 852. Either letter is two bytes in
    // UTF-8.
    PUTTEXT("\x88", 1, 1, 0x07);
    EXPECT_EQ(emulator::rowText(1).substr(0, 2), "ê");
}

TEST_F(Screenshot, AnsiShowsThePaletteAndEndsWithAReset) {
    drawKnownScreen();
    const std::string out = screenshot::ansi(screenshot::capture());
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out.substr(out.size() - 5), "\x1b[0m\n");

    // Parse it back into cells: the character and the colours in force when it came.
    struct Cell {
        std::string text;
        Rgb fg, bg;
        bool underline;
    };
    std::vector<std::vector<Cell>> rows(1);
    // A colour that the screen never uses, standing for the terminal's default. A cell written
    // before its colours were set, or after a reset, would then fail the comparisons.
    Rgb fg{1, 2, 3}, bg{1, 2, 3};
    bool underline = false;
    // The loop has no step of its own; each branch moves i past what it read: an escape sequence,
    // a newline or one whole character.
    for (std::size_t i = 0; i < out.size();) {
        if (out[i] == '\x1b') {
            ASSERT_EQ(out[i + 1], '[');
            const std::size_t end = out.find('m', i);
            ASSERT_NE(end, std::string::npos);
            std::vector<int> p;
            std::istringstream params(out.substr(i + 2, end - i - 2));
            for (std::string n; std::getline(params, n, ';');) p.push_back(std::stoi(n));
            for (std::size_t k = 0; k < p.size(); ++k) {
                if (p[k] == 0)
                    fg = bg = {1, 2, 3}, underline = false;
                else if (p[k] == 4)
                    underline = true;
                else if (p[k] == 24)
                    underline = false;
                else if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                    // A colour takes five parameters: 38;2;r;g;b for the foreground, 48;2;r;g;b
                    // for the background.
                    const Rgb c{static_cast<std::uint8_t>(p[k + 2]),
                                static_cast<std::uint8_t>(p[k + 3]),
                                static_cast<std::uint8_t>(p[k + 4])};
                    (p[k] == 38 ? fg : bg) = c;
                    // Skips the four parameters used here; the loop's own step passes the 38 or
                    // 48.
                    k += 4;
                } else
                    FAIL() << "unexpected parameter " << p[k];
            }
            i = end + 1;
        } else if (out[i] == '\n') {
            rows.emplace_back();
            ++i;
        } else {
            // Continuation bytes have the form 10xxxxxx, so they are added to the lead byte: ☺ is
            // E2 98 BA and becomes one cell of three bytes.
            std::size_t n = 1;
            while (i + n < out.size() && (static_cast<unsigned char>(out[i + n]) & 0xC0) == 0x80)
                ++n;
            rows.back().push_back({out.substr(i, n), fg, bg, underline});
            i += n;
        }
    }
    rows.pop_back(); // after the last newline
    ASSERT_EQ(rows.size(), 25u);
    // Every row must have its full width before cells are looked up by fixed index. The indices
    // count from 0: rows[6][1] is row 7, column 2.
    for (const auto& r : rows) ASSERT_EQ(r.size(), 80u);
    EXPECT_EQ(rows[0][0].text, "H");
    EXPECT_EQ(rgbText(rows[0][0].fg), rgbText(yellow));
    EXPECT_EQ(rgbText(rows[0][0].bg), rgbText(blue));
    EXPECT_EQ(rows[2][0].text, "┌");
    EXPECT_EQ(rgbText(rows[2][0].fg), rgbText(white));
    EXPECT_EQ(rows[6][1].text, "▒");
    EXPECT_EQ(rgbText(rows[6][1].bg), rgbText(red));
    EXPECT_EQ(rows[24][79].text, "☺");
    EXPECT_EQ(rgbText(rows[24][79].fg), rgbText(grey));
    EXPECT_EQ(rgbText(rows[24][79].bg), rgbText(black));
    EXPECT_FALSE(rows[24][79].underline);
}

TEST_F(Screenshot, AnsiUnderlinesOnMonochrome) {
    usePreset("mda");
    PUTTEXT("u", 1, 1, 0x01);
    PUTTEXT("n", 1, 2, 0x07);
    const std::string out = screenshot::ansi(screenshot::capture());
    // Attributes 01 and 07 have the same colours here, so between the two letters the underline
    // must be switched off with 24. The comparison stops right after that number.
    EXPECT_EQ(out.substr(0, 33), "\x1b[4;38;2;0;170;0;48;2;0;0;0mu\x1b[24");
}

TEST_F(Screenshot, HtmlEscapesAndColours) {
    drawKnownScreen();
    const std::string page = screenshot::html(screenshot::capture());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // Nine cells of one attribute share a single span, and all five special characters in them are
    // escaped.
    EXPECT_NE(page.find("<span style=\"color:#ffff55;background-color:#0000aa\">Hi &lt;b&gt;&amp;"
                        "&quot;&#39;</span>"),
              std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("┌──┐"), std::string::npos);
    EXPECT_NE(page.find("monospace"), std::string::npos);
    // One line of the page per row of the screen inside the <pre>.
    const std::size_t start = page.find("<pre>"), end = page.find("</pre>");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Counts only between the two tags, so line breaks in the page's head do not matter.
    EXPECT_EQ(std::count(page.begin() + static_cast<std::ptrdiff_t>(start),
                         page.begin() + static_cast<std::ptrdiff_t>(end), '\n'),
              25);
}

TEST_F(Screenshot, WriteChoosesTheFormatByExtension) {
    drawKnownScreen();
    const screenshot::Snapshot s = screenshot::capture();
    // The last name shows that the extension's case does not matter; below, .TXT falls through to
    // the text format like .txt.
    for (const char* name : {"a.txt", "a.ans", "a.html", "A.TXT"}) {
        const TempFile f(name);
        screenshot::write(s, f.path);
        const std::string ext = f.path.extension().string();
        const std::string expected = ext == ".ans"    ? screenshot::ansi(s)
                                     : ext == ".html" ? screenshot::html(s)
                                                      : screenshot::text(s);
        EXPECT_EQ(f.contents(), expected) << name;
    }
    const TempFile picture("a.png");
    screenshot::write(s, picture.path);
    const ReadPng read = readPng(picture.path);
    const screenshot::Image image = screenshot::render(s);
    ASSERT_EQ(read.width, 720);
    ASSERT_EQ(read.height, 400);
    // PNG loses nothing, so the decoded file must equal the rendered image byte for byte.
    EXPECT_EQ(read.rgb, image.rgb);
    EXPECT_EQ(rgbText(read.pixel(0, 2)), rgbText(yellow));
}

TEST_F(Screenshot, BadRequestsAreErrors) {
    const screenshot::Snapshot s = screenshot::capture();
    // Only the last extension counts: a.png.bak is a .bak file, not a picture.
    for (const char* name : {"a.bmp", "noextension", "a.png.bak"}) {
        const TempFile f(name);
        EXPECT_THROW(screenshot::write(s, f.path), screenshot::Error) << name;
        // A refused format must not leave a file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(f.path)) << name;
    }
    try {
        screenshot::write(s, "/nonexistent-folder/shot.txt");
        ADD_FAILURE() << "no error for an unwritable path";
    } catch (const screenshot::Error& e) {
        // The message has to name the path, so that the user can tell which file failed.
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.txt"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(screenshot::png(s, "/nonexistent-folder"), screenshot::Error);
    // A snapshot with no cells has no picture to encode.
    EXPECT_THROW(screenshot::png(screenshot::Snapshot{}), screenshot::Error);
}
