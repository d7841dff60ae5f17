// What one key costs the field editor in a real terminal, counted by the backend itself: keys
// typed one at a time, each answered before the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <vector>

#include "pty.hpp"
#include "vterm_screen.hpp"

using namespace ptytest;
using pctext::terminal::test::Emulator;

namespace {

struct Count {
    long reads, renders, writes, polls;
};

// The " reads/renders/writes/polls" items of the host's "counts:" line, one per key wait.
std::vector<Count> countsOf(const std::string& output) {
    std::vector<Count> out;
    const std::size_t at = output.find("counts:");
    if (at == std::string::npos) return out;
    std::istringstream in(output.substr(at + 7, output.find('\n', at) - at - 7));
    std::string item;
    while (in >> item) {
        Count c{};
        if (std::sscanf(item.c_str(), "%ld/%ld/%ld/%ld", &c.reads, &c.renders, &c.writes,
                        &c.polls) == 4)
            out.push_back(c);
    }
    return out;
}

// Runs the host's scenario, types the keys one at a time (each answered before the next), ends
// it with `last`, and gives what each key cost from one key wait to the next.
void costPerKey(const char* scenario, const std::vector<std::string>& keys, const char* last,
                std::vector<Count>& perKey) {
    // Answers to the start-up queries that come late are read as they come: a read more.
    const std::unique_ptr<Child> run =
        readyAnsweredInTime({TERMINAL_HOST, scenario}, Answers::Queries);
    Child& c = *run;
    c.pump(0.1);
    for (const std::string& k : keys) {
        const std::size_t before = c.output.size();
        c.send(k);
        ASSERT_TRUE(c.pump(5, [&] { return c.output.size() > before; })) << "no answer to a key";
        c.pump(0.05);
    }
    c.send(last);
    ASSERT_TRUE(c.pump(10, [&] {
        const std::size_t at = c.output.find("counts:");
        return at != std::string::npos && c.output.find('\n', at) != std::string::npos;
    })) << c.output;
    c.wait(5);
    const std::vector<Count> counts = countsOf(c.output);
    ASSERT_EQ(counts.size(), keys.size() + 1) << "one wait before each key and before the last";
    for (std::size_t i = 1; i < counts.size(); ++i)
        perKey.push_back(
            {counts[i].reads - counts[i - 1].reads, counts[i].renders - counts[i - 1].renders,
             counts[i].writes - counts[i - 1].writes, counts[i].polls - counts[i - 1].polls});
}

// From one key wait to the next, each key costs the terminal one read (of the key: the wait sleeps
// in it, so no poll comes before it and no read finds nothing), one render (at the next wait) and
// one write.
TEST(KeyCost, OneReadOneRenderOneWritePerKey) {
    std::vector<Count> perKey;
    costPerKey("count", {"a", "b", "c", "\x1b[D", "\x1b[D", "x", "\x7f", "\x1b[F"}, "\r", perKey);
    ASSERT_EQ(perKey.size(), 8u);
    for (std::size_t i = 0; i < perKey.size(); ++i) {
        SCOPED_TRACE("key " + std::to_string(i + 1));
        EXPECT_EQ(perKey[i].reads, 1);
        EXPECT_EQ(perKey[i].renders, 1);
        EXPECT_EQ(perKey[i].writes, 1);
        EXPECT_EQ(perKey[i].polls, 0);
    }
}

// GETKEY drops typed-ahead keys with a read that finds nothing, then sleeps in the read of the
// key: two reads a key (not a third right after the first), no poll, one render and one write
// for its answer.
TEST(KeyCost, GetkeyReadsTwicePerKey) {
    std::vector<Count> perKey;
    costPerKey("count-getkey", {"a", "b", "\x1b[A", "c"}, "q", perKey);
    ASSERT_EQ(perKey.size(), 4u);
    for (std::size_t i = 0; i < perKey.size(); ++i) {
        SCOPED_TRACE("key " + std::to_string(i + 1));
        EXPECT_EQ(perKey[i].reads, 2);
        EXPECT_EQ(perKey[i].renders, 1);
        EXPECT_EQ(perKey[i].writes, 1);
        EXPECT_EQ(perKey[i].polls, 0);
    }
}

// Is the host asleep in a read (its key wait sleeps in the terminal's read)?
bool asleepInRead(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return in >> number && number == SYS_read;
}

// A message prompt and the restoring of the last one leave in one write, with the bell, when the
// prompt's tone begins: no write for the cursor's hiding and showing. Then the tone's sleep (one
// poll), GETKEY's emptying (a read of nothing) and the read of the Enter: four system calls.
TEST(KeyCost, AMessagePromptIsOneWrite) {
    const std::unique_ptr<Child> run =
        readyAnsweredInTime({TERMINAL_HOST, "count-message"}, Answers::Queries);
    Child& c = *run;
    for (int prompt = 1; prompt <= 3; ++prompt) {
        // An Enter typed before GETKEY waits is dropped, as on the PC: send it once it sleeps
        // (after the prompt's bell).
        auto waiting = [&] {
            return std::count(c.output.begin(), c.output.end(), '\a') == prompt &&
                   asleepInRead(c.pid);
        };
        for (int tries = 0; tries < 2000 && !waiting(); ++tries) c.pump(0.01);
        ASSERT_TRUE(waiting()) << "prompt " << prompt;
        c.send("\r");
    }
    ASSERT_TRUE(c.pump(20, [&] {
        const std::size_t at = c.output.find("counts:");
        return at != std::string::npos && c.output.find('\n', at) != std::string::npos;
    })) << c.output;
    c.wait(5);
    const std::vector<Count> counts = countsOf(c.output);
    ASSERT_EQ(counts.size(), 3u) << "one wait per prompt";
    for (std::size_t i = 1; i < counts.size(); ++i) {
        SCOPED_TRACE("prompt " + std::to_string(i + 1));
        EXPECT_EQ(counts[i].writes - counts[i - 1].writes, 1);
        EXPECT_EQ(counts[i].renders - counts[i - 1].renders, 1);
        EXPECT_EQ(counts[i].reads - counts[i - 1].reads, 2);
        EXPECT_EQ(counts[i].polls - counts[i - 1].polls, 1);
    }
}

// A presentation with nothing new is skipped; a word stored straight into video memory and a
// cursor placement on its own are new, and show at the next key wait.
TEST(KeyCost, ChangesWithoutAScreenRoutineStillShow) {
    Child c = spawn({TERMINAL_HOST, "poke"});
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("waiting for keys") != std::string::npos; }))
        << c.output;
    c.pump(0.1);
    struct Step {
        const char* key;
        int row, column; // 0-based: the cell that shows 'Z', or the cursor
        bool cell;
    };
    const Step steps[] = {{"p", 4, 4, true}, {"c", 19, 39, false}};
    for (const Step& s : steps) {
        const std::size_t before = c.output.size();
        c.send(s.key);
        c.pump(2, [&] { return c.output.size() > before; });
        c.pump(0.05);
        Emulator e(25, 80);
        e.feed(c.output);
        if (s.cell) {
            EXPECT_EQ(e.look(s.row, s.column).character, U'Z') << "after " << s.key << ":\n"
                                                               << e.text();
        } else {
            EXPECT_EQ(e.cursorRow(), s.row) << "after " << s.key;
            EXPECT_EQ(e.cursorColumn(), s.column) << "after " << s.key;
        }
    }
    c.send("q");
    c.wait(5);
}

} // namespace
