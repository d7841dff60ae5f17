// The screen as a self-contained HTML page.
#include "pctext/screenshot.hpp"

#include <cstdio>

namespace pctext::screenshot {

namespace {

// Builds the page as one string: html walks the cells row by row, takes the look from a cell's
// high byte and the text from textAt. A span is opened only where the look changes, so
// neighbouring cells that look alike share one. The colours are written inline, so the page loads
// nothing else.
std::string css(Rgb c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

void escaped(std::string& out, const std::string& text) {
    // Only a text of one byte can be a character that HTML reserves; a longer one, such as a UTF-8
    // letter, becomes '\0' here and goes out unchanged by the default case.
    switch (text.size() == 1 ? text[0] : '\0') {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    case '\'':
        out += "&#39;";
        break;
    default:
        out += text;
    }
}

void open(std::string& out, const Look& l) {
    out += "<span style=\"color:" + css(l.foreground) + ";background-color:" + css(l.background);
    if (l.underline) out += ";text-decoration:underline";
    out += "\">";
}

} // namespace

std::string html(const Snapshot& snapshot) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>pctext screen</title>\n<style>\n"
                      "body { background-color: #000000; margin: 1em; }\n"
                      "pre { font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", Consolas, "
                      "monospace; font-size: 16px; line-height: 1; margin: 0; }\n"
                      "</style>\n</head>\n<body>\n<pre>";
    for (int row = 1; row <= snapshot.rows; ++row) {
        // Empty at the start of a row, so the first cell opens a span and no span crosses a
        // newline.
        std::optional<Look> current;
        for (int column = 1; column <= snapshot.columns; ++column) {
            const std::uint16_t cell = snapshot.at(row, column);
            const Look l = look(static_cast<std::uint8_t>(cell >> 8), snapshot.display);
            if (l != current) {
                if (current) out += "</span>";
                open(out, l);
                current = l;
            }
            escaped(out, snapshot.textAt(row, column));
        }
        // Closes the row's last span; a row without columns has opened none.
        if (current) out += "</span>";
        out += '\n';
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

} // namespace pctext::screenshot
