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
//
// The first call of any routine that addresses cells (PUTTEXT, FILLRECT, PAINTRCT, DRAWBOX,
// SAVERECT, RESTRECT) detects the display adapter, once per run; the column count is asked of the
// BIOS on every call. On the colour graphics adapter every store (and every word a region save
// reads) waits for the start of a fresh horizontal retrace, with interrupts masked only from the
// retrace start to the store; on every other adapter stores are made at once.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <span>
#include <string>

namespace pctext {

// ---- Windows ------------------------------------------------------------------------------------

// Opens (action > 0), closes (action 0) or only draws (action < 0) a window in slot 1-10, or, with
// windowNumber 0, an automatically numbered window (a stack: an automatic open raises the counter
// and uses it as the slot, an automatic close uses it and then lowers it).
//
// The window is rows topRow..bottomRow, columns leftColumn..rightColumn; with a non-zero `shadow`
// the saved rectangle grows by one row below and two columns to the right. An open saves that
// rectangle into the slot's save buffer (RECTSIZE + 1 elements, the last one spare) and stores it
// in the slot's row of the window table, then draws; a close puts the cells back and frees the
// buffer; a draw-only call saves nothing and touches no state. Drawing: frameStyle 10-14 is first
// lowered by 10 in the caller's variable (the only argument written back, and only when drawing);
// below 0 nothing is drawn; otherwise the shadow (PAINTRCT with attribute 8) when asked for, the
// window cleared in `colour` (FILLRECT), and for a style above 0 the frame (DRAWBOX). A close with
// topRow, leftColumn and the grown bottom row and right column all non-zero restores into that
// rectangle; otherwise into the one stored at the open. The window table is created by the first
// call of any kind. A windowNumber outside 0-10 with action >= 0 is refused silently.
//
// Behaviour chosen where the routine's rules leave it open:
// - A close of a slot that is not open restores nothing; the counter step of an automatic close
//   still happens.
// - A close whose rectangle holds more cells than were saved restores only the saved cells (never
//   the spare element), from the start of that rectangle row by row, and leaves its other cells.
// - An automatic open while ten automatic windows are open is refused but still raises the
//   counter; its paired automatic close lowers it again and restores nothing. Pairs of automatic
//   opens and closes thus stay in step past the limit: eleven opens and eleven closes leave the
//   counter at 0 with slots 10 to 1 restored, and automatic windows work again afterwards.
// - Windows and shadows reaching past the screen are neither clipped nor refused: their cells are
//   addressed and skipped as the region and rectangle routines do, so an open and its close still
//   give back the screen exactly.
// - An open is refused when its save could not give the screen back: unless the saved rectangle
//   (shadow included, counted without 16-bit wrap) spans 1 to 255 rows and 1 to 255 columns and
//   the window itself 0 to 255 of each (the save, fill and shadow count in 8 bits, the frame in
//   16), and when a shadowed window's top row is a multiple of 256 (0, 256, -256, ...: off the
//   screen), where the shadow's first row is addressed apart from the rows saved. A refused open
//   saves, draws and stores nothing and leaves frameStyle as it is; an automatic one still raises
//   the counter, and its paired close restores nothing and lowers it again.
// - A save buffer that cannot be had stops the program with "Out of memory".
void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t& frameStyle, const std::int16_t& shadow);
// The same with a constant frame style: the lowering of 10-14 then reaches no caller's variable.
void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t&& frameStyle, const std::int16_t& shadow);

// ---- Message prompt -----------------------------------------------------------------------------

// Shows `text` on the bottom of the 80 x 25 screen and waits for Enter:
//  - the cursor is hidden and its place remembered;
//  - a text longer than 75 characters is cut to its first 75, in the caller's variable;
//  - up to 60 characters: row 25 shows "*** " at column 1 and the text joined with
//    "  Press ENTER:" from column 5; longer: row 24 shows "*** " and the text from column 5, and
//    row 25 "  Press ENTER:" from column 3;
//  - the rows are borrowed as an automatically numbered window (WINDOMGR 0, cleared to blanks in
//    `colour`, no frame, no shadow), the message and invitation are in `colour`, and the prefix
//    in `colour` with the blink bit inverted (0x4F gives 0xCF, 0xCF gives 0x4F; 0x7F gives the
//    keep-attribute value, so the asterisks keep the cleared colour; 0xFF, keep-attribute, gives
//    0x7F while the rows keep the attributes they had);
//  - SPKTONE(800, 10) sounds, then GETKEY is read until it gives 13: every other key, and any
//    key typed before the prompt, is dropped;
//  - the window is closed (all nine WINDOMGR arguments 0), which puts the rows back, and the
//    cursor returns to its place and is made visible, even if it was hidden before.
// The borrowed window takes the slot after the most recent automatic one, so a host that keeps a
// named window in that slot (slot 1 when no automatic window is open) loses its saved cells.
// Limit: when ten automatically numbered windows are already open the window manager refuses the
// open. The prompt is then written straight onto the screen, waits for Enter and returns as
// usual, but nothing was saved, so its rows keep showing the prompt afterwards. Its close still
// keeps the window manager's automatic open/close pairs in step, so later prompts work normally
// once windows have been closed again.
void MESSAGE(std::string& text, const std::int16_t& colour);
// The same with a constant text: the cut is not written back.
void MESSAGE(std::string&& text, const std::int16_t& colour);

