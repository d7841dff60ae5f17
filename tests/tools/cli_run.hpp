// Runs the pctext command for the tests: as a program (standard input from /dev/null, never a
// terminal) and inside shell scripts, each test in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Cli : public ::testing::Test {
  public:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pctext-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the command with standard input from /dev/null (never a terminal), or from a file
    // that holds `input`.
    Outcome run(const std::vector<std::string>& args, const std::string* input = nullptr) {
        std::string in = "/dev/null";
        if (input != nullptr) {
            in = (dir / "stdin").string();
            std::ofstream(in, std::ios::binary) << *input;
        }
        std::string cmd = quote(PCTEXT_CLI);
        // Appended piece by piece: GCC 12 at -O3 warns falsely about " " + std::string.
        for (const std::string& a : args) cmd.append(" ").append(quote(a));
        const fs::path out = dir / "stdout", err = dir / "stderr";
        cmd.append(" <").append(quote(in)).append(" >").append(quote(out.string()));
        cmd.append(" 2>").append(quote(err.string()));
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }
};

// Runs a shell script with $PCTEXT naming the command; its standard output and exit status.
inline Outcome shell(const std::string& script) {
    const std::string cmd =
        "PCTEXT=" + quote(PCTEXT_CLI) + " bash -c " + quote(script) + " </dev/null 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        const int raw = ::pclose(p);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out, ""};
    }
    return {-1, "", ""};
}

} // namespace clitest
