// Tones: the Linux console sounds them at their pitch and length; other terminals ring once.
#include "platform/terminal/terminal.hpp"

#include <algorithm>

namespace pctext::terminal {

namespace {

constexpr double millisecondsPerTick = 65536.0 * 1000.0 / 1193182.0;

void ring(double frequency, double lengthTicks) {
    if (state.sound == Sound::Off) return;
    ensureTaken();
    std::string tone;
    if (state.sound == Sound::LinuxConsole && frequency > 0) {
        // The console's bell pitch (Hz) and length (ms, below 2000), then the bell.
        const int hz = std::clamp(static_cast<int>(frequency + 0.5), 21, 32767);
        const int ms =
            std::clamp(static_cast<int>(lengthTicks * millisecondsPerTick + 0.5), 1, 1999);
        Escape e;
        e.add("\x1b[10;");
        e.number(static_cast<unsigned>(hz));
        e.add("]\x1b[11;");
        e.number(static_cast<unsigned>(ms));
        e.add(']');
        tone.assign(e.bytes, e.size);
    }
    tone += '\a';
    // The screen first, in the same write: the tone belongs to what it shows.
    presentWith(tone);
}

} // namespace

void speakerChanged() {
    platform::Machine& m = platform::machine();
    if ((m.port61 & 3u) != 3u || m.tones.empty()) return; // only the start of a tone sounds
    const emulator::Tone& t = m.tones.back();
    if (t.source == emulator::Tone::Source::Speaker && t.askedLength > 0 && t.frequency > 0)
        ring(t.frequency, t.askedLength);
    // Nobody reads the log in a real terminal: keep only the tone that sounds.
    m.tones.erase(m.tones.begin(), m.tones.end() - 1);
}

void consoleTone(std::uint16_t frequency, double lengthTicks) {
    platform::Machine& m = platform::machine();
    if (frequency > 0 && lengthTicks > 0) ring(frequency, lengthTicks);
    if (m.tones.size() > 1) m.tones.erase(m.tones.begin(), m.tones.end() - 1);
}

} // namespace pctext::terminal
