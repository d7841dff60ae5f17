/* pctext/pctext.h: the C interface of pctext (link -lpctext, or pkg-config pctext).
 *
 * One C function per routine of pctext/pctext.hpp, named pctext_ROUTINE, doing exactly what the
 * routine does (see pctext.hpp for the behaviour), plus the cursor of the console services and the
 * control of the emulated PC that a C host needs for headless runs.
 *
 * Arguments:
 * - Integers pass by pointer, as in C++ by reference. An integer a routine writes back is a
 *   non-const pointer. A null integer pointer stops with "Illegal function call".
 * - A string passes as a pointer to its bytes (code page 437, not NUL-terminated) and a length of
 *   0 to 32767; the pointer may be NULL when the length is 0. A string the routine writes back also
 *   has its length by pointer (updated) and the capacity of its buffer. Before the routine does
 *   anything, the capacity must hold the string as given and the most the routine may write back
 *   (named at each function); otherwise, and for a length above 32767 or a NULL pointer with a
 *   length, the call stops with "Illegal function call" before anything happens.
 * - A save buffer passes as a pointer and its number of elements, as the span in C++.
 *
 * Stops: "Illegal function call", "Subscript out of range" and "Out of memory" stop the program as
 * in C++: the default stop gives the terminal back, writes the message on standard error and exits
 * with status 3; a handler set with pctext_setStopHandler runs instead (it should not return, and
 * may end the program; jumping out of it with longjmp is not supported, as it would skip the
 * library's own frames). Every argument is checked before anything is copied or drawn.
 * To survive a stop, a C host sets the returning stop mode (pctext_setStopMode): a call that stops
 * then returns at once, where it stopped (what it had drawn stays, what it writes back keeps what
 * it had), giving 0 (or -1 where the function says so), and pctext_lastStop() tells the message.
 * No C++ exception leaves a C function: running out of memory is the "Out of memory" stop, and an
 * exception from the host's own C++ code run inside a call (a key-wait hook) stops the call with
 * its message. An exception thrown by the stop handler itself passes through as it came.
 *
 * Headless runs: when the scripted keys of the emulated PC run out while a routine waits for a
 * key, the call stops with "pctext: " and the emulated PC's message (by default that on standard
 * error and exit status 3). The machine's own stops (pctext/display.hpp: no terminal, a bad
 * PCTEXT_DISPLAY, the terminal gone) take the same ways; docs/errors.md lists every stop.
 */
#ifndef PCTEXT_PCTEXT_H
#define PCTEXT_PCTEXT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Windows --------------------------------------------------------------------------------- */

/* WINDOMGR: opens (action > 0), closes (action 0) or only draws (action < 0) a window in slot
 * 1-10, or with windowNumber 0 an automatically numbered one. Writes back frameStyle (10-14
 * become 0-4). */
void pctext_WINDOMGR(const int16_t* windowNumber, const int16_t* action, const int16_t* topRow,
                     const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour, int16_t* frameStyle,
                     const int16_t* shadow);

/* ---- Message prompt -------------------------------------------------------------------------- */

/* MESSAGE: shows text on the bottom row or rows, sounds a tone, waits for Enter and puts the screen
 * back. Writes back the text cut to 75 bytes (*length updated). capacity >= *length. */
void pctext_MESSAGE(char* text, size_t* length, size_t capacity, const int16_t* colour);

/* ---- Field editor ---------------------------------------------------------------------------- */

/* ALPHA: edits one line of text at the cursor (place it with pctext_locate first). key: in, a
 * first key to handle ("" for none); out, the ending key (the byte 13 for Enter and Tab, or the
 * two bytes 0 and the scan code of an exit key). Writes back text and key with their lengths.
 * textCapacity >= the larger of *textLength and maxLength; keyCapacity >= the larger of
 * *keyLength and 2. */
void pctext_ALPHA(const int16_t* maxLength, const int16_t* displayWidth, char* key,
                  size_t* keyLength, size_t keyCapacity, char* text, size_t* textLength,
                  size_t textCapacity, const char* exitKeys, size_t exitKeysLength,
                  const int16_t* colour, const char* allowedChars, size_t allowedCharsLength,
                  const int16_t* exitAtEdges, const int16_t* masked);

