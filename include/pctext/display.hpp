// pctext/display.hpp: what shows the PC screen, and how a host steers it.
//
// The routines always draw into the emulated PC's video memory. What shows that memory is chosen
// once, at the first use of any routine (there is no start-up call):
//
//   - the real terminal, when the controlling terminal (/dev/tty) opens and can place its
//     cursor. pctext reads and writes /dev/tty itself, so the host's standard input, output and
//     error stay the host's: a shell can capture the result (name=$(host)), redirect it
//     (host >out.txt, host 2>log) or pipe data in (host <data) while the screen shows;
//   - the emulated PC alone (nothing is shown, keys come from its script, time is virtual)
//     once a function of pctext/emulator.hpp has been called, and where there is no terminal.
//     When it was taken only because there is no terminal, the first wait for a key that the
//     script cannot serve stops with "no terminal to show the screen on (run it in a terminal,
//     or give the emulated PC a key script)" (by default "pctext: " and that message on standard
//     error and status 2); a program that chose the emulated PC itself gets
//     emulator::KeyScriptExhausted instead;
//   - the environment variable PCTEXT_DISPLAY=terminal or PCTEXT_DISPLAY=emulated, or choose()
//     below, decides instead. Asking for the terminal where there is none (no /dev/tty, or a
//     terminal that cannot place its cursor, such as TERM=dumb) stops before anything else
//     happens (by default with a message on standard error and status 2); so does a
//     PCTEXT_DISPLAY of any other value.
// These are stops like the routines' (pctext/stop.hpp: a host that throws on stops gets Stopped
// with the message, a stop function or handler runs first); docs/errors.md lists them.
//
// In the terminal the PC screen (80 x 25 in video memory) shows on the alternate screen, as
// much of it as fits:
//   - a terminal at least as large shows all of it centred (the space around it in the
//     terminal's own colours), or at the top left with PCTEXT_PLACE=topleft or placeCentred()
//     below;
//   - a smaller one (80 x 24, 100 x 20, 60 x 30) shows a view of its own size onto the PC
//     screen: at 80 x 24 rows 1 to 24 at first, where the widgets centre their windows (a
//     centred window keeps row 25 for its shadow), so they sit centred there too. On each axis the view moves as little as it must, at each presentation: first so
//     that it holds the cells drawn since the last presentation (where they fit; of more, it
//     stays within them), taken in runs that each cursor placement ends, one after the other,
//     then so that it holds the cursor when the cursor is shown, which wins where both do not
//     fit. So a MESSAGE prompt on rows 24 and 25 is seen, a field edited on
//     row 25 follows the cursor, and nothing jumps on every key;
//   - one below 40 columns or 10 rows shows a notice of the size it needs, wrapped to its
//     width; keys typed meanwhile are held until the screen shows again.
// A resize moves between these cases with a full repaint; the view then holds what the last
// presentation that drew anything drew, and the cursor.
//
// Start-up, at the first use, sends one round of queries on the alternate screen and reads the
// answers for at most 100 ms, until the terminal's answer to the device attributes request that
// ends the round: whether it performs the repeat sequence (a character, a repeat of it and a
// cursor position report; used only where it did, whatever TERM, TMUX or STY say) and whether
// it knows synchronized output. A terminal that answers nothing costs those 100 ms once; later
// answers are read and dropped. Keys typed meanwhile are kept. The other sequences are taken
// from terminfo, with its padding. There is no wait at exit.
//
// Characters are code page
// 437 through UTF-8 (plain ASCII, frames as + - |, where the locale is not UTF-8). The 16 colours
// come as the standard colour sequences; with COLORTERM=truecolor (or 24bit) as the PC's own
// palette; the blink bit blinks, or gives a bright background with PCTEXT_BLINK=bright.
// Keys come as the PC keyboard gives them; a lone Escape is told from a key's sequence by a
// delay of 25 ms (PCTEXT_ESCDELAY, in milliseconds). Pasted text (where the terminal brackets a
// paste) is typed as its characters in order, each marked with the paste it came in
// (console::lastKeyPaste); a paste never ends or leaves a field: each of its line breaks (CR, LF
// or CR LF) and tabs comes as one blank, and its other control characters are dropped. Tones ring
// the terminal's bell once; the Linux console sounds them at their pitch and length;
// PCTEXT_SOUND=off silences them. Ticks are real: 1193182 / 65536 a second.
//
// When the terminal is brought up to date (presented), in one write each time: before every
// wait for a key, tone or tick; with a tone's bell; at present() below; at exit; and, while the
// host draws without waiting, at the end of a screen routine once it has drawn for 16 ms since
// the last presentation or wait (a host that calls present() below gets no such timed
// presentations any more). A cursor placement, like every store into video memory, is shown by
// the next of these: by the next wait or present() at the latest.
//
// Whatever happens the terminal is given back as it was (modes, main screen, cursor shown,
// colours reset), and what was typed or answered but not yet read is thrown away, so that none
// of it reaches the shell: at exit, at an error stop, at release(), on an uncaught exception
// (the terminate handler gives the terminal back, then the previous handler prints the
// exception on the main screen and aborts), on every signal whose default action ends the
// program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGPOLL, SIGPWR, SIGSTKFLT and the real-time
// signals: then the signal ends the program as it would have), on SIGSEGV, SIGABRT, SIGBUS, SIGFPE
// and SIGILL (then the fault takes its course), and on Ctrl+Z (SIGTSTP), after which SIGCONT takes
// the terminal again and repaints it. Where nothing can stop the program (its process group is
// orphaned: the command of a tmux pane, ssh -t host cmd) Ctrl+Z does nothing and the terminal stays
// taken. Where terminfo lists no alternate screen, the end clears what pctext drew and leaves the
// cursor at the bottom left. When the terminal goes away (a hang-up seen by a read, a wait or
// a write; an end of its input; a read error) the terminal is given back and the call that saw
// it stops with "the terminal hung up": by default the program ends as SIGHUP ends it, whatever
// the host did with SIGHUP, also when it never reads a key (at exit it always ends so). A host
// that goes on after that stop draws on nothing, and its next key wait stops the same way. Signals
// that the host ignores or handles itself (other than the faults) are left to the host; it should
// call release() before it ends the program from them.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pctext::display {

