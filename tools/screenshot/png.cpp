// The screen drawn with the PC ROM fonts through FreeType, and written as PNG with libpng.
#include "pctext/codepage.hpp"
#include "pctext/screenshot.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

namespace pctext::screenshot {

namespace {

// Draws a snapshot into an RGB image and encodes it as PNG. png calls render, which loads the
// display's ROM font into one mask byte per pixel and, for characters kept beside the cells,
// fetches their Unifont glyphs. Each cell is then painted from one source or the other in the two
// colours of its look. Failures of FreeType, of the font files or of libpng are thrown as Error.
// These two deleters free the FreeType handles when such an error leaves loadFont.
struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Monochrome rendering at one pixel per 100 font units gives these fonts' ROM bitmaps exactly.
Glyphs loadFont(const std::filesystem::path& file, codepage::Page page) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) throw Error("FreeType could not be started");
    const std::unique_ptr<FT_LibraryRec_, LibraryDone> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), 0, &rawFace) != 0)
        throw Error("cannot load the font " + file.string() + " (Debian package fonts-pc)");
    // Declared after the library, so it is destroyed first: FT_Done_FreeType would free the face
    // itself, and FT_Done_Face must not follow it.
    const std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);

    const int unitsPerPixel = 100;
    // For example, 1600 units per em give 16 pixels. A font of fewer than 100 units gives 0, which
    // is refused below.
    const auto ppem = static_cast<FT_UInt>(face->units_per_EM / unitsPerPixel);
    if (ppem == 0 || FT_Set_Pixel_Sizes(face.get(), 0, ppem) != 0)
        throw Error("the font " + file.string() + " has no usable size");
    Glyphs font;
    font.width = face->max_advance_width / unitsPerPixel;
    // The descender is negative below the baseline, so subtracting it adds: 1200 and -400 give 16
    // rows, with the baseline at 12.
    font.height = (face->ascender - face->descender) / unitsPerPixel;
    const int baseline = face->ascender / unitsPerPixel;
    font.masks.assign(static_cast<std::size_t>(256 * font.width * font.height), 0);

    // Code 0 is not looked up; its mask keeps the zeros from assign and draws as a blank. Any
    // other code without a glyph stops the load.
    for (int code = 1; code < 256; ++code) {
        const char32_t character = codepage::toUnicode(page, static_cast<std::uint8_t>(code));
        const FT_UInt glyph = FT_Get_Char_Index(face.get(), character);
        if (glyph == 0)
            throw Error("the font " + file.string() + " has no glyph for code " +
                        std::to_string(code) + " (" + hex(character) + ")");
        if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            throw Error("the font " + file.string() + " cannot render code " +
                        std::to_string(code));
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // bitmap_top counts rows upwards from the baseline, while y counts down from the
            // cell's top: with the baseline at 12 and a top of 9, the bitmap's row 0 falls on y =
            // 3. Pixels outside the cell are dropped, since their index would land in another row
            // or glyph.
            const int y = baseline - face->glyph->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= font.height) continue;
            const unsigned char* bits =
                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = face->glyph->bitmap_left + static_cast<int>(column);
                if (x < 0 || x >= font.width) continue;
                // Eight pixels to a byte, the leftmost in the highest bit: column 10 is byte 1,
                // mask 0x20.
                if ((bits[column / 8] & (0x80 >> (column % 8))) != 0)
                    font.masks[static_cast<std::size_t>((code * font.height + y) * font.width +
                                                        x)] = 1;
            }
        }
    }
    return font;
}

const char* fontFile(Display display) {
    switch (display) {
    case Display::Cga:
        return "Px_IBM_CGA.ttf";
    case Display::Monochrome:
        return "Px_IBM_MDA.ttf";
    case Display::Vga:
    case Display::Grey:
        break;
    }
    // Vga and Grey share this font; the return stands after the switch so that a value outside it
    // gets a font too.
    return "Px_IBM_VGA9.ttf";
}

// The Unifont glyphs of the characters the snapshot shows in place of cells' bytes.
std::map<char32_t, UnifontGlyph> keptGlyphs(const Snapshot& snapshot) {
    std::set<char32_t> wanted;
    for (int row = 1; row <= snapshot.rows && !snapshot.kept.empty(); ++row)
        for (int column = 1; column <= snapshot.columns; ++column)
            if (const Kept k = snapshot.shown(row, column); k.part != 0) wanted.insert(k.character);
    std::map<char32_t, UnifontGlyph> glyphs;
    // Returns before the file is opened, so a snapshot without kept characters needs no Unifont
    // installed.
    if (wanted.empty()) return glyphs;
    const std::filesystem::path file = unifontFile();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the stream's failbit, so an empty file is an error as well as
    // an unreadable one.
    if (!in || !(text << in.rdbuf()))
        throw Error("cannot read the font " + file.string() + " (Debian package unifont)");
    // The callbacks capture nothing and get their state through a void pointer, so both containers
    // travel in this one struct. It lives on the stack and must outlast the readUnifont call.
    struct Context {
        std::set<char32_t>& wanted;
        std::map<char32_t, UnifontGlyph>& glyphs;
    } context{wanted, glyphs};
    readUnifont(
        text.view(),
        [](char32_t c, void* p) { return static_cast<Context*>(p)->wanted.count(c) != 0; },
        &context,
        [](char32_t c, const UnifontGlyph& g, void* p) {
            static_cast<Context*>(p)->glyphs[c] = g;
        });
    return glyphs;
}

} // namespace

