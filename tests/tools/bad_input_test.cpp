// The command against careless scripts and hostile input: bad sizes, missing arguments, invalid
// UTF-8, control bytes, NUL bytes, huge texts, outputs that are closed or full, bad descriptors and
// endless input. Each ends by itself with the status the manual gives and at most one line on
// standard error, in which no control byte of the input reaches the terminal. The runs have a
// hang guard of minutes only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli.hpp"
#include "cli_run.hpp"

using namespace clitest;

namespace {

struct Ran {
    int status; // the exit status, or 128 + the signal that ended it
    std::string err;
};

// Runs `script` in bash in `dir` with $PCTEXT naming the command, standard input /dev/null (unless
// the script says otherwise) and standard output a file, or with `closedPipe` a pipe whose reader
// has gone. Killed after five minutes: a hang shows as status 137.
Ran runScript(const fs::path& dir, const std::string& script, bool closedPipe = false) {
    int pipeEnds[2] = {-1, -1};
    if (closedPipe) {
        EXPECT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);
    }
    const fs::path err = dir / "stderr", out = dir / "stdout";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int o =
            closedPipe ? pipeEnds[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(120);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        for (int fd : {in, o, e})
            if (fd > 2) ::close(fd);
        ::setenv("PCTEXT", PCTEXT_CLI, 1);
        ::execlp("timeout", "timeout", "-s", "KILL", "300", "bash", "-c", script.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(121);
    }
    if (closedPipe) ::close(pipeEnds[1]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return {status, slurp(err)};
}

// A byte that a terminal could take as a control: C0 but the line break, DEL, a C1 code as UTF-8
// (U+0080 to U+009F), or a byte of no well-formed UTF-8 sequence (a lone 0x9B is CSI to a terminal
// of 8-bit controls). `at` is where.
bool controlIn(const std::string& s, std::size_t& at) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    for (at = 0; at < s.size();) {
        const unsigned char lead = b(at);
        if (lead == '\n' || (lead >= 0x20 && lead < 0x7F)) {
            ++at;
            continue;
        }
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || at + length > s.size()) return true;
        for (std::size_t k = 1; k < length; ++k)
            if ((b(at + k) & 0xC0) != 0x80) return true;
        if (lead == 0xC2 && b(at + 1) < 0xA0) return true;
        at += length;
    }
    return false;
}

class BadInput : public Cli {};

struct Case {
    const char* name;
    std::string script;
    int status;
    std::string message; // part of the one line on standard error ("" when nothing is written)
};

void expectOutcome(const Case& c, const Ran& r) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.err;
    if (c.message.empty()) {
        EXPECT_EQ(r.err, "") << c.script;
    } else {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.script << "\n" << r.err;
    }
    std::size_t at = 0;
    EXPECT_FALSE(controlIn(r.err, at)) << c.script << ": a control byte at " << at << " of\n"
                                       << r.err;
}

const std::string headless = " --headless --keys '{Enter}'";