/* ---- Colours --------------------------------------------------------------------------------- */

/* ATTRSPLT: writes the foreground number (0-15, plus 16 when blinking) and the background number
 * (0-7) of an attribute. */
void pctext_ATTRSPLT(const int16_t* attribute, int16_t* foreground, int16_t* background);
/* ATTRJOIN: the attribute byte (0-255) of a foreground and a background number. */
int16_t pctext_ATTRJOIN(const int16_t* foreground, const int16_t* background);

/* ---- Screen primitives ----------------------------------------------------------------------- */

/* PUTTEXT: writes the bytes of text into consecutive cells from (row, column) in colour (255 or
 * -1: characters only). */
void pctext_PUTTEXT(const char* text, size_t length, const int16_t* row, const int16_t* column,
                    const int16_t* colour);
/* FILLRECT: clears the rectangle to blanks in colour. */
void pctext_FILLRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour);
/* PAINTRCT: sets the attribute of every cell of the rectangle. */
void pctext_PAINTRCT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* attribute);
/* DRAWBOX: draws a frame (style 1 single, 2 double, 3 and 4 mixed, any other low byte s: the
 * character s) on the border cells of the rectangle. */
void pctext_DRAWBOX(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                    const int16_t* rightColumn, const int16_t* frameStyle, const int16_t* colour);

/* RECTSIZE: the number of cells of the rectangle, the element count SAVERECT needs. */
uint16_t pctext_RECTSIZE(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                         const int16_t* rightColumn);
/* SAVERECT: copies the rectangle's cells row by row into buffer, at most count of them. */
void pctext_SAVERECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, int16_t* buffer, size_t count);
/* RESTRECT: lays the count elements of buffer onto the rectangle's cells row by row (at most as
 * many as the rectangle has). */
void pctext_RESTRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* buffer, size_t count);

/* ---- Keyboard, tone and pause ---------------------------------------------------------------- */

/* GETKEY: empties the keyboard buffer, waits for a key and returns its character code (1-255) or
 * minus its scan code. */
int16_t pctext_GETKEY(void);
/* SPKTONE: sounds the speaker at frequency Hz for ticks clock ticks and returns when it ends. */
void pctext_SPKTONE(const int16_t* frequency, const int16_t* ticks);
/* TICKWAIT: waits for ticks changes of the clock tick counter. */
void pctext_TICKWAIT(const int16_t* ticks);

/* ---- Text helpers ---------------------------------------------------------------------------- */

/* TRIMEND: writes s without its trailing blanks (codes 32 and 0) into result and returns its
 * length. capacity >= length. result may be s itself. */
size_t pctext_TRIMEND(const char* s, size_t length, char* result, size_t capacity);
/* ISBLANK: -1 when s is empty or holds only codes 32 and 0, else 0. */
int16_t pctext_ISBLANK(const char* s, size_t length);
/* FINDANY: the 1-based position of the first byte of s at or after start that occurs in set;
 * 0 when there is none. */
int16_t pctext_FINDANY(const int16_t* start, const char* s, size_t length, const char* set,
                       size_t setLength);

/* ---- Error stop ------------------------------------------------------------------------------ */

typedef void (*pctext_StopHandler)(const char* message);
/* Installs the handler that runs on an error stop (NULL: the default stop); returns the previous
 * one. */
pctext_StopHandler pctext_setStopHandler(pctext_StopHandler handler);

/* Stop modes: PCTEXT_STOP_EXIT (the default) stops as said above; with PCTEXT_STOP_RETURN a call
 * that stops returns at once instead, with 0 for a result (-1 for pctext_messageBox and
 * pctext_menu), and no handler runs. Returns the previous mode; another value changes nothing. */
#define PCTEXT_STOP_EXIT 0
#define PCTEXT_STOP_RETURN 1
int pctext_setStopMode(int mode);
/* The message of the stop that ended the last call ("Illegal function call", ...), or NULL when the
 * last call did not stop (in the exiting mode a stopped call never returns). Valid until the next
 * call. */
