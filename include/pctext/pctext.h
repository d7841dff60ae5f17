/* pctext/pctext.h: the C interface of pctext (link -lpctext, or pkg-config pctext).
 *
 * One C function per routine of pctext/pctext.hpp, named pctext_ROUTINE, doing exactly what the
 * routine does (see pctext.hpp for the behaviour), plus the cursor of the console services and the
 * control of the emulated PC that a C host needs for headless runs.
 *
 * Arguments:
 * - Integers pass by pointer, as in C++ by reference. An integer a routine writes back is a
 *   non-const pointer. A null integer pointer stops (see Stops below).
 * - A string passes as a pointer to its bytes (code page 437, not NUL-terminated) and a length of
 *   0 to 32767; the pointer may be NULL when the length is 0. A string the routine writes back also
 *   has its length by pointer (updated) and the capacity of its buffer. Before the routine does
 *   anything, the capacity must hold the string as given and the most the routine may write back
 *   (named at each function); otherwise, and for a length above 32767 or a NULL pointer with a
 *   length, the call stops before anything happens.
 * - The widgets (below) take NUL-terminated UTF-8 strings instead (NULL is the empty string),
 *   and give back UTF-8.
 * - A save buffer passes as a pointer and its number of elements, as the span in C++.
 *
 * Stops: a stop's message starts with the function's name and tells what is wrong: a bad argument
 * by its name ("pctext_menu: items is NULL, and itemsLength is 4", "pctext_PUTTEXT: row is
 * NULL"), a stop of the routine by the routine's message ("pctext_locate: Illegal function call";
 * also "Subscript out of range" and "Out of memory"). They stop the program as
 * in C++: the default stop gives the terminal back, writes the message on standard error and exits
 * with status 3; a handler set with pctext_setStopHandler runs instead (it should not return, and
 * may end the program; jumping out of it with longjmp is not supported, as it would skip the
 * library's own frames). Every argument is checked before anything is copied or drawn.
 * To survive a stop, a C host sets the returning stop mode (pctext_setStopMode): a call that stops
 * then returns at once, where it stopped (what it had drawn stays, what it writes back keeps what
 * it had), giving 0 (PCTEXT_STOPPED, -2, for the widgets, which give PCTEXT_ESCAPE, -1, for
 * Escape), and pctext_lastStop() tells the message.
 * No C++ exception leaves a C function: running out of memory is the "Out of memory" stop, and an
 * exception from the host's own C++ code run inside a call (a key-wait hook) stops the call with
 * its message. An exception thrown by the stop handler itself passes through as it came.
 *
 * Headless runs: when the scripted keys of the emulated PC run out while a routine waits for a
 * key, the call stops with "the key script ran out while the program waited for a key" (by
 * default: "pctext_GETKEY: the key script ran out ..." on standard error and exit status 3). The
 * machine's own stops (pctext/display.hpp: no terminal, a bad PCTEXT_DISPLAY, the terminal gone)
 * take the same ways; docs/errors.md lists every stop. A C host runs headless from the
 * environment with no code of its own, as every host does (PCTEXT_DISPLAY=emulated
 * PCTEXT_KEYS=...; pctext/display.hpp).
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
 * that stops returns at once instead, with 0 for a result (PCTEXT_STOPPED for the widgets), and no
 * handler runs. Returns the previous mode; another value changes nothing. */
#define PCTEXT_STOP_EXIT 0
#define PCTEXT_STOP_RETURN 1
int pctext_setStopMode(int mode);
/* The message of the stop that ended the last call ("pctext_menu: items is NULL, and itemsLength
 * is 4", "pctext_locate: Illegal function call", ...), or NULL when the last call did not stop (in the exiting mode a stopped call never returns). Valid until the next
 * call. */
const char* pctext_lastStop(void);

/* ---- Widgets (pctext/ui.hpp) ----------------------------------------------------------------- */
/* Each runs the C++ widget of pctext/ui.hpp (see there for its keys and looks) and returns what was
 * chosen (0 or more), PCTEXT_ESCAPE when Escape cancelled it, or, in the returning stop mode,
 * PCTEXT_STOPPED when the call stopped. Strings are UTF-8 (a character of the screen's code page
 * as its byte, one it lacks shown as itself beside the cell that holds its stand-in, a wide one
 * in two cells: pctext/ui.hpp, "Text"), NUL-terminated and NULL for empty, except where a length
 * is given. Lists of labels or items are lines of one string ("Yes\nNo"); an item's hot key
 * after "&" is a letter of the screen's code page. */
#define PCTEXT_ESCAPE (-1)
#define PCTEXT_STOPPED (-2)

/* A message box: text (wrapped at blanks; line breaks kept) in a centred window sized to it, with a
 * row of buttons, their labels separated by line breaks ("Yes\nNo"; length 0: one "OK"). Left,
 * Right and Tab move between them, a label's first letter presses it, Enter presses the
 * highlighted one (defaultButton at first; out of range: the first), Escape cancels. Returns the
 * button's index from 0, or PCTEXT_ESCAPE. */
