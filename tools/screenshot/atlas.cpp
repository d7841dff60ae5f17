// pctext-glyph-atlas OUT.cpp: the glyphs of the three PC ROM fonts, as the PNG pictures draw
// them, written as C++ tables for the web build (which has no FreeType). Each glyph row is one
// 16-bit word, bit x for pixel x.
#include <cstdio>
#include <fstream>

#include "pctext/screenshot.hpp"

namespace {

using pctext::screenshot::Display;

void table(std::ostream& out, const char* name, Display display) {
    const pctext::screenshot::Glyphs g = pctext::screenshot::glyphs(display);
    out << "const std::uint16_t " << name << "Rows[] = {";
    for (int code = 0; code < 256; ++code) {
        out << (code % 4 == 0 ? "\n   " : "");
        for (int y = 0; y < g.height; ++y) {
            unsigned bits = 0;
            for (int x = 0; x < g.width; ++x)
                if (g.lit(static_cast<std::uint8_t>(code), x, y)) bits |= 1u << x;
            out << ' ' << bits << ',';
        }
    }
    out << "\n};\n} // namespace\nconst AtlasFont " << name << "{" << g.width << ", " << g.height
        << ", " << name << "Rows};\nnamespace {\n";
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
