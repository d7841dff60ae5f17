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

TEST(TerminalDescription, RepeatOnlyOutsideMultiplexers) {
    Environment env;
    const auto xterm = describeAs(env, "xterm-256color", nullptr);
    EXPECT_TRUE(xterm.caps.rep);
    EXPECT_TRUE(xterm.caps.ech);
    EXPECT_TRUE(xterm.caps.hpa);
    // tmux and screen drop the repeat sequence even under a TERM that lists it.
    EXPECT_FALSE(describeAs(env, "xterm-256color", "/tmp/tmux-0/default,1,0").caps.rep);
    env.set("STY", "1234.pts-0.host");
    env.set("TMUX", nullptr);
    EXPECT_FALSE(pctext::terminal::describe(-1).caps.rep);
    // tmux's own description has no repeat to begin with.
    EXPECT_FALSE(describeAs(env, "tmux-256color", "/tmp/tmux-0/default,1,0").caps.rep);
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
