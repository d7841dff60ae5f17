// The example host's scenarios, run in a real terminal by terminal_host and on the emulated PC
// by the tests, so that the two screens can be compared step by step.
#pragma once

#include <string>

namespace scenario {

// "form": a desktop of glyphs and colours (dark grey, brown, blinking), a framed, shadowed window
// with two fields (ALPHA) moved between with Up and Down, Enter going on to the next field; Enter
// on the last one shows a message (MESSAGE) and closes the window. Then w opens and closes a
// help window and q ends it.
// "wait": a desktop and a window, then GETKEY until q; Ctrl+C received as a key exits with 33.
// "ticks": a desktop and a window, TICKWAIT(20), then how far the tick counter moved during it,
// and GETKEY until q.
// "stop": a desktop, then a bad cursor placement: the console's error stop.
// "input": a window with one field; the text typed (ended by Enter) goes to standard output.
// "paste": the wait screen and an eight-cell field (ALPHA) at row 10, column 30; then the text in
// brackets on standard output.
// "keys": the wait screen, then every key word read (and the paste it came in) until q, written
// to standard output as "keys: 1E61 3920/1 ... 1071".
// "throw": the wait screen, then an exception that nothing catches.
// "release": the wait screen; r gives the terminal back and reads a line from standard input,
// the next key wait takes the terminal again; q ends it.
// "statistics": the wait screen presented, two cells changed and presented, a presentation with
// nothing new, then "statistics P B C W F." (display::statistics()) on standard output; q ends it.
// "repaint": the wait screen; r paints every cell in a colour of its own with "repainted" on it;
// q ends it.
// "animate": the wait screen with a counter drawn every tick; no key is ever read.
// "cursor": a desktop and the cursor on row 25; u moves it one row up (nothing is drawn), q ends.
// "pause-END": a window, a wait of 9 ticks that reads no keys, then END: "exit" (a return),
// "stop" (the error stop), "throw" (an uncaught exception), "signal" (SIGTERM) or "release"
// (display::release, then a line on standard output, then a return).
// "widgets": the desktop, then the widget layer's menu (Sign up, Quit); Sign up opens a form
// (Name, City; F10 accepts) and then a message box with what it holds; Quit (or Escape) ends it.
// "count", "count-getkey", "count-message": a field (ALPHA), GETKEY until q, or three MESSAGE
// prompts; at every key wait the terminal's reads, renders, writes and polls so far, as
// "counts: r/n/w/p ..." on standard output at the end.
// "gauge": the desktop and a gauge at 50 %, then 3 seconds of work that calls nothing of pctext.
// "unicode": the desktop with "Grüße, Привет, 日本語" at row 5 and "ひらがな カタカナ 한국어 ＡＢＣ"
// at row 6, column 3, written by the widgets' writer (ui::putText); w opens a window (rows 4 to 7,
// columns 10 to 30, titled "Fenster", no shadow) over them and w again closes it; q ends it.
// Returns the exit status.
int run(const std::string& name);

} // namespace scenario