const char* pctext_lastStop(void);

/* ---- Widgets (pctext/ui.hpp) ----------------------------------------------------------------- */

/* A message box: text (wrapped at blanks; line breaks kept) in a centred window sized to it, with a
 * row of buttons, their labels separated by line breaks ("Yes\nNo"; length 0: one "OK"). Left,
 * Right and Tab move between them, a label's first letter presses it, Enter presses the
 * highlighted one (defaultButton at first; out of range: the first), Escape cancels. Returns the
 * button's index from 0, or -1 for Escape. */
int pctext_messageBox(const char* text, size_t textLength, const char* title, size_t titleLength,
                      const char* buttons, size_t buttonsLength, size_t defaultButton);
/* A menu: items separated by line breaks ("&Open\n&Save\n&Quit": the character after an item's
 * first '&' is its hot key, shown highlighted; the '&' itself is not shown), in a centred framed
 * window with a highlight bar. Up, Down, Home, End, PgUp and PgDn move the bar (the list scrolls
 * when it is longer than the screen), Enter picks, a hot key picks at once (one that several items
 * share moves the bar to the next of them), Escape cancels. Returns the item's index from 0, or -1
 * for Escape, and -1 at once (nothing drawn, no wait) for no items. */
int pctext_menu(const char* title, size_t titleLength, const char* items, size_t itemsLength,
                size_t defaultItem);

/* ---- Cursor (console services) --------------------------------------------------------------- */

/* Places the cursor: row 1-25, column 1-80, visible 0 hides and 1 shows it; a NULL argument keeps
 * what it stands for. Out of range: "Illegal function call". */
void pctext_locate(const int16_t* row, const int16_t* column, const int16_t* visible);
int16_t pctext_cursorRow(void);
int16_t pctext_cursorColumn(void);

/* ---- The emulated PC (pctext/emulator.hpp) --------------------------------------------------- */
/* Calling any of these before the first screen call selects the emulated PC for the whole run:
 * nothing is shown, keys come from the script and time is virtual. */

/* Program-start state: VGA colour adapter, 80 x 25 blanks in attribute 7, no keys, tick 0. */
void pctext_emulator_powerCycle(void);
/* Describes the adapter of a named preset ("mda", "hercules", "cga", "ega-mono", "ega",
 * "vga-mono", "vga", "mcga-mono", "mcga", "ega-switches", "vga-mono-colour-port") for the
 * detection to come. Returns 0, or -1 for an unknown name (nothing changes). */
int pctext_emulator_setAdapter(const char* preset, size_t length);
/* The number of columns video service 0Fh reports. Returns 0, or -1 for a value outside 1-255
 * (nothing changes). */
int pctext_emulator_setColumns(int columns);
void pctext_emulator_setRows(uint16_t rows);
/* The adapter class that detection found (0 before the first screen call). */
uint16_t pctext_emulator_adapterClass(void);

/* Keys in the key names of pctext/emulator.hpp ("Alice{Tab}5551234{Enter}", {F1}, {Ctrl-A},
 * ...): scriptKeys adds keys that arrive one at a time while the program waits; typeAhead puts
 * keys into the BIOS buffer at once. Returns 0, or -1 for an unknown key name (nothing added). */
int pctext_emulator_scriptKeys(const char* keys, size_t length);
int pctext_emulator_typeAhead(const char* keys, size_t length);
size_t pctext_emulator_scriptedKeysLeft(void);

/* The cell at a 1-based row and column of the visible screen (character low, attribute high). */
uint16_t pctext_emulator_cell(int row, int column);
uint32_t pctext_emulator_ticks(void);
/* The visible screen as UTF-8 text, one line per row (screenText), or with a line of attributes
 * after each (screenDump). Like snprintf: writes at most capacity - 1 bytes and a NUL (nothing
 * when capacity is 0) and returns the full length without the NUL. */
size_t pctext_emulator_screenText(char* out, size_t capacity);
size_t pctext_emulator_screenDump(char* out, size_t capacity);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* PCTEXT_PCTEXT_H */