// ---- Field editor -------------------------------------------------------------------------------

// Edits one line of text in place at the cursor, which the caller puts on the field's first cell.
//
// Entry: `text` loses its trailing blanks and NULs (in the caller's variable); the cursor's place
// is the field origin; the editing starts on the first character; a non-empty text is drawn at
// once, an empty one leaves the screen alone until a key redraws. A non-empty `key` is handled as
// the first key (a printable one goes in front of the text; Enter does nothing; Tab becomes 13);
// it does not end the editing, except as said below.
//
// Keys are read with the console's non-blocking read (keys typed ahead count, in order), waiting
// for the next one through the console's key wait; `key` holds the last one read.
//  - printable (32-126): inserted at the cursor when allowed and the text is shorter than
//    `maxLength`; when full, a refusal tone and a redraw. A character is allowed when
//    `allowedChars` is empty or blank (codes 32 and 0 only) or holds it exactly (no case folding);
//    one that is not allowed only sounds the refusal tone. There is no overwrite mode.
//  - Backspace deletes before the cursor; at the first position it sounds the console tone
//    (40 Hz, 5 ticks) instead of the refusal tone. Escape empties the text and goes on.
//  - Home, End, Left, Right and Delete move and delete as usual; Left at the first position,
//    Right and Delete after the last character sound the refusal tone; other extended keys
//    (Up, Insert, function keys, ...) do nothing. Every one of these redraws the field.
//  - Enter ends the editing; Tab ends it too and is returned as Enter (13). Other control codes
//    and 127-255 only sound the refusal tone.
//  - An extended key whose scan code is a character of `exitKeys` (e.g. "\x48\x50" for Up and
//    Down) ends the editing, with `key` its two-character form, and changes nothing else. With
//    `exitAtEdges` non-zero, Home and Left are exit keys only at the first position, Right and
//    End only after the last character (an empty text is at both edges); with `exitAtEdges` 0
//    these four never end the editing.
// The refusal tone is SPKTONE(40, 5). It is meant for keys a user types: a key that came in a
// bracketed paste (console::lastKeyPaste) and is refused is dropped without a tone, except that
// the first refusal of each paste sounds once, so a long paste into a short field takes one tone,
// not one for every character that does not fit. Typed keys, and so every headless run, keep every
// tone. While a tone plays the keyboard buffer keeps 15 typed keys, as the PC's does, and loses
// the ones typed beyond them, so that keys typed ahead of a full field never pile up behind the
// tones (a paste is never cut). Each redraw writes the whole field with one PUTTEXT in `colour`;
// keys that do not redraw (refused characters, Enter, Tab, other control codes, exit keys) write
// nothing.
//
// Layout: when maxLength <= displayWidth the field is maxLength cells wide and never scrolls;
// otherwise it is displayWidth cells wide and scrolls sideways, keeping the cursor inside. With
// `masked` non-zero every character shows as code 254. When the text is full and the cursor after
// it, the cursor stands in the column right of the field, which is never written; past screen
// column 80 the cursor is hidden there instead, and shown again when it comes back.
//
// On return `text` holds the edited text (blanks typed at its end stay), `key` the ending key,
// the field shows the text as last drawn and the cursor stays where the editing last put it.
//
// Choices made:
//  - A first `key` that is an exit key ends the editing right after the entry steps (the text
//    trimmed and, when not empty, drawn): `key` is returned as it came, and the cursor is neither
//    placed nor shown, so it stays where the caller put it.
//  - A displayWidth below 1 stops with "Illegal function call" before anything changes.
//  - The caller keeps maxLength at least 1, the shown field within the row, and
//    the trimmed text no longer than maxLength. A longer text is neither cut nor refused: it comes
//    back unchanged unless edited, nothing can be inserted until deletions bring it below
//    maxLength, and only its first maxLength (maxLength + 1 when scrolling) characters can ever
//    be shown. Right at a text position past maxLength does nothing and sounds the refusal tone,
//    as at the end of the text, so the cursor always matches the position in the text.
//  - Positions are counted without 16-bit overflow: a text of 32767 characters (maxLength
//    32767) has its cursor at position 32768 after its last character, and edits there as any
//    full text does; the field is built from its shown cells alone, so no padded copy of the
//    text has to fit a string.
void ALPHA(const std::int16_t& maxLength, const std::int16_t& displayWidth, std::string& key,
           std::string& text, const std::string& exitKeys, const std::int16_t& colour,
           const std::string& allowedChars, const std::int16_t& exitAtEdges,
           const std::int16_t& masked);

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

