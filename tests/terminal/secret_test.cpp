// A password, once delivered, leaves no copy in the process's memory: a core taken by gdb at the
// program's exit (after the value has been written out) is searched for it, typed in a real
// pseudo-terminal and given as the emulated PC's key script, through the command and through
// the C interface (its password box, a form's masked field, the masked line editor).
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pty.hpp"

using namespace ptytest;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the secret lies in `core`: any `window` characters of it in a row, stored one byte after
// the other or a fixed distance apart (each key in a slot of its own: key words, key buffers, an
// editor's characters), 1 to 64 bytes. The secret's characters are all different, so that a
// window matches by chance with odds of about 2^-56 per place and distance.
std::vector<std::string> copiesIn(const std::string& core, const std::string& secret,
                                  std::size_t window = 8) {
    std::vector<std::string> found;
    const std::size_t n = core.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t first = secret.find(core[i]);
        if (first == std::string::npos || first + window > secret.size()) continue;
        for (std::size_t stride = 1; stride <= 64; ++stride) {
            if (i + (window - 1) * stride >= n) break;
            std::size_t k = 1;
            while (k < window && core[i + k * stride] == secret[first + k]) ++k;
            if (k == window) {
                std::ostringstream where;
                where << "characters " << first + 1 << "-" << first + window << " at " << i << ", "
                      << stride << " bytes apart";
                found.push_back(where.str());
            }
        }
    }
    return found;
}

// gdb with a breakpoint at exit() and a core written there, into `folder`/core. Its output is
// read until it says it is ready (or ends).
struct Gdb {
    pid_t pid = -1;
    int out = -1;
    std::string log;
    std::string core;

