// Terminal input to PC keys: a pure function over the bytes received so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pctext/codepage.hpp"

namespace pctext::terminal {

struct Decoded {
    enum Kind : std::uint8_t {
        Key,              // `key` is a BIOS key word (scan byte high, character byte low)
        NeedMore,         // the bytes begin a sequence that is not complete yet
        Skip,             // `length` bytes mean nothing to the PC: drop them
        PasteStart,       // bracketed paste begins (ESC [ 200 ~)
        PasteEnd,         // bracketed paste ends (ESC [ 201 ~)
        ModeReport,       // answer to a mode query (DECRQM): `mode`, `value`
        DeviceAttributes, // answer to the primary device attributes query
        CursorReport,     // cursor position report on a row past the first: `mode` the row,
                          // `value` the column (on row 1 the same bytes are a key with modifiers)
    };
    Kind kind = Skip;
    std::size_t length = 0; // bytes consumed; 0 only for NeedMore
    std::uint16_t key = 0;
    int mode = 0;
    int value = 0;
};

struct DecodeOptions {
    bool utf8 = true;   // multi-byte input is UTF-8 (else every byte is ISO 8859-1)
    bool final = false; // no more bytes are coming now: an unfinished prefix must be settled
    bool paste = false; // inside a bracketed paste: everything but its end is plain text, and a
                        // line break (CR, LF or CR LF) or a tab is one blank
    // Typed characters become this page's codes; one it lacks comes as code 0x7F, which no key
    // of the PC types, so that whatever reads it refuses it as it refuses any stray key.
    codepage::Page page = codepage::Page::Cp437;
};

// Decodes the first key, reply or meaningless run at the start of `bytes` (which is not empty).
// An unfinished sequence gives NeedMore unless `final` is set; then a lone Escape is the Escape
// key, ESC with one more byte is that key with Alt, and any other unfinished sequence is dropped.
// Unknown but well-formed CSI, SS3, OSC, DCS, APC, PM and SOS sequences are dropped whole.
Decoded decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options);

// Terminal key sequences to PC keys (keysequences.cpp), over the PC key table.
namespace keys {

enum Named : std::uint8_t {
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Centre,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    NamedCount
};

// Modifier bits as xterm counts them (parameter - 1); Meta counts as Alt.
inline constexpr unsigned shift = 1, alt = 2, ctrl = 4, meta = 8;

// The PC key word of a named key with modifiers. The BIOS lets Alt win over Ctrl and Ctrl over
// Shift, so Ctrl+Shift+F1 is Ctrl+F1.
std::uint16_t named(Named key, unsigned modifiers);

// The key word of a character typed with modifiers (ASCII or a code page 437 code). Alt with a
// key of the PC keyboard gives its extended code (Alt+X 0x2D00, Alt+1 0x7800); Ctrl with a letter
// gives codes 1 to 26. 0 when the PC has no such key.
std::uint16_t character(std::uint8_t code, unsigned modifiers);

// Control bytes 0 to 31 and 127 as typed on their own.
std::uint16_t control(std::uint8_t byte);

// CSI number ~ (and rxvt's number $ ^ @): 1 Home, 2 Insert, ... 24 F12. false when unknown.
bool tildeKey(int number, Named& key, unsigned& impliedModifiers);

// Final byte of CSI or SS3 without a number: A Up, ... P F1. false when unknown.
bool letterKey(std::uint8_t final, bool ss3, Named& key, unsigned& impliedModifiers);

// SS3 keypad bytes that stand for characters (ESC O j '*' ... ESC O X '='); 0 when none.
std::uint8_t keypadCharacter(std::uint8_t final);

} // namespace keys

} // namespace pctext::terminal