// Clears rows topRow..bottomRow, columns leftColumn..rightColumn to blanks in `colour`; with the
// keep-attribute value only the characters become blanks. Row and column counts are taken modulo
// 256, so a rectangle of 1 to 255 rows and columns is served.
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
// draws every border cell as character s. The frame is drawn in `colour`, or with the
// keep-attribute value as characters only; the cells inside are not touched. Draws nothing when the
// inner width or height (rightColumn - leftColumn - 1, bottomRow - topRow - 1) is below 1. Each
// row below the top edge lies one row stride further on from the top-left corner, so the frame
// always lands on the border cells of a FILLRECT of the same rectangle, also where its rows pass
// row 256 or lie above row 1.
void DRAWBOX(const std::int16_t& topRow, const std::int16_t& leftColumn,
             const std::int16_t& bottomRow, const std::int16_t& rightColumn,
             const std::int16_t& frameStyle, const std::int16_t& colour);

// ---- Region save and restore --------------------------------------------------------------------

// Number of cells of the rectangle: ((bottomRow - topRow + 1) mod 256) x
// ((rightColumn - leftColumn + 1) mod 256).
std::uint16_t RECTSIZE(const std::int16_t& topRow, const std::int16_t& leftColumn,
                       const std::int16_t& bottomRow, const std::int16_t& rightColumn);
// Copies the rectangle's cells row by row into `buffer`, one element per cell (character in the low
// byte, attribute in the high byte); a cell off the visible screen is saved as 0. Only as many
// cells as `buffer` holds are moved; the rest of the rectangle is not read, and elements past
// RECTSIZE are not written.
void SAVERECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<std::int16_t> buffer);
// Lays the elements of `buffer` onto the rectangle's cells row by row, from the first element,
// whatever rectangle they were saved from. Only as many cells as `buffer` holds are written; the
// rest of the rectangle is left as it is.
void RESTRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<const std::int16_t> buffer);

// ---- Keyboard, tone and pause
// --------------------------------------------------------------------

// Empties the keyboard buffer (keys typed ahead are dropped), waits for the next key and returns
// its character code (1-255), or minus its scan code for a key without one (F1 -59, F10 -68, Up
// -72, ...); a key word of 0 gives 0. The grey keys of an enhanced keyboard give their keypad
// twins' codes. The wait is the console's one key wait: on the emulated PC the next scripted key
// arrives there (emulator::KeyScriptExhausted when none is left); it takes no clock ticks.
std::int16_t GETKEY();
// Sounds the PC speaker at `frequency` Hz for `ticks` clock ticks and returns when the tone has
// ended. Every call first writes the mode byte 0xB6 to port 0x43; the frequency is read as
// unsigned (-1 is 65535), and below 37 nothing sounds and nothing waits. Otherwise the divisor
// 1190000 / frequency goes to port 0x42 (low byte, then high byte), bits 0 and 1 of port 0x61 are
// set (the other bits kept), TICKWAIT(ticks) runs, and bits 0 and 1 are cleared again, even when
// they were set before the call. Does not wait for the console tone, nor it for this one.
void SPKTONE(const std::int16_t& frequency, const std::int16_t& ticks);
// Waits for `ticks` changes of the low byte of the clock tick counter (none for 0 or less): on a
// running clock between ticks - 1 and ticks ticks, on the emulated PC's virtual clock exactly
// `ticks`.
void TICKWAIT(const std::int16_t& ticks);

// ---- Text helpers -------------------------------------------------------------------------------

// `s` without its trailing blanks (codes 32 and 0); leading and inner blanks stay.
std::string TRIMEND(const std::string& s);
// -1 when `s` is empty or holds only codes 32 and 0, else 0.
std::int16_t ISBLANK(const std::string& s);
// The 1-based position of the first character of `s`, at or after `start`, that occurs in `set`
// (compared by code, no case folding); 0 when there is none, when `start` is below 1 or past the
// end, or when `s` or `set` is empty.
std::int16_t FINDANY(const std::int16_t& start, const std::string& s, const std::string& set);

// ---- Error stop ---------------------------------------------------------------------------------

// The console services stop the program on a bad argument with one of these messages:
// "Illegal function call", "Subscript out of range", "Out of memory". Storage that cannot be had
// is always "Out of memory", never an exception of its own, and an element outside an array's
// bounds is "Subscript out of range". The default stop gives the terminal back, writes the message
// and a newline on standard error and exits with status 3. A handler installed here runs instead;
// it should not return (it may throw: the exception passes through the routine). If it returns,
// the default stop follows. Returns the previous handler (nullptr: the default). The handler runs
// for the machine's own stops too, each with its default (docs/errors.md; pctext/stop.hpp).
using StopHandler = void (*)(const char* message);
StopHandler setStopHandler(StopHandler handler);

} // namespace pctext
