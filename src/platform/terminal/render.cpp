// The diff renderer. Each presentation scans only the rows whose cells differ from the copy of
// the terminal, writes only the cells that look different, and picks the shortest cursor motion.
#include "platform/terminal/render.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/utf8.hpp"

namespace pctext::terminal {

namespace {

constexpr std::string_view clearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view resetAttributes = "\x1b[0m";

// The terminal's rows are no longer known to show what the image holds.
void forgetRows(Image& im) {
    std::fill(im.rowKnown.begin(), im.rowKnown.end(), 0);
    im.viewKnown = false;
}

// A kept character as the image holds it: code | part << 24; 0 for none, and for what a
// terminal must not be sent (a control character, no character at all, an unknown part).
std::uint32_t packKept(platform::Beside k) {
    const char32_t c = k.character;
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (k.part < 1 || k.part > 3 || control || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
        return 0;
    return static_cast<std::uint32_t>(c) | static_cast<std::uint32_t>(k.part) << 24;
}
constexpr unsigned partOf(std::uint32_t packed) {
    return packed >> 24;
}

struct Renderer {
    Renderer(Image& image, const Caps& c, std::string& o)
        : im(image), caps(c), out(o), glyphs(glyphTable(image.pageShown, c.utf8)) {}
    Image& im;
    const Caps& caps;
    std::string& out;
    const GlyphTable& glyphs; // the page's bytes of each code, looked up per cell
    Frame frame;

    // What a cell looks like: a blank shows only its background (and the bright background of
    // the blink bit where that is how blink shows), kept apart above a cell's 16 bits so that
    // character 0x80 (Ç, or the Cyrillic А of 866) in attribute 0x70 is no blank on grey.
    std::uint32_t look(std::uint8_t c, std::uint8_t a) const {
        if (blank(c)) return 0x10000u | (a & (caps.blinkBright ? 0xF0u : 0x70u));
        return static_cast<std::uint32_t>(c << 8 | a);
    }
    int attributeFor(std::uint8_t c, std::uint8_t a) const {
        return terminal::attributeFor(c, a, im.pen, caps);
    }
    void setPen(int to) {
        Escape e;
        sgr(e, im.pen, static_cast<std::uint8_t>(to), caps);
        out.append(e.bytes, e.size);
        im.pen = to;
    }

    // ---- Cursor motion -----------------------------------------------------------------------
    // A cursor motion is a few bytes: built in place, with no heap and no string copies.
    using Motion = Escape;
    // The shortest way from the cursor to (row, column), written into `m`.
    void motion(Motion& m, int row, int column) const {
        m.size = 0;
        const int r = im.cursorRow, c = im.cursorColumn;
        if (r == row && c == column) return;
        // Absolute: ESC [ row ; column H, shortened where a parameter is 1.
        m.add('\x1b');
        m.add('[');
        if (row != 0 || column != 0) m.number(static_cast<unsigned>(row + 1));
        if (column != 0) {
            m.add(';');
            m.number(static_cast<unsigned>(column + 1));
        }
        m.add('H');
        Motion t;
        auto consider = [&] {
            if (t.size < m.size) m = t;
        };
        if (r == row) {
            if (c >= 0 && caps.relative) {
                t.size = 0;
                if (column > c) {
                    t.csi(column - c, 'C');
                } else if (c - column <= 3) {
                    for (int i = column; i < c; ++i) t.add('\b');
                } else {
                    t.csi(c - column, 'D');
                }
                consider();
            }
            if (caps.hpa) {
                t.size = 0;
                t.csi(column + 1, 'G');
                consider();
            }
            t.size = 0;
            t.add('\r');
            if (column > 0) {
                if (!caps.relative) return;
                t.csi(column, 'C');
            }
            consider();
        } else if (r >= 0 && row == r + 1) {
            if (c >= 0 && c == column) {
                t.size = 0;
                t.add('\n');
                consider();
            }
            t.size = 0;
            t.add('\r');
            t.add('\n');
            if (column > 0 && caps.relative) t.csi(column, 'C');
            if (column == 0 || caps.relative) consider();
        }
    }
    std::size_t motionLength(int row, int column) const {
        Motion m;
        motion(m, row, column);
        return m.size;
    }
    void moveTo(int row, int column) {
        Motion m;
        motion(m, row, column);
        if (m.size == 0) return;
        out += m.view();
        frame.moved = true;
        im.cursorRow = row;
        im.cursorColumn = column;
    }
    // The cursor after writing `n` cells from `column` on the cursor's row.
    void advance(int n) {
        const int next = im.cursorColumn + n;
        if (next < im.terminalColumns) {
            im.cursorColumn = next;
        } else if (caps.autowrapOff) {
            im.cursorColumn = im.terminalColumns - 1;
        } else {
            im.cursorColumn = -1; // wrap pending: only an absolute move is safe
        }
    }

    // ---- Cells -------------------------------------------------------------------------------
    void putCell(std::uint8_t c, std::uint8_t a) {
        setPen(attributeFor(c, a));
        out += glyphs.bytes[c];
        advance(1);
        ++frame.cells;
    }
    // Bytes that reprinting cells [from, to) of `row` would cost, or more than `limit`.
    std::size_t reprintLength(const std::uint8_t* row, int from, int to, std::size_t limit) const {
        std::size_t n = 0;
        int pen = im.pen;
        for (int i = from; i < to && n <= limit; ++i) {
            const std::uint8_t c = row[2 * i], a = row[2 * i + 1];
            const int want = terminal::attributeFor(c, a, pen, caps);
            if (want != pen) {
                Escape e;
                sgr(e, pen, static_cast<std::uint8_t>(want), caps);
                n += e.size;
                pen = want;
            }
            n += glyphs.bytes[c].size();
        }
        return n;
    }

    // PC cell (r, i) on the terminal.
    int rowOnTerminal(int r) const { return r - im.viewRow + im.placeRow; }
    int columnOnTerminal(int i) const { return i - im.viewColumn + im.placeColumn; }

    // Row r of the PC screen, the columns of the view that lie in [stored, storedLast]: the
    // others are as the terminal shows them.
    void renderRow(int r, const std::uint8_t* v, int stored, int storedLast) {
        std::uint8_t* s = im.cells.data() + static_cast<std::size_t>(r * im.columns * 2);
        const bool known = im.rowKnown[static_cast<std::size_t>(r)] != 0;
        const int from = std::max(im.viewColumn, stored);
        const int columns = std::min(
            {im.columns, im.viewColumn + std::min(im.columns, im.terminalColumns), storedLast + 1});
        const int tr = rowOnTerminal(r);
        const auto span = static_cast<std::size_t>(storedLast - stored + 1) * 2;
        if (known && std::memcmp(s + 2 * stored, v + 2 * stored, span) == 0) return;
        auto changed = [&](int i) {
            if (!known) return true;
            if (v[2 * i] == s[2 * i] && v[2 * i + 1] == s[2 * i + 1]) return false;
            return look(v[2 * i], v[2 * i + 1]) != look(s[2 * i], s[2 * i + 1]);
        };
        int first = from;
        while (first < columns && !changed(first)) ++first;
        if (first >= columns) {
            std::memcpy(s + 2 * stored, v + 2 * stored, span);
            return;
        }
        int last = columns - 1;
        while (!changed(last)) --last;

        int i = first;
        while (i <= last) {
            if (!changed(i)) {
                int next = i + 1;
                while (!changed(next)) ++next;
                // Reprint a short gap of unchanged cells when that is cheaper than moving over it.
                if (im.cursorRow == tr && im.cursorColumn == columnOnTerminal(i) && next - i <= 8) {
                    const std::size_t move = motionLength(tr, columnOnTerminal(next));
                    if (reprintLength(v, i, next, move) <= move) {
                        for (; i < next; ++i) putCell(v[2 * i], v[2 * i + 1]);
                        continue;
                    }
                }
                i = next;
                continue;
            }
            const std::uint8_t c = v[2 * i], a = v[2 * i + 1];
            const std::uint32_t l = look(c, a);
            const std::uint8_t g = blank(c) ? 32 : c;
            int end = i + 1;
            while (end <= last && look(v[2 * end], v[2 * end + 1]) == l &&
                   (blank(v[2 * end]) ? 32 : v[2 * end]) == g)
                ++end;
            const int n = end - i;
            moveTo(tr, columnOnTerminal(i));
            if (n >= 2 && blank(c) && caps.ech && caps.colour != ColourMode::Mono) {
                // Erase: the cursor stays, so count the move that follows when the row goes on.
                Escape ech;
                ech.csi(n, 'X');
                const std::size_t erase =
                    ech.size + (end <= last ? motionLength(tr, columnOnTerminal(end)) : 0);
                if (erase < static_cast<std::size_t>(n)) {
                    setPen(attributeFor(c, a));
                    out.append(ech.bytes, ech.size);
                    frame.cells += static_cast<std::size_t>(n);
                    i = end;
                    continue;
                }
            }
            const std::string_view bytes = glyphs.bytes[c];
            Escape rep; // REP always carries its count
            rep.add("\x1b[");
            rep.number(static_cast<unsigned>(n - 1));
            rep.add('b');
            if (n >= 2 && caps.rep &&
                bytes.size() + rep.size < bytes.size() * static_cast<std::size_t>(n)) {
                setPen(attributeFor(c, a));
                out += bytes;
                out.append(rep.bytes, rep.size);
                advance(n);
                frame.cells += static_cast<std::size_t>(n);
                i = end;
                continue;
            }
            for (; i < end; ++i) putCell(v[2 * i], v[2 * i + 1]);
        }
        std::memcpy(s + 2 * stored, v + 2 * stored, span);
    }

    // Row r where characters are kept beside cells, now or on the terminal from before: as
    // renderRow, with what is kept compared too, and the halves of a wide character written
    // together. Writing over half of a wide glyph takes the other half off the terminal too, so
    // a changed half makes its partner (as the terminal shows it, and as it is now) changed.
    // Out of line, so that a screen with none costs the row loop no more than one test.
    [[gnu::noinline]] void renderKeptRow(int r, const std::uint8_t* v, std::size_t offset,
                                         KeptAt keptAt, int stored, int storedLast) {
        const int n = im.columns;
        std::uint32_t k[256];
        if (n > 256) { // no such screen: the BIOS counts columns in a byte
            renderRow(r, v, stored, storedLast);
            return;
        }
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const std::size_t at = offset + 2 * static_cast<std::size_t>(i);
            k[i] = keptAt != nullptr ? packKept(keptAt(static_cast<std::uint16_t>(at))) : 0;
        }
        // A half without its partner shows its cell.
        for (int i = 0; i < n; ++i) {
            const unsigned part = partOf(k[i]);
            const std::uint32_t c = k[i] & 0xFFFFFFu;
            if (part == 2 && (i + 1 >= n || k[i + 1] != (c | 3u << 24))) k[i] = 0;
            if (part == 3 && (i == 0 || k[i - 1] != (c | 2u << 24))) k[i] = 0;
            any = any || k[i] != 0;
        }
        const auto rr = static_cast<std::size_t>(r);
        if (!any && im.rowKept[rr] == 0) {
            renderRow(r, v, stored, storedLast);
            return;
        }
        std::uint8_t* s = im.cells.data() + rr * static_cast<std::size_t>(n) * 2;
        std::uint32_t* was = im.kept.data() + rr * static_cast<std::size_t>(n);
        const bool known = im.rowKnown[rr] != 0;
        const int from = im.viewColumn;
        const int end = std::min(n, im.viewColumn + std::min(n, im.terminalColumns));
        const int tr = rowOnTerminal(r);
        auto differs = [&](int i) {
            if (!known || k[i] != was[i]) return true;
            if (k[i] != 0) return v[2 * i + 1] != s[2 * i + 1]; // the character shows, not the byte
            if (v[2 * i] == s[2 * i] && v[2 * i + 1] == s[2 * i + 1]) return false;
            return look(v[2 * i], v[2 * i + 1]) != look(s[2 * i], s[2 * i + 1]);
        };
        bool changed[256] = {};
        for (int i = std::max(from, stored); i <= std::min(end - 1, storedLast); ++i)
            changed[i] = differs(i);
        for (bool grew = true; grew;) {
            grew = false;
            for (int i = from; i < end; ++i) {
                if (!changed[i]) continue;
                const unsigned before = partOf(was[i]), now = partOf(k[i]);
                if ((before == 2 || now == 2) && i + 1 < end && !changed[i + 1])
                    grew = changed[i + 1] = true;
                if ((before == 3 || now == 3) && i > from && !changed[i - 1])
                    grew = changed[i - 1] = true;
            }
        }
        for (int i = from; i < end;) {
            if (!changed[i]) {
                ++i;
                continue;
            }
            moveTo(tr, columnOnTerminal(i));
            const unsigned part = partOf(k[i]);
            // A wide character whose right half is outside the view shows its cells, as does a
            // right half whose left half is (the closure above brought every other one here
            // with its left half).
            if (part == 1 || (part == 2 && i + 1 < end)) {
                const int width = part == 2 ? 2 : 1;
                setPen(v[2 * i + 1]);
                const platform::Utf8 u =
                    platform::encodeUtf8(static_cast<char32_t>(k[i] & 0xFFFFFFu));
                out.append(u.bytes, u.size);
                // Terminals leave the cursor in either half of a wide glyph in the last
                // column (autowrap off): take it as unknown there.
                if (width == 2 && im.cursorColumn + 2 >= im.terminalColumns)
                    im.cursorColumn = -1;
                else
                    advance(width);
                frame.cells += static_cast<std::size_t>(width);
                i += width;
                continue;
            }
            putCell(v[2 * i], v[2 * i + 1]);
            ++i;
        }
        // Cells outside what was stored are as the image holds them already.
        std::memcpy(s, v, static_cast<std::size_t>(n) * 2);
        std::memcpy(was, k, static_cast<std::size_t>(n) * sizeof k[0]);
        im.keptRows += (any ? 1 : 0) - im.rowKept[rr];
        im.rowKept[rr] = any ? 1 : 0;
    }

    void notice() {
        if (im.noticeShown) return;
        out += resetAttributes;
        out += clearScreen;
        const std::string text =
            "pctext needs a terminal of at least " + std::to_string(minimumColumns) + " x " +
            std::to_string(minimumRows) + " (" + std::to_string(im.columns) + " x " +
            std::to_string(im.rows) + " shows all of the screen); " + "this one is " +
            std::to_string(im.terminalColumns) + " x " + std::to_string(im.terminalRows) + ".";
        const std::vector<std::string> lines = wrap(text, std::max(im.terminalColumns, 1));
        for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < im.terminalRows; ++i) {
            if (i > 0) out += "\r\n";
            out += lines[i];
        }
        im.pen = -2;
        im.cursorRow = im.cursorColumn = -1;
        im.noticeShown = true;
        forgetRows(im);
        im.clearFirst = true;
    }
};

} // namespace