TEST_F(BadInput, SizesArgumentsAndTextsTheScriptGot) {
    const Case cases[] = {
        {"negative height", "$PCTEXT msgbox hi -1 40" + headless, 2, "HEIGHT"},
        {"width not a number", "$PCTEXT msgbox hi 8 abc" + headless, 2, "WIDTH"},
        {"width with a sign", "$PCTEXT msgbox hi 8 +5" + headless, 2, "WIDTH"},
        {"empty size", "$PCTEXT msgbox hi '' 40" + headless, 2, "HEIGHT"},
        {"sizes beyond the screen fit it", "$PCTEXT msgbox hi 1000 1000" + headless, 0, ""},
        // However large: the manual takes any size beyond the screen as the largest that fits.
        {"sizes past 16 bits fit", "$PCTEXT msgbox hi 32768 40000" + headless, 0, ""},
        {"a size past 64 bits fits", "$PCTEXT msgbox hi 99999999999999999999999 40" + headless, 0,
         ""},
        {"leading zeros", "$PCTEXT yesno hi 000000000008 0000000040" + headless, 0, ""},
        {"input sizes past 9999", "$PCTEXT input T 10000 4294967306" + headless, 0, ""},
        {"password sizes past 16 bits",
         "$PCTEXT password T 65536 99999 --output /dev/null" + headless, 0, ""},
        {"a menu height past 16 bits", "$PCTEXT menu T 40000 40000 40000 a b" + headless, 0, ""},
        {"a gauge past 16 bits", "echo 50 | $PCTEXT gauge T 99999 99999 0 --headless", 0, ""},
        {"hexadecimal past the range", "$PCTEXT msgbox hi 0x8000 40" + headless, 2, "HEIGHT"},
        {"no arguments", "$PCTEXT msgbox", 2, "msgbox"},
        {"an item without its text", "$PCTEXT menu T 0 0 0 tag" + headless, 2, "pairs"},
        {"an option without its value", "$PCTEXT input --max", 2, "--max"},
        {"ESC in a number", "$PCTEXT input --row $'\\e[31m'", 2, "\\x1b[31m"},
        {"OSC in a percentage", "$PCTEXT gauge T 0 0 $'\\e]0;owned\\a'", 2, "\\x1b]0;owned\\x07"},
        {"C1 CSI as UTF-8", "$PCTEXT input --row $'\\xc2\\x9b2J'", 2, "\\xc2\\x9b2J"},
        {"C1 CSI alone", "$PCTEXT input --max $'\\x9b2J'", 2, "\\x9b2J"},
        {"DEL and a backspace", "$PCTEXT input --width $'1\\x7f\\b'", 2, "1\\x7f\\x08"},
        {"a backslash stays readable", "$PCTEXT input --row 'a\\x1b'", 2, "a\\\\x1b"},
        {"invalid UTF-8 in a message", "$PCTEXT input --row $'\\xff\\xfe'", 2, "\\xff\\xfe"},
        {"UTF-8 in a message stays", "$PCTEXT input --row 'fünf'", 2, "fünf"},
        {"ESC in a file name", "$PCTEXT textbox $'no\\e[2Jfile' 0 0" + headless, 2,
         "no\\x1b[2Jfile"},
        {"invalid UTF-8 shown", "$PCTEXT msgbox $'\\xff\\xfe' 0 0" + headless, 0, ""},
        {"a text of 100 kB",
         "$PCTEXT msgbox \"$(head -c 100000 /dev/zero | tr '\\0' x)\" 0 0" + headless, 0, ""},
        {"a directory as a file", "$PCTEXT textbox / 0 0" + headless, 2, "cannot read"},
    };
    for (const Case& c : cases) expectOutcome(c, runScript(dir, c.script));
}

TEST_F(BadInput, OutputsThatCannotTakeTheResult) {
    const std::string input = "$PCTEXT input --headless --keys 'a{Enter}'";
    const Case cases[] = {
        {"standard output closed", input + " >&-", 3, "descriptor 1"},
        {"a descriptor never opened", input + " --output-fd 9", 3, "descriptor 9"},
        {"a descriptor open for reading", input + " --output-fd 0", 3, "descriptor 0"},
        {"a negative descriptor", input + " --output-fd -1", 2, "--output-fd"},
        {"a descriptor past any", input + " --output-fd 99999999999", 2, "--output-fd"},
        {"a full device", input + " >/dev/full", 3, "standard output"},
        {"a screenshot to a full device", input + " --screenshot /dev/full/s.txt", 3, "/dev/full"},
        {"a file in no folder", input + " --output /nonexistent/x", 3, "/nonexistent/x"},
    };
    for (const Case& c : cases) expectOutcome(c, runScript(dir, c.script));
    // The reader gone: the write fails, and the command says so instead of dying of SIGPIPE.
    const Case gone[] = {
        {"menu into a pipe nobody reads",
         "$PCTEXT menu T 0 0 0 a A b B --headless --keys '{Enter}'", 3, "standard output"},
        {"input into a pipe nobody reads", input, 3, "standard output"},
        {"checklist into a pipe nobody reads",
         "$PCTEXT checklist T 0 0 0 a A on b B off --headless --keys '{Enter}'", 3,
         "standard output"},
    };
    for (const Case& c : gone) expectOutcome(c, runScript(dir, c.script, true));
}

