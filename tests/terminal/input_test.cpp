// The terminal's read loop itself: bytes fed to the example host through a pseudo-terminal in
// chunks, with pauses shorter and longer than the Escape delay, and pasted text into a field.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

#include "pty.hpp"

using namespace ptytest;

namespace {

// The Escape delay the host runs with: long, so that a loaded machine cannot stretch a short
// pause past it.
constexpr const char* escapeDelay = "PCTEXT_ESCDELAY=300";
constexpr double shortPause = 0.02, longPause = 0.8;

struct Chunk {
    std::string bytes;
    double pauseAfter; // seconds
};

Child readyHost(const char* scenario) {
    Child c = spawn({"/usr/bin/env", escapeDelay, TERMINAL_HOST, scenario});
    EXPECT_TRUE(c.pump(10, [&] { return c.output.find("waiting for keys") != std::string::npos; }))
        << "the host never drew its window";
    c.pump(0.05);
    return c;
}

void feed(Child& c, const std::vector<Chunk>& chunks) {
    for (const Chunk& k : chunks) {
        c.send(k.bytes);
        c.pump(k.pauseAfter);
    }
}

// What the host wrote after giving the terminal back, from `marker` to the end of its line.
std::string line(const Child& c, const std::string& marker) {
    const std::size_t at = c.output.rfind(marker);
    if (at == std::string::npos) return "(no " + marker + " line)";
    const std::size_t end = c.output.find_first_of("\r\n", at);
    return c.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    const char* keys; // as the host writes them: word, and /paste for a pasted one
};

// clang-format off
const Case cases[] = {
    {"LoneEscapeSettlesAfterTheDelay", {{"\x1b", longPause}, {"[A", shortPause}}, "011B 1A5B 1E41"},
    {"SequenceSplitWithinTheDelay", {{"\x1b", shortPause}, {"[", shortPause}, {"A", shortPause}}, "4800"},
    {"FunctionKeySplitInThree", {{"\x1b[", shortPause}, {"21", shortPause}, {";5~", shortPause}}, "6700"},
    {"AltWithAKeySplit", {{"\x1b", shortPause}, {"x", shortPause}, {"\x1bX", longPause}}, "2D00 2D00"},
    {"TwoEscapesAlone", {{"\x1b\x1b", longPause}}, "011B 011B"},
    {"EscapeThenAKeyLater", {{"\x1b", longPause}, {"x", shortPause}}, "011B 2D78"},
    {"Utf8SplitWithinTheDelay", {{"\xc3", shortPause}, {"\xa9" ".", shortPause}}, "0082 342E"},
    {"PasteSplitAcrossReads",
     {{"a\x1b[20", shortPause}, {"0~b\r", shortPause}, {"\nc\t\x1b[2", shortPause}, {"01~d", shortPause},
      {"\x1b[200~e\x1b[201~", shortPause}},
     "1E61 3062/1 3920/1 2E63/1 3920/1 2064 1265/2"},
    {"LongReadsKeepEveryKey", {{std::string(5000, 'x'), shortPause}, {"\r", shortPause}}, nullptr},
};
// clang-format on

TEST(InputLoop, ChunksAndPauses) {
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Child c = readyHost("keys");
        feed(c, k.chunks);
        feed(c, {{"q", 0}});
        const int status = c.wait(10);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        std::string want = "keys: ";
        if (k.keys != nullptr) {
            want += std::string(k.keys) + " 1071";
        } else { // 5000 times x, then Enter
            for (int i = 0; i < 5000; ++i) want += "2D78 ";
            want += "1C0D 1071";
        }
        EXPECT_EQ(line(c, "keys:"), want);
    }
}

// A paste never ends the field and rings the refusal tone (the terminal's bell here) once,
// however much of it does not fit; a typed refused key rings again.
TEST(InputLoop, PasteIntoAFieldRingsOnce) {
    Child c = readyHost("paste");
    const std::size_t before = c.output.size();
    feed(c, {{"\x1b[200~ab\tc\r", shortPause},
             {"\nd\ne", shortPause},
             {"fghijklmnopqrstuvwxyz\x1b[201~", 0.5},
             {"x", 0.5},
             {"\r", 0}});
    const int status = c.wait(20);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(line(c, "["), "[ab c d e]");
    std::size_t bells = 0;
    for (std::size_t i = before; i < c.output.size(); ++i) bells += c.output[i] == '\a';
    EXPECT_EQ(bells, 2u) << "one tone for the paste, one for the typed x";
}

// Keys typed ahead of a full field: each refused with the tone's 5 ticks, and while a tone plays
// the buffer keeps 15 typed keys, as the PC's does, and loses the rest (the first Enter among
// them), so that no backlog builds up behind the tones; a paste is never cut.
TEST(InputLoop, TypedAheadOfAFullFieldTheBufferKeepsFifteen) {
    Child c = readyHost("paste");
    const std::size_t before = c.output.size();
    c.send("abcdefgh" + std::string(40, 'x') + "\r");
    // Enter again until the field ends (the first one was lost); a hang guard of a minute.
    int status = -1;
    for (int i = 0; i < 60 && status == -1; ++i) {
        c.pump(1.0);
        c.send("\r");
        status = c.wait(0.01);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(line(c, "["), "[abcdefgh]");
    std::size_t bells = 0;
    for (std::size_t i = before; i < c.output.size(); ++i) bells += c.output[i] == '\a';
    // The refused x that started the tones, and at most the 15 the buffer kept.
    EXPECT_GE(bells, 1u);
    EXPECT_LE(bells, 16u);

    Child p = readyHost("keys");
    feed(p, {{"\x1b[200~" + std::string(40, 'x') + "\x1b[201~", shortPause}, {"q", 0}});
    ASSERT_TRUE(WIFEXITED(p.wait(10)));
    std::string want = "keys:";
    for (int i = 0; i < 40; ++i) want += " 2D78/1";
    EXPECT_EQ(line(p, "keys:"), want + " 1071");
}

} // namespace