    // `commands`: gdb's between setting the breakpoint and taking the core; `target`: what it
    // traces (-p PID, or --args and a command line).
    Gdb(const std::string& folder, const std::vector<std::string>& commands,
        const std::vector<std::string>& target) {
        core = folder + "/core";
        std::vector<std::string> args = {"gdb",
                                         "-nx",
                                         "-batch",
                                         "-ex",
                                         "set breakpoint pending on",
                                         "-ex",
                                         "break exit",
                                         "-ex",
                                         "echo pctext-gdb-ready\\n"};
        args.insert(args.end(), commands.begin(), commands.end());
        for (const std::string& command : {"gcore " + core, std::string("kill")}) {
            args.push_back("-ex");
            args.push_back(command);
        }
        args.insert(args.end(), target.begin(), target.end());
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipeEnds[1], 1);
            dup2(pipeEnds[1], 2);
            close(pipeEnds[0]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("gdb", argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        out = pipeEnds[0];
        // Ready once the breakpoint is set (attached, the process stays stopped until then).
        while (log.find("pctext-gdb-ready") == std::string::npos && readSome()) {
        }
    }
    bool readSome() {
        char buffer[4096];
        const ssize_t n = read(out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return true;
        if (n <= 0) return false;
        log.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // Waits for gdb's end; the core it wrote (empty when none).
    std::string finish() {
        while (readSome()) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return readFile(core);
    }
    ~Gdb() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
};

bool haveGdb() {
    return std::system("gdb --version >/dev/null 2>&1") == 0;
}

struct Folder {
    std::string path;
    Folder() {
        char name[] = "/tmp/pctext-secret-XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~Folder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

struct Case {
    const char* name;
    std::vector<std::string> argv; // OUTPUT stands for the file the value is written to
    std::string secret;            // its characters all different
    std::string accept;            // the key that ends the entry
    bool script = false;           // given as the emulated PC's key script, not typed
    bool masked = true;            // else the control case: copies are expected
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::string> withOutput(std::vector<std::string> argv, const std::string& output) {
    for (std::string& a : argv)
        if (a == "OUTPUT") a = output;
    return argv;
}

// The program run as the case says, and the core that gdb took at its exit.
struct Traced {
    std::string core, log, delivered, skip;
};

Traced runCase(const Case& c) {
    Traced r;
    Folder folder;
    const std::string output = folder.path + "/value";
    const std::vector<std::string> argv = withOutput(c.argv, output);
    if (c.script) {
        // The secret from a file on standard input: the host reads it, scripts it, wipes it.
        const std::string input = folder.path + "/input";
        std::ofstream(input, std::ios::binary) << c.secret;
        // (run's own arguments replace those of --args, so they are all given here)
        std::string run = "run";
        for (std::size_t i = 1; i < argv.size(); ++i) run += " '" + argv[i] + "'";
        Gdb gdb(folder.path, {"-ex", run + " < " + input}, {argv[0]});
        r.core = gdb.finish();
        r.log = gdb.log;
    } else {
        Child child = spawn(argv);
        if (!child.pump(20, [&] { return child.output.find("PIN") != std::string::npos; })) {
            r.log = "the entry never showed: " + child.output;
            return r;
        }
        Gdb gdb(folder.path, {"-ex", "continue"}, {"-p", std::to_string(child.pid)});
        if (gdb.log.find("ptrace: Operation not permitted") != std::string::npos) {
            r.skip = "gdb may not trace the process here (one that is not dumpable needs "
                     "CAP_SYS_PTRACE, as root has): " +
                     gdb.log;
            return r;
        }
        // In one write, so that the read buffers hold it whole.
        child.send(c.secret);
        child.pump(0.5);
        child.send(c.accept);
        // The child ends under gdb; its output is read meanwhile so that it never blocks. A hang
        // guard of minutes: gdb is ended (and the case fails with its log) past it.
        bool ended = false;
        for (int i = 0; i < 3 * 60 * 20 && !ended; ++i) {
            ended = waitpid(gdb.pid, nullptr, WNOHANG) == gdb.pid;
            if (!ended) child.pump(0.05);
        }
        if (ended) gdb.pid = -1;
        r.core = readFile(gdb.core);
        while (gdb.readSome()) {
        }
        r.log = gdb.log;
    }
    r.delivered = readFile(output);
    return r;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += "  " + x + "\n";
    return s;
}

class DeliveredSecret : public ::testing::TestWithParam<Case> {};

TEST_P(DeliveredSecret, LeavesNoCopyInMemory) {
    if (sanitized())
        GTEST_SKIP() << "a sanitized process's core holds the sanitizer's shadow memory: this "
                        "runs in the Release build";
    if (!haveGdb()) GTEST_SKIP() << "gdb is not installed (dev.sh installs it)";
    const Case& c = GetParam();
    const Traced r = runCase(c);
    if (!r.skip.empty()) GTEST_SKIP() << r.skip;
    ASSERT_FALSE(r.core.empty()) << "gdb took no core at exit:\n" << r.log;
    EXPECT_NE(r.log.find("Breakpoint 1, "), std::string::npos) << r.log;
    ASSERT_EQ(r.delivered.substr(0, c.secret.size()), c.secret) << "the value was not delivered:\n"
                                                                << r.log;
    const std::vector<std::string> copies = copiesIn(r.core, c.secret);
    if (c.masked)
        EXPECT_TRUE(copies.empty()) << "copies of the delivered secret in the core:\n"
                                    << joined(copies);
    else
        EXPECT_FALSE(copies.empty()) << "the search finds no copy even where nothing is wiped";
}

// Past a string's own 15 bytes, and long enough that a freed copy keeps 24 characters past the
// 16 bytes the allocator writes into a freed block.
const std::string longSecret = "Kq7Zx4v9Lm2WpRt8Yb3NcUa5Ef6GhJ0iOoPrSsTu";
const std::string shortSecret = "Hj5Ds6Fg1Ae0"; // within them
const std::string enter = "\r", f10 = "\x1b[21~";

INSTANTIATE_TEST_SUITE_P(
    Entries, DeliveredSecret,
    ::testing::Values(
        Case{"CommandPassword",
             {PCTEXT_CLI, "password", "PIN", "0", "0", "--output", "OUTPUT"},
             longSecret,
             enter},
        Case{"CommandPasswordShort",
             {PCTEXT_CLI, "password", "PIN", "0", "0", "--output", "OUTPUT"},
             shortSecret,
             enter},
        Case{"WhiptailPasswordbox",
             {PCTEXT_CLI, "--output", "OUTPUT", "--passwordbox", "PIN", "10", "40"},
             longSecret,
             enter},
        Case{"CPasswordBoxTyped", {SECRET_HOST, "box", "typed", "OUTPUT"}, longSecret, enter},
        Case{"CFormTyped", {SECRET_HOST, "form", "typed", "OUTPUT"}, shortSecret, f10},
        Case{"CPasswordBoxScripted",
             {SECRET_HOST, "box", "script", "OUTPUT"},
             shortSecret,
             enter,
             true},
        Case{"CFormScripted", {SECRET_HOST, "form", "script", "OUTPUT"}, longSecret, f10, true},
        Case{"CAlphaTyped", {SECRET_HOST, "alpha", "typed", "OUTPUT"}, longSecret, enter},
        Case{
            "CAlphaScripted", {SECRET_HOST, "alpha", "script", "OUTPUT"}, shortSecret, enter, true},
        // The same search finds what an unmasked entry keeps.
        Case{"UnmaskedInputKeepsIt",
             {PCTEXT_CLI, "input", "PIN", "0", "0", "--output", "OUTPUT"},
             longSecret,
             enter,
             false,
             false}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
