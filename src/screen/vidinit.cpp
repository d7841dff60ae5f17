// Adapter detection, once per run.
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace pctext::screen {

State state;

void resetState() {
    state = State{};
}

namespace {
const bool resetRegistered = platform::registerReset(&resetState);
emulator::ScreenState inspect() {
    return {state.videoSegment, state.retracePort, state.adapterClass};
}
const bool inspectorRegistered = platform::registerInspector(&inspect);
} // namespace

} // namespace pctext::screen

namespace pctext {

namespace {

constexpr std::uint8_t monoCrtPort = 0xB4;
constexpr std::uint16_t monoStatusPort = 0x3BA;
constexpr std::uint16_t colourStatusPort = 0x3DA;

std::uint16_t detectClass(std::uint16_t& segment, std::uint16_t& retracePort) {
    segment = 0xB800;
    const std::uint8_t crt = platform::crtPortByte();
    if (crt == monoCrtPort) {
        segment = 0xB000;
        // Bit 7 of the monochrome status port follows vertical sync only on Hercules-type cards.
        const std::uint8_t first = platform::inPort(monoStatusPort) & 0x80u;
        for (int i = 0; i < 32768; ++i) {
            if ((platform::inPort(monoStatusPort) & 0x80u) != first) return 2;
        }
    }
    // Supported: the function number came back in AL.
    const platform::DisplayCombination dcc = platform::readDisplayCombination();
    if (dcc.al == 0x1A) {
        if (dcc.activeCode == 7) return crt == monoCrtPort ? 6 : 11;
        if (dcc.activeCode == 8) return crt == monoCrtPort ? 6 : 7;
    }
    const platform::EgaInformation ega = platform::readEgaInformation();
    if (ega.present) {
        if ((ega.switches & 6u) != 6u) return ega.mode == 0 ? 5 : 4;
        if (ega.mode == 0) return 10;
    }
    if (crt == monoCrtPort) return 1;
    // No answer: AL came back as the 0 it went in with.
    const platform::DisplayCombination again = platform::readDisplayCombination();
    if (again.al == 0) {
        retracePort = colourStatusPort;
        return 3;
    }
    retracePort = 0;
    return again.activeCode == 0x0B ? 8 : 9;
}

} // namespace

void VIDINIT() {
    screen::State& s = screen::state;
    if (s.adapterClass != 0) return;
    s.adapterClass = detectClass(s.videoSegment, s.retracePort);
    platform::showSegment(s.videoSegment);
}

} // namespace pctext
