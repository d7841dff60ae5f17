// What the backend takes from terminfo and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/terminal/terminal.hpp"

namespace {

// Sets environment variables for one test and puts them back afterwards.
class Environment {
  public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

pctext::terminal::Description describeAs(Environment& env, const char* term, const char* tmux,
                                         const char* colourTerm = nullptr) {
    env.set("TERM", term);
    env.set("TMUX", tmux);
    env.set("STY", nullptr);
    env.set("COLORTERM", colourTerm);
    return pctext::terminal::describe(-1);
}

TEST(TerminalDescription, RepeatNeverFromTheDescriptionAlone) {
    // Only the start-up probe turns the repeat sequence on: tmux and screen drop it under a
    // TERM that lists it, with or without TMUX and STY in the environment.
    Environment env;
    const struct {
        const char* term;
        const char* tmux;
        const char* sty;
    } cases[] = {{"xterm-256color", nullptr, nullptr},
                 {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr},
                 {"xterm-256color", nullptr, "1234.pts-0.host"},
                 {"tmux-256color", nullptr, nullptr}};
    for (const auto& c : cases) {
        const auto d = describeAs(env, c.term, c.tmux);
        env.set("STY", c.sty);
        EXPECT_FALSE(pctext::terminal::describe(-1).caps.rep) << c.term;
        EXPECT_FALSE(d.caps.rep) << c.term;
    }
    const auto xterm = describeAs(env, "xterm-256color", nullptr);
    EXPECT_TRUE(xterm.caps.ech);
    EXPECT_TRUE(xterm.caps.hpa);
}

TEST(TerminalDescription, PaddingIsNeverWrittenAsText) {
    // vt100 (infocmp): sgr0=\E[m^O$<2>, clear=\E[H\E[J$<50>, and no alternate screen.
    Environment env;
    const auto vt100 = describeAs(env, "vt100", nullptr);
    const struct {
        const char* name;
        std::string value, bytes;
    } strings[] = {{"sgr0", vt100.resetAttributes, "\x1b[m\x0f"},
                   {"clear", vt100.clearScreen, "\x1b[H\x1b[J"}};
    for (const auto& s : strings) {
        ASSERT_GE(s.value.size(), s.bytes.size()) << s.name;
        EXPECT_EQ(s.value.substr(0, s.bytes.size()), s.bytes) << s.name;
        // What follows can only be pad characters (NUL).
        EXPECT_EQ(s.value.find_first_not_of('\0', s.bytes.size()), std::string::npos) << s.name;
    }
    EXPECT_TRUE(vt100.enterScreen.empty());
    EXPECT_TRUE(vt100.leaveScreen.empty());
}

TEST(TerminalDescription, ColoursAndConsole) {
    Environment env;
    using pctext::terminal::ColourMode;
    EXPECT_EQ(describeAs(env, "xterm-256color", nullptr).caps.colour, ColourMode::Sixteen);
    EXPECT_EQ(describeAs(env, "xterm-256color", nullptr, "truecolor").caps.colour,
              ColourMode::Truecolour);
    const auto console = describeAs(env, "linux", nullptr, "truecolor");
    EXPECT_TRUE(console.linuxConsole);
    EXPECT_NE(console.caps.colour, ColourMode::Truecolour); // the console has no 24-bit colour
    EXPECT_FALSE(describeAs(env, "dumb", nullptr).addressable);
}

} // namespace
