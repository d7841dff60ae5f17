// pctext-glyph-atlas OUT.cpp: the glyphs of the three PC ROM fonts, as the PNG pictures draw
// them, written as C++ tables for the web build (which has no FreeType): all 256 codes of code
// page 437, and codes 128 to 255 of each other page. Each glyph row is one 16-bit word, bit x for
// pixel x.
#include <cstdio>
#include <fstream>
#include <string>

#include "pctext/screenshot.hpp"

namespace {

using pctext::screenshot::Display;

using pctext::codepage::Page;

void rows(std::ostream& out, const std::string& name, Display display, Page page, int first) {
    const pctext::screenshot::Glyphs g = pctext::screenshot::glyphs(display, page);
    out << "const std::uint16_t " << name << "[] = {";
    for (int code = first; code < 256; ++code) {
        out << ((code - first) % 4 == 0 ? "\n   " : "");
        for (int y = 0; y < g.height; ++y) {
            unsigned bits = 0;
            for (int x = 0; x < g.width; ++x)
                if (g.lit(static_cast<std::uint8_t>(code), x, y)) bits |= 1u << x;
            out << ' ' << bits << ',';
        }
    }
    out << "\n};\n";
}

void table(std::ostream& out, const std::string& name, Display display) {
    rows(out, name + "Rows", display, Page::Cp437, 0);
    std::string upper;
    for (Page page : pctext::codepage::pages) {
        if (page == Page::Cp437) continue;
        const std::string pageRows = name + std::to_string(static_cast<int>(page));
        rows(out, pageRows, display, page, 128);
        upper += (upper.empty() ? "" : ", ") + pageRows;
    }
    const pctext::screenshot::Glyphs g = pctext::screenshot::glyphs(display);
    out << "} // namespace\nconst AtlasFont " << name << "{" << g.width << ", " << g.height << ", "
        << name << "Rows, {" << upper << "}};\nnamespace {\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pctext-glyph-atlas OUT.cpp\n", stderr);
        return 2;
    }
    try {
        std::ofstream out(argv[1]);
        out << "// Made by pctext-glyph-atlas from the PC ROM fonts: do not edit.\n"
               "#include \"platform/web/web.hpp\"\n\nnamespace pctext::web {\nnamespace {\n";
        table(out, "atlasVga", Display::Vga);
        table(out, "atlasMda", Display::Monochrome);
        table(out, "atlasCga", Display::Cga);
        out << "} // namespace\n} // namespace pctext::web\n";
        if (!out.flush()) {
            std::fprintf(stderr, "pctext-glyph-atlas: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const pctext::screenshot::Error& e) {
        std::fprintf(stderr, "pctext-glyph-atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