int pctext_messageBox(const char* text, size_t textLength, const char* title, size_t titleLength,
                      const char* buttons, size_t buttonsLength, size_t defaultButton);
/* A menu: items separated by line breaks ("&Open\n&Save\n&Quit": the character after an item's
 * first '&' is its hot key, shown highlighted; the '&' itself is not shown), in a centred framed
 * window with a highlight bar. Up, Down, Home, End, PgUp and PgDn move the bar (the list scrolls
 * when it is longer than the screen), Enter picks, a hot key picks at once (one that several items
 * share moves the bar to the next of them), Escape cancels. Returns the item's index from 0, or
 * PCTEXT_ESCAPE, which it returns at once (nothing drawn, no wait) for no items. */
int pctext_menu(const char* title, size_t titleLength, const char* items, size_t itemsLength,
                size_t defaultItem);

/* A question with Yes and No (No highlighted first when defaultNo is non-zero): 0 for Yes, 1 for
 * No, PCTEXT_ESCAPE. */
int pctext_yesNo(const char* text, const char* title, int defaultNo);

/* A text above one field of at most maxLength characters (1-255): value holds the initial text
 * and gets the text as edited when Enter accepts it (0); Escape (PCTEXT_ESCAPE) leaves value as
 * it was. capacity, value's buffer size, must hold the initial text with its NUL and
 * PCTEXT_FIELD_CAPACITY(maxLength) bytes, the most an edited text can take (a character of the
 * PC takes up to three bytes of UTF-8). pctext_passwordBox shows a mark for each character. */
#define PCTEXT_FIELD_CAPACITY(maxLength) (3 * (size_t)(maxLength) + 1)
int pctext_inputBox(const char* text, const char* title, char* value, size_t capacity,
                    int maxLength);
int pctext_passwordBox(const char* text, const char* title, char* value, size_t capacity,
                       int maxLength);

/* One field of a form. value is as in pctext_inputBox (its capacity must hold
 * PCTEXT_FIELD_CAPACITY(maxLength) bytes). allowed: the characters that may be typed (NULL:
 * all, or with a range the digits, and the minus sign where the range has room for one). With
 * minimum < maximum the value must be a whole number in that range (or empty, unless required),
 * else the form refuses it with "LABEL: a number from MINIMUM to MAXIMUM" in its help line;
 * required: refused when empty ("LABEL: please fill this in"). */
typedef struct pctext_FormField {
    const char* label;
    char* value;
    size_t capacity;
    int maxLength;
    int masked;
    const char* allowed;
    int required;
    long minimum, maximum;
} pctext_FormField;
/* Labelled fields in a centred window, one a row (scrolling when there are more than fit): Tab,
 * Enter and Down go to the next field, Shift+Tab and Up to the previous one, F8 empties the field,
 * F10 accepts (0: every value written back, once no field is refused), Escape cancels
 * (PCTEXT_ESCAPE: no value written back). */
int pctext_form(const char* title, pctext_FormField* fields, size_t count);

/* A check list of items (lines, with '&' hot keys as in pctext_menu) and their marks, one int each
 * (non-zero: marked) in marks, which holds count of them: at least as many as the items. Space
 * toggles, Enter accepts (0: marks written back, 1 or 0 each), Escape cancels (PCTEXT_ESCAPE, marks
 * unchanged). For no items it returns PCTEXT_ESCAPE at once. */
int pctext_checkList(const char* title, const char* items, int* marks, size_t count);
/* A radio list: marked (out of range: none) is marked first; Space marks the item under the bar,
 * Enter accepts. Returns the marked item, or PCTEXT_ESCAPE (Escape, or accepted with none
 * marked, or no items). */
int pctext_radioList(const char* title, const char* items, int marked);

/* A text of length bytes in a window to scroll through (Up, Down, PgUp, PgDn, Home, End, Left,
 * Right): Enter ends it (0), Escape (PCTEXT_ESCAPE). */
int pctext_textView(const char* title, const char* text, size_t length);

/* A gauge: a window with a text and a progress bar, open from pctext_gaugeOpen until
 * pctext_gaugeClose, which gives back the screen under it and frees it (as every window, closing
 * one first closes the windows opened after it: a gauge closed so is then only freed by its own
 * close). percent outside 0-100 is taken as 0 or 100. Open returns NULL when it stopped; a NULL
 * gauge stops Set and SetText and is ignored by Close. */
typedef struct pctext_Gauge pctext_Gauge;
pctext_Gauge* pctext_gaugeOpen(const char* title, const char* text, int percent);
void pctext_gaugeSet(pctext_Gauge* gauge, int percent);
void pctext_gaugeSetText(pctext_Gauge* gauge, const char* text);
void pctext_gaugeClose(pctext_Gauge* gauge);

/* Gives the terminal back now (its own screen, modes and cursor), to write on standard output
 * or run a shell command; the next call that shows or reads anything takes it again
 * (display::release in pctext/display.hpp). Nothing happens on the emulated PC. */
void pctext_release(void);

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