TEST_F(BadInput, EndlessAndHugeInput) {
    const fs::path line = dir / "line.txt", text = dir / "text.txt", big = dir / "big.txt";
    std::ofstream(line, std::ios::binary) << std::string(10'000'000, 'x');
    {
        std::ofstream out(text, std::ios::binary);
        for (int i = 0; i < 250'000; ++i) out << "a line of forty bytes, as text has them.\n";
    }
    {
        std::ofstream out(big, std::ios::binary);
        const std::string mib(1 << 20, 'y');
        for (int i = 0; i < 32; ++i) out << mib;
        out << 'z'; // one byte past 32 MiB
    }
    const std::string gauge = "$PCTEXT gauge T 0 0 0 --headless";
    const Case cases[] = {
        {"a textbox of /dev/zero", "$PCTEXT textbox /dev/zero 0 0" + headless, 2, "32 MiB"},
        {"a textbox one byte too large", "$PCTEXT textbox big.txt 0 0" + headless, 2, "32 MiB"},
        {"a textbox of one 10 MB line", "$PCTEXT textbox line.txt 0 0" + headless, 0, ""},
        {"a textbox of 10 MB of text", "$PCTEXT textbox text.txt 3 3" + headless, 0, ""},
        {"a gauge reading /dev/zero", gauge + " </dev/zero", 3, "longer than 65536"},
        {"a gauge's line of 65536 bytes", "head -c 65536 /dev/zero | tr '\\0' 5 | " + gauge, 0, ""},
        {"a gauge's line of 65537 bytes", "head -c 65537 /dev/zero | tr '\\0' 5 | " + gauge, 3,
         "longer than 65536"},
        {"a gauge's endless block", "{ echo XXX; yes 'a text line'; } | " + gauge, 3,
         "longer than 65536"},
        {"a gauge's 10 MB line", gauge + " <line.txt", 3, "longer than 65536"},
        {"a gauge of 20 MB of lines it ignores", "yes | head -c 20000000 | " + gauge, 0, ""},
        {"an input that does not read its input", "$PCTEXT input </dev/zero" + headless, 0, ""},
    };
    for (const Case& c : cases) expectOutcome(c, runScript(dir, c.script));
}

// A NUL byte is an ordinary character, shown as the stand-in glyph (code 127) as invalid UTF-8
// is; a line with one is no percentage.
TEST_F(BadInput, NulBytesShowAsTheStandIn) {
    const Ran g = runScript(dir, "printf 'XXX\\n40\\na\\0b\\nXXX\\n6\\0\\n' | $PCTEXT gauge T 0 0 "
                                 "0 --headless --screenshot g.txt");
    EXPECT_EQ(g.status, 0) << g.err;
    const std::string gauge = slurp(dir / "g.txt");
    EXPECT_NE(gauge.find("a\u2302b"), std::string::npos) << gauge;
    EXPECT_NE(gauge.find(" 40%"), std::string::npos) << gauge; // not 6%
    std::ofstream(dir / "nul.txt", std::ios::binary) << std::string("one\0two\n", 8);
    const Ran t = runScript(dir, "$PCTEXT textbox nul.txt 0 0 --screenshot t.txt" + headless);
    EXPECT_EQ(t.status, 0) << t.err;
    const std::string box = slurp(dir / "t.txt");
    EXPECT_NE(box.find("one\u2302two"), std::string::npos) << box;
}

// Lines that change nothing show nothing: no frame for a repeated percentage or an unchanged
// block, one for each change.
TEST_F(BadInput, AGaugeShowsOnlyWhatChanges) {
    const std::string input = "5\n5\n5\n7\n7\nXXX\n7\nT\nXXX\nXXX\n9\nT\nXXX\n9\n";
    std::ofstream(dir / "in.txt") << input;
    const Ran r =
        runScript(dir, "$PCTEXT gauge T 0 0 5 --headless --frames f --screenshot s.txt <in.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    // The start at 5%, then 7%, then 9%.
    EXPECT_TRUE(fs::exists(dir / "f" / "0003.txt"));
    EXPECT_FALSE(fs::exists(dir / "f" / "0004.txt"));
    EXPECT_NE(slurp(dir / "f" / "0002.txt").find(" 7%"), std::string::npos);
    EXPECT_NE(slurp(dir / "f" / "0003.txt").find(" 9%"), std::string::npos);
}

} // namespace