enum class Kind : std::uint8_t {
    Terminal, // the real terminal
    Emulated, // the emulated PC alone
};

// Chooses the display before the first use of the routines, above PCTEXT_DISPLAY and the test
// for a terminal. Returns true when `kind` is (or will be) the display in use; false when another
// one has already been chosen, which stays.
bool choose(Kind kind);

// The display in use, choosing it now as a first use would.
Kind current();

// Brings the display up to date with video memory and the cursor at once (nothing on the
// emulated PC). A host that calls it takes over the timing: from then on there are no timed
// presentations, only its own and those before waits and at exit, so what it writes does not
// depend on how fast it runs.
void present();

// Ctrl+C: by default it ends the program through SIGINT, with the terminal given back. With
// `asKey` true it arrives as a key instead: character 3 (GETKEY returns 3).
void receiveCtrlC(bool asKey);

// Where a terminal larger than the PC screen shows it: centred (true) or at the top left (false),
// above PCTEXT_PLACE; the terminal is repainted there at the next presentation. Before the first
// use of the routines it is kept for when the display is chosen. Nothing changes on the emulated
// PC.
void placeCentred(bool centred);

// Gives the terminal back now (to run a shell command, say, or to write on standard output);
// the next routine that shows or reads anything takes it again and repaints it all.
void release();

// What the terminal backend has done so far (all 0 on the emulated PC).
struct Statistics {
    std::uint64_t presentations; // presentations that wrote something
    std::uint64_t bytes;         // bytes written to the terminal
    std::uint64_t cells;         // cells written
    std::uint64_t writes;        // write() calls
    std::uint64_t fullRepaints;  // start, resizes, resumes
    std::uint64_t reads;         // read() calls on the terminal
    std::uint64_t renders;       // presentations that compared video memory with the terminal
    std::uint64_t polls;         // poll() calls: timed waits, the rest of a key, tick waits
};
Statistics statistics();

// ---- Copies of the terminal (recordings) -------------------------------------------------------

// A copy of what a terminal of `rows` x `columns` shows of the PC screen, kept apart from the
// display: update() gives the bytes that the terminal renderer sends to bring that terminal up to
// date with video memory and the cursor now (the first call clears it and paints it all). Its
// capabilities are the real terminal's while that is the display, else an xterm's (UTF-8, 16
// colours). Used for recordings of headless runs and for a screen left behind after exit.
class Mirror {
  public:
    explicit Mirror(int rows = 25, int columns = 80);
    ~Mirror();
    Mirror(Mirror&&) noexcept;
    Mirror& operator=(Mirror&&) noexcept;
    std::string update();

