// pctext/pctext.hpp: the routines a host program calls.
//
// Every argument passes by reference. An argument a routine writes back is a non-const
// reference; every other one is a const reference, so a literal may be passed. Integers are
// 16-bit; strings hold code page 437 bytes. Rows and columns count from 1 at the top left.
//
// Colour attribute: one byte, foreground in bits 0-3, background in bits 4-6, blink in bit 7. Only
// the low byte of a colour argument counts. The keep-attribute value 255 (or -1) makes PUTTEXT,
// FILLRECT and DRAWBOX write characters only.
//
// Arguments off the screen: the primitives compute counts and offsets exactly as on the PC
// (8-bit row and column counts, a one-byte row stride, 16-bit offsets that wrap within the video
// segment) and then skip, with no store and no retrace wait, every cell that lies outside the
// visible screen (the rows x columns cells from offset 0 of the segment). A region save stores 0
// for such a cell. Nothing ever touches memory outside the video segment.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pctext {

// ---- Colours ------------------------------------------------------------------------------------

// Splits an attribute into a foreground number (0-15, plus 16 when blinking) and a background
// number (0-7), written into `foreground` and `background`. Bits above bit 7 are ignored.
void ATTRSPLT(const std::int16_t& attribute, std::int16_t& foreground, std::int16_t& background);
// Joins a foreground number (bits 0-3 the colour, bit 4 blink) and a background number (bits 0-2)
// into an attribute byte, 0-255.
std::int16_t ATTRJOIN(const std::int16_t& foreground, const std::int16_t& background);

// ---- String output ----------------------------------------------------------------------------

// Writes the bytes of `text` into consecutive cells from (row, column) in the attribute `colour`,
// without interpreting control codes and without moving the cursor. A text running past the end
// of a row goes on at column 1 of the next row; its cells past the visible screen are skipped.
void PUTTEXT(const std::string& text, const std::int16_t& row, const std::int16_t& column,
             const std::int16_t& colour);

// ---- Rectangles ---------------------------------------------------------------------------------

// Clears rows topRow..bottomRow, columns leftColumn..rightColumn to blanks in `colour`.
void FILLRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour);
// Sets the attribute of every cell of the rectangle to the low byte of `attribute` (255 included);
// characters stay.
void PAINTRCT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& attribute);
// Draws a frame on the border cells of the rectangle: style 1 single, 2 double, 3 double
// horizontal and single vertical, 4 single horizontal and double vertical; any other low byte s
// draws every border cell as character s. Draws nothing when the inner width or height
// (rightColumn - leftColumn - 1, bottomRow - topRow - 1) is below 1.
void DRAWBOX(const std::int16_t& topRow, const std::int16_t& leftColumn,
             const std::int16_t& bottomRow, const std::int16_t& rightColumn,
             const std::int16_t& frameStyle, const std::int16_t& colour);

// ---- Region save and restore --------------------------------------------------------------------

// Number of cells of the rectangle: ((bottomRow - topRow + 1) mod 256) x
// ((rightColumn - leftColumn + 1) mod 256).
std::uint16_t RECTSIZE(const std::int16_t& topRow, const std::int16_t& leftColumn,
                       const std::int16_t& bottomRow, const std::int16_t& rightColumn);
// Copies the rectangle's cells row by row into `buffer`, one element per cell. Only as many cells
// as `buffer` holds are moved; the rest of the rectangle is not read.
void SAVERECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<std::int16_t> buffer);
// Lays the elements of `buffer` onto the rectangle's cells row by row. Only as many cells as
// `buffer` holds are written; the rest of the rectangle is left as it is.
void RESTRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<const std::int16_t> buffer);

} // namespace pctext
