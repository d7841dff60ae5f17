// Recordings of the pctext command read back by independent readers: the asciicast file by
// Python's json module and replayed through libvterm, the GIF by giflib's decoder.
#include <gif_lib.h>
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

#include "cast_read.hpp"
#include "cli_run.hpp"
#include "vterm_screen.hpp"

namespace fs = std::filesystem;

namespace {

using clitest::Cli;
using clitest::quote;
using clitest::slurp;

class Recording : public Cli {};

TEST_F(Recording, CastReplaysToTheLastScreen) {
    struct Case {
        std::vector<std::string> args;
        int status;
        int events; // presentations that changed what the terminal shows
    };
    const Case cases[] = {
        {{"input", "--headless", "--title", "Name", "--keys", "Bob{Enter}"}, 0, 4},
        {{"message", "Backup finished.", "--headless", "--keys", "{Enter}"}, 0, 1},
        // In the screen's code page, as the screenshot shows it.
        {{"message", "Копия готова.", "--codepage", "866", "--headless", "--keys", "{Enter}"},
         0,
         1},
        // The key script runs out: the recording still ends with the screen last seen.
        {{"input", "--headless", "--masked", "--keys", "12"}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const fs::path cast = dir / "run.cast", shot = dir / "last.txt", data = dir / "data";
        std::vector<std::string> args = c.args;
        for (const char* a : {"--record", cast.c_str(), "--screenshot", shot.c_str()})
            args.emplace_back(a);
        const clitest::Outcome r = run(args);
        ASSERT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(casttest::readCast(cast, data),
                  "2 80 25 rising " + std::to_string(c.events) + "\n");
        pctext::terminal::test::Emulator vt(25, 80);
        vt.feed(slurp(data));
        EXPECT_EQ(vt.text(), slurp(shot));
    }
}

TEST_F(Recording, GifHasAFramePerKeyWaitTimedByTheTicks) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
        std::vector<int> delays; // centiseconds
    };
    // Each frame stands for 0.4 s of typing plus the virtual ticks until the next one; a refused
    // key's tone takes 5 ticks (0.2746 s), and the last frame is held for 2 s.
    const Case cases[] = {
        {{"input", "--keys", "ab{Enter}"}, 720, 400, {40, 40, 200}},
        {{"input", "--allowed", "0123456789", "--keys", "1x{Enter}"}, 720, 400, {40, 67, 200}},
        {{"input", "--adapter", "cga", "--keys", "{Enter}"}, 640, 200, {200}},
        {{"input", "--adapter", "mda", "--keys", "a{Enter}"}, 720, 350, {40, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2] + " " + c.args.back());
        const fs::path gif = dir / "run.gif";
        std::vector<std::string> args = c.args;
        for (const char* a : {"--headless", "--record", gif.c_str()}) args.emplace_back(a);
        const clitest::Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        int error = 0;
        GifFileType* file = DGifOpenFileName(gif.c_str(), &error);
        ASSERT_NE(file, nullptr) << GifErrorString(error);
        ASSERT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
        EXPECT_EQ(file->SWidth, c.width);
        EXPECT_EQ(file->SHeight, c.height);
        std::vector<int> delays;
        for (int i = 0; i < file->ImageCount; ++i) {
            GraphicsControlBlock gcb{};
            EXPECT_EQ(DGifSavedExtensionToGCB(file, i, &gcb), GIF_OK);
            delays.push_back(gcb.DelayTime);
            EXPECT_EQ(file->SavedImages[i].ImageDesc.Width, c.width);
        }
        EXPECT_EQ(delays, c.delays);
        DGifCloseFile(file, &error);
    }
}

} // namespace