  private:
    struct Copy;
    std::unique_ptr<Copy> copy_;
};

// Every byte written to the real terminal, handed to `tap` just before it is written (an empty
// function removes it). Nothing is written on the emulated PC, so nothing arrives then.
void onOutput(std::function<void(std::string_view bytes)> tap);

// Runs `observer` at every wait for a key, on either display, once the display shows what the
// program drew (an empty function removes it). It sees the screen as the user sees it while the
// program waits: the command's screenshots and frames are taken there.
void onKeyWait(std::function<void()> observer);

// ---- Headless runs of any host -----------------------------------------------------------------

// Any program linked with pctext runs headless from its environment, as the pctext command does
// with --headless, without code of its own:
//
//   PCTEXT_DISPLAY=emulated PCTEXT_KEYS='1Alice{Tab}{F10}' PCTEXT_SCREENSHOT=out.png ./myhost
//
// The settings are read at the first use of pctext, when the emulated PC is the display because
// PCTEXT_DISPLAY=emulated asked for it or there is no terminal, and the program has not set up
// the emulated PC itself (a call of emulator::powerCycle, scriptKeys, scriptPaste or typeAhead,
// before or after, leaves the run to the program):
//   PCTEXT_KEYS        the key script (the key names of emulator::parseKeys), typed one key at a
//                      time as the program waits; its characters are UTF-8, each typed as the
//                      screen's code page letter (a terminal types "é" so), one the page lacks
//                      as the refused key, as the command's --keys;
//   PCTEXT_SCREENSHOT  the screen as last seen at a key wait (the screen at the end, if the run
//                      never waited), written when the run ends: .png, .txt, .ans or .html;
//   PCTEXT_FRAMES      a folder (made if missing; its parent must exist) that gets the screen at
//                      every key wait, 0001.png, 0002.png, ... (the extension of
//                      PCTEXT_SCREENSHOT when that is set);
//   PCTEXT_RECORD      a recording of the run, written when it ends, as the pctext command's
//                      --record makes it: .cast (asciicast v2: what an 80 x 25 terminal would
//                      have been sent, one event at each key wait that changed the screen) or
//                      .gif (the screen at each key wait); its time is the virtual time of the
//                      emulated PC plus 0.4 s a key, a person's typing pace.
// The run ends where the program ends it, or when the program waits for a key and the script has
// none left: then the screenshot is written, "pctext: the key script ran out while the program
// waited for a key" goes to standard error and the status is 3, whatever the program would have
// done (with no key script at all the first key wait ends it so).
// Pictures and recordings need the program linked with pctext::screenshot (pkg-config
// pctext-screenshot); linking it is enough. Without it, or with a setting that cannot be served
// (an unknown key name, an unknown picture or recording format), the run ends before the program
// draws anything, with a message on standard error and status 2; a picture or recording whose
// folder does not exist or is not writable, status 3 (so does one that cannot be written at the
// end).

// What pctext::screenshot supplies to headless runs: pctext itself draws no pictures. Each may
// throw std::exception (a picture that cannot be written); the run then ends with status 3.
struct Pictures {
    void (*note)();                        // keep the screen as it is now
    void (*writeNoted)(const char* path);  // write the screen kept last (or, if none, now)
    void (*writeNow)(const char* path);    // write the screen as it is now
    bool (*knownFormat)(const char* path); // the extension names a format
    // A recording: started (false when the extension names no recording format), a frame at
    // each key wait, written at the end.
    bool (*startRecording)(const char* path);
    void (*recordFrame)();
    void (*finishRecording)();
};
// Called by pctext::screenshot as the program starts (static initialisation).
void supplyPictures(const Pictures& pictures);

// The real terminal's size (rows, columns); 25 x 80 on the emulated PC.
struct Size {
    int rows;
    int columns;
};
Size terminalSize();

// Runs `observer` with the terminal's new size after it has been resized, at the next key wait
// (at once when the program waits for a key already), once the terminal shows the screen at the
// new size (an empty function removes it). It runs once for a burst of resizes that one
// repaint shows, and never on the emulated PC or the web page. What it draws is shown at once,
// and the wait goes on; it must not wait for a key itself. The widgets need nothing of it: the
// screen they drew is repainted at the new size on its own (see the placement above); a host
// whose layout follows the terminal (the backdrop's status line, ui::setStatus) redraws there.
void onResize(std::function<void(Size size)> observer);

} // namespace pctext::display