int fitView(int origin, int size, int total, int first, int last, int cursor) {
    int o = origin;
    if (first <= last) {
        if (last - first + 1 <= size) {
            if (first < o) o = first;
            if (last > o + size - 1) o = last - size + 1;
        } else {
            o = std::clamp(o, first, last - size + 1); // stay within what was drawn
        }
    }
    if (cursor >= 0) o = std::clamp(o, cursor - size + 1, cursor);
    return std::clamp(o, 0, std::max(total - size, 0));
}

std::vector<std::string> wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        while (!word.empty()) {
            const std::size_t room = line.empty() ? w : w - std::min(w, line.size() + 1);
            if (word.size() <= room) {
                if (!line.empty()) line += ' ';
                line += word;
                word.clear();
            } else if (line.empty()) {
                line = word.substr(0, w); // a word longer than a line: cut it
                word.erase(0, w);
                lines.push_back(line);
                line.clear();
            } else {
                lines.push_back(line);
                line.clear();
            }
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void resetImage(Image& im, int rows, int columns, int terminalRows, int terminalColumns) {
    im.rows = rows;
    im.columns = columns;
    im.terminalRows = terminalRows;
    im.terminalColumns = terminalColumns;
    im.cells.assign(static_cast<std::size_t>(rows * columns * 2), 0);
    im.rowKnown.assign(static_cast<std::size_t>(rows), 0);
    im.kept.assign(static_cast<std::size_t>(rows * columns), 0);
    im.rowKept.assign(static_cast<std::size_t>(rows), 0);
    im.keptRows = 0;
    im.viewKnown = false;
    // The view's origin and the copy of video memory stay: a resize must not lose sight of
    // what the last presentation showed (a prompt on the bottom rows, say).
    const bool larger = terminalRows >= rows && terminalColumns >= columns;
    im.placeRow = im.centred && larger ? (terminalRows - rows) / 2 : 0;
    im.placeColumn = im.centred && larger ? (terminalColumns - columns) / 2 : 0;
    im.cursorRow = im.cursorColumn = -1;
    im.cursorShown = -1;
    im.pen = -1;
    im.clearFirst = true;
    im.noticeShown = false;
}

Frame render(Image& im, const std::uint8_t* video, const platform::Damage& damage,
             const CursorState& cursor, const Caps& caps, std::string& out, std::string& body,
             KeptAt kept) {
    const std::size_t start = out.size();
    if (!caps.utf8) kept = nullptr; // the cells' bytes: their ASCII stand-ins
    const std::size_t stride = static_cast<std::size_t>(im.columns) * 2;
    const std::size_t size = stride * static_cast<std::size_t>(im.rows);
    // A screen larger than the segment wraps within it, as the routines' offsets do.
    if (size > segmentBytes) {
        im.wrapped.resize(size);
        for (std::size_t i = 0; i < size; ++i) im.wrapped[i] = video[i % segmentBytes];
        video = im.wrapped.data();
    }
    // What was stored since the last presentation (everything, the first time), in runs of
    // drawing, oldest first: the view follows each in turn.
    const bool all = damage.all || size > segmentBytes || damage.bottom >= im.rows;
    using Span = platform::Damage::Span;
    Span spans[platform::Damage::runLimit + 2];
    int count = 0;
    if (all) spans[count++] = Span{0, im.rows - 1, 0, im.columns - 1};
    for (int i = 0; i < damage.runCount; ++i)
        spans[count++] = damage.runs[static_cast<std::size_t>(i)];
    if (!damage.run.empty()) spans[count++] = damage.run;
    if (im.page != im.pageShown) {
        // The same bytes show other characters now.
        im.pageShown = im.page;
        forgetRows(im);
    }
    const int viewRows = std::min(im.rows, im.terminalRows);
    const int viewColumns = std::min(im.columns, im.terminalColumns);
    if (count > 0) {
        const Span& s = spans[count - 1];
        im.lastDrawn[0] = std::min(s.top, im.rows - 1);
        im.lastDrawn[1] = std::min(s.bottom, im.rows - 1);
        im.lastDrawn[2] = std::min(s.left, im.columns - 1);
        im.lastDrawn[3] = std::min(s.right, im.columns - 1);
    } else if (viewRows != im.viewRows || viewColumns != im.viewColumns) {
        spans[count++] = Span{im.lastDrawn[0], im.lastDrawn[1], im.lastDrawn[2], im.lastDrawn[3]};
    }

    if (!showsScreen(im)) {
        Renderer r(im, caps, out);
        r.notice();
        return r.frame;
    }
    const int cursorRow = std::clamp(cursor.row, 1, im.rows) - 1;
    const int cursorColumn = std::clamp(cursor.column, 1, im.columns) - 1;
    int viewRow = im.viewRow, viewColumn = im.viewColumn;
    for (int i = 0; i < count; ++i) {
        const Span& s = spans[i];
        viewRow = fitView(viewRow, viewRows, im.rows, s.top, std::min(s.bottom, im.rows - 1), -1);
        viewColumn = fitView(viewColumn, viewColumns, im.columns, s.left,
                             std::min(s.right, im.columns - 1), -1);
    }
    viewRow = fitView(viewRow, viewRows, im.rows, 0, -1, cursor.visible ? cursorRow : -1);
    viewColumn =
        fitView(viewColumn, viewColumns, im.columns, 0, -1, cursor.visible ? cursorColumn : -1);
    if (viewRow != im.viewRow || viewColumn != im.viewColumn || viewRows != im.viewRows ||
        viewColumns != im.viewColumns) {
        // The view moved or changed its size: every cell of it shows something else now.
        im.viewRow = viewRow;
        im.viewColumn = viewColumn;
        im.viewRows = viewRows;
        im.viewColumns = viewColumns;
        forgetRows(im);
    }

    body.clear();
    Renderer r(im, caps, body);
    if (im.clearFirst) {
        body += resetAttributes;
        body += clearScreen;
        im.pen = -2;
        im.cursorRow = im.cursorColumn = 0;
        im.clearFirst = false;
        im.noticeShown = false;
        forgetRows(im);
    }
    // Rows the terminal shows as video memory holds them, and where nothing was stored since, are
    // left alone; the others are compared with the terminal's copy once, in the columns stored.
    // Rows outside the view stay unknown: they are not on the terminal.
    const int viewEnd = im.viewRow + viewRows;
    // Rows with characters kept beside their cells, now or on the terminal from before.
    const bool keptRows = kept != nullptr || im.keptRows != 0;
    const bool onlyStored = im.viewKnown && !all;
    const int firstLook = onlyStored ? std::max(im.viewRow, damage.top) : im.viewRow;
    const int lastLook = onlyStored ? std::min(viewEnd - 1, damage.bottom) : viewEnd - 1;
    for (int row = firstLook; row <= lastLook; ++row) {
        const auto rr = static_cast<std::size_t>(row);
        const std::uint8_t* v = video + rr * stride;
        int from = 0, to = im.columns - 1;
        if (im.rowKnown[rr] && !all) {
            if (row < damage.top || row > damage.bottom || damage.first[rr] > damage.last[rr])
                continue;
            from = damage.first[rr];
            to = std::min<int>(damage.last[rr], im.columns - 1);
        }
        if (keptRows && (kept != nullptr || im.rowKept[rr] != 0))
            r.renderKeptRow(row, v, rr * stride, kept, from, to);
        else
            r.renderRow(row, v, from, to);
        im.rowKnown[rr] = 1;
    }
    im.viewKnown = true;
    // Hide the cursor while it travels across the screen; a single run written where the cursor
    // stood does without (a typed character costs its own bytes and no more).
    if (!cursor.visible) {
        if (im.cursorShown != 0) out += caps.hideCursor;
        im.cursorShown = 0;
        out += body;
    } else {
        const bool hide = r.frame.moved && im.cursorShown != 0;
        if (hide) out += caps.hideCursor;
        out += body;
        Renderer tail(im, caps, out);
        tail.moveTo(tail.rowOnTerminal(cursorRow), tail.columnOnTerminal(cursorColumn));
        if (hide || im.cursorShown != 1) out += caps.showCursor;
        im.cursorShown = 1;
    }
    if (caps.sync && out.size() - start >= BUFSIZ) {
        out.insert(start, "\x1b[?2026h");
        out += "\x1b[?2026l";
    }
    return r.frame;
}

} // namespace pctext::terminal