std::filesystem::path unifontFile() {
    return PCTEXT_UNIFONT_FILE;
}

bool Glyphs::lit(std::uint8_t code, int x, int y) const {
    // Masks are ordered by code, then row, then pixel. In a 9 by 16 font, code 65 at x 3, y 2 is
    // (65 * 16 + 2) * 9 + 3 = 9381. The index is not checked, so x and y must lie inside the cell.
    return masks[static_cast<std::size_t>((code * height + y) * width + x)] != 0;
}

Glyphs glyphs(Display display, codepage::Page page, const std::filesystem::path& fontDirectory) {
    // Reads the font file again on each call; a caller that needs many pixels should keep the
    // result, as render does.
    return loadFont(fontDirectory / fontFile(display), page);
}

std::filesystem::path defaultFontDirectory() {
    return PCTEXT_FONT_DIR;
}

Rgb Image::pixel(int x, int y) const {
    // Three bytes to a pixel, rows from the top without padding. at() throws past the end of the
    // data, but x must be below width, or the index falls in a later row.
    const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
    return {rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
}

Image render(const Snapshot& snapshot, const std::filesystem::path& fontDirectory) {
    const Glyphs font = glyphs(snapshot.display, snapshot.page, fontDirectory);
    const std::map<char32_t, UnifontGlyph> kept = keptGlyphs(snapshot);
    Image image;
    image.width = snapshot.columns * font.width;
    image.height = snapshot.rows * font.height;
    image.rgb.resize(static_cast<std::size_t>(image.width * image.height * 3));
    const bool underlines = snapshot.display == Display::Monochrome;
    const CursorLines cursor = cursorLines(snapshot.display);
    // A cursor outside the screen is not drawn. Its position counts from 1, as do the arguments of
    // at and shown, while the loops below count from 0 and add 1.
    const bool cursorShown = snapshot.cursorVisible && snapshot.cursorRow >= 1 &&
                             snapshot.cursorRow <= snapshot.rows && snapshot.cursorColumn >= 1 &&
                             snapshot.cursorColumn <= snapshot.columns;

    for (int row = 0; row < snapshot.rows; ++row) {
        for (int column = 0; column < snapshot.columns; ++column) {
            const std::uint16_t cell = snapshot.at(row + 1, column + 1);
            const auto code = static_cast<std::uint8_t>(cell & 0xFF);
            const Look l = look(static_cast<std::uint8_t>(cell >> 8), snapshot.display);
            const bool cursorCell =
                cursorShown && row + 1 == snapshot.cursorRow && column + 1 == snapshot.cursorColumn;
            // A kept character in place of the byte, when Unifont has its glyph; its right half
            // shows the glyph's right half.
            const Kept k = kept.empty() ? Kept{} : snapshot.shown(row + 1, column + 1);
            // A character that Unifont lacks leaves glyph null, and the cell's own byte is drawn
            // from the ROM font instead.
            const auto found = k.part != 0 ? kept.find(k.character) : kept.end();
            const UnifontGlyph* glyph = found != kept.end() ? &found->second : nullptr;
            // Part 3 is the right half of a wide character: with cells 9 pixels wide it asks for x
            // 9 to 17 of the glyph.
            const int shift = k.part == 3 ? font.width : 0;
            for (int y = 0; y < font.height; ++y) {
                // The cursor is painted as solid foreground lines, like the underline, so it takes
                // the colour of the cell it stands on.
                const bool underline = (underlines && l.underline && y == monoUnderlineLine) ||
                                       (cursorCell && y >= cursor.first && y <= cursor.last);
                // First byte of this cell's pixel row. With 80 columns of 9 by 16 cells the image
                // is 720 wide, so row 1, column 2, y 0 starts at (16 * 720 + 18) * 3 = 34614.
                std::uint8_t* out = &image.rgb[static_cast<std::size_t>(
                    (((row * font.height + y) * image.width) + column * font.width) * 3)];
                for (int x = 0; x < font.width; ++x) {
                    const bool ink = glyph != nullptr ? unifontLit(*glyph, k.part != 1, font.width,
                                                                   font.height, x + shift, y)
                                                      : font.lit(code, x, y);
                    const Rgb& c = underline || ink ? l.foreground : l.background;
                    *out++ = c.r;
                    *out++ = c.g;
                    *out++ = c.b;
                }
            }
        }
    }
    return image;
}

std::string png(const Snapshot& snapshot, const std::filesystem::path& fontDirectory) {
    const Image image = render(snapshot, fontDirectory);
    if (image.width == 0 || image.height == 0) throw Error("an empty screen has no picture");
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGB;
    const auto stride = static_cast<png_int_32>(image.width * 3);

    png_alloc_size_t size = 0;
    std::string out;
    // The first call has no buffer and only works out the size; the second one encodes into memory
    // of that size.
    if (png_image_write_to_memory(&description, nullptr, &size, 0, image.rgb.data(), stride,
                                  nullptr) != 0) {
        out.resize(size);
        if (png_image_write_to_memory(&description, out.data(), &size, 0, image.rgb.data(), stride,
                                      nullptr) != 0) {
            // size now holds the bytes really written, so the string is cut to them.
            out.resize(size);
            return out;
        }
    }
    // Reached when either call failed. The message is copied out before the description is freed.
    const std::string message = description.message;
    png_image_free(&description);
    throw Error("PNG encoding failed: " + message);
}

} // namespace pctext::screenshot
