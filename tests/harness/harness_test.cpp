// Any host runs headless from PCTEXT_DISPLAY, PCTEXT_KEYS, PCTEXT_SCREENSHOT, PCTEXT_FRAMES and
// PCTEXT_RECORD, with no code of its own for it.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cast_read.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "vterm_screen.hpp"

namespace {

namespace fs = std::filesystem;

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class Harness : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        char name[] = "/tmp/pctext-harness-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `program` with no terminal and these settings alone (the others unset).
    Outcome run(const char* program, const std::map<std::string, std::string>& settings,
                const std::string& arguments = "") {
        std::string cmd = "env -u PCTEXT_DISPLAY -u PCTEXT_KEYS -u PCTEXT_SCREENSHOT "
                          "-u PCTEXT_FRAMES -u PCTEXT_RECORD";
        for (const auto& [name, value] : settings)
            cmd.append(" ").append(quote(name + "=" + value));
        cmd.append(" setsid -w ").append(quote(program)).append(" ").append(arguments);
        cmd.append(" </dev/null >").append(quote((dir / "out").string()));
        cmd.append(" 2>").append(quote((dir / "err").string()));
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
    }
};

const std::string ranOut = "pctext: the key script ran out while the program waited for a key\n";
// The wizard's screens, told by their titles in the top frame line.
bool shows(const std::string& screen, const std::string& title) {
    return screen.find("═ " + title + " ═") != std::string::npos;
}

TEST_F(Harness, ARunToTheEndGivesTheProgramsResultAndTheLastScreenSeen) {
    const fs::path shot = dir / "last.txt";
    const Outcome o = run(
        WIZARD, {{"PCTEXT_DISPLAY", "emulated"},
                 {"PCTEXT_KEYS", "{Enter}{Enter}{Enter}{Tab}ada{Tab}pw{F10}{Enter}{Enter}{Enter}"},
                 {"PCTEXT_SCREENSHOT", shot.string()}});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "type: Standard\ncomponents: Documentation, Development headers, Fonts\n"
                     "host: pc1\nuser: ada\npassword: 2 characters\nport: 22\n");
    EXPECT_EQ(o.err, "");
    // The last key wait was the closing box's (the screen at exit is blank again).
    const std::string screen = slurp(shot);
    EXPECT_TRUE(shows(screen, "Done")) << screen;
    EXPECT_NE(screen.find("Installed."), std::string::npos) << screen;
}

TEST_F(Harness, TheWizardInCGoesTheSameWay) {
    // The same keys as the C++ wizard's: the same answers, and a refused port on the way (70000,
    // then 8080 after clearing it).
    const std::string keys = "{Enter}{Enter}{Enter}{Tab}ada{Tab}pw{Tab}{End}{Backspace}{Backspace}"
                             "70000{F10}{End}{Backspace}{Backspace}{Backspace}{Backspace}"
                             "{Backspace}8080{F10}{Enter}{Enter}{Enter}";
    const std::string answers = "type: Standard\ncomponents: Documentation, Development headers, "
                                "Fonts\nhost: pc1\nuser: ada\npassword: 2 characters\n"
                                "port: 8080\n";
    for (const char* program : {WIZARD, WIZARD_C}) {
        SCOPED_TRACE(program);
        const Outcome o = run(program, {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_KEYS", keys}});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, answers);
    }
    // F8 empties the port: 65536 refused, then typed again as 65535 (not appended to the
    // refused digits: the field is full).
    const std::string cleared = "{Enter}{Enter}{Enter}{Tab}ada{Tab}pw{Tab}{F8}65536{F10}{F8}"
                                "65535{F10}{Enter}{Enter}{Enter}";
    for (const char* program : {WIZARD, WIZARD_C}) {
        SCOPED_TRACE(program);
        const Outcome o = run(program, {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_KEYS", cleared}});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out.substr(o.out.find("port: ")), "port: 65535\n");
    }
    // Escape goes back a step: from the form to the components, to the install types.
    const std::string back = "{Enter}{Down}{Enter}{Enter}{Esc}{Esc}{Up}{Enter}{Enter}{Tab}ada"
                             "{F10}{Enter}{Enter}{Enter}";
    for (const char* program : {WIZARD, WIZARD_C}) {
        SCOPED_TRACE(program);
        const Outcome o = run(program, {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_KEYS", back}});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out.substr(0, 15), "type: Standard\n");
    }
}

TEST_F(Harness, AScriptThatRunsOutEndsTheRunWithTheScreenshotAndStatus3) {
    const fs::path shot = dir / "last.txt";
    // Next, Standard, then Escape twice: back to the install types, back to the welcome box.
    const Outcome o = run(WIZARD, {{"PCTEXT_DISPLAY", "emulated"},
                                   {"PCTEXT_KEYS", "{Enter}{Enter}{Esc}{Esc}"},
                                   {"PCTEXT_SCREENSHOT", shot.string()}});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, ranOut);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(shows(slurp(shot), "Welcome")) << slurp(shot);
}

TEST_F(Harness, NoKeyScriptEndsAtTheFirstKeyWait) {
    const Outcome o = run(WIZARD, {{"PCTEXT_DISPLAY", "emulated"}});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, ranOut);
}

// The UTF-8 host: its greeting in a window, covered by another (the first key wait), given back
// when that one closes (the field's key wait), and handed back by the field as it came. The
// rows as the display shows them, written down from the layout: the window at rows 8-16 and
// columns 17-62, the greeting from row 10, column 20; the window over it from column 26.
TEST_F(Harness, TheGreetingsComeBackWholeFromUnderAWindowAndFromTheField) {
    const fs::path frames = dir / "frames";
    const Outcome o = run(GREETINGS, {{"PCTEXT_DISPLAY", "emulated"},
                                      {"PCTEXT_KEYS", "x{Enter}"},
                                      {"PCTEXT_SCREENSHOT", (dir / "last.txt").string()},
                                      {"PCTEXT_FRAMES", frames.string()}});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "Grüße, Привет, 日本語\n");
    const auto rowOf = [](const std::string& screen, int row) {
        std::istringstream in(screen);
        std::string line;
        for (int r = 1; r <= row; ++r) std::getline(in, line);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    };
    const std::string covered = slurp(frames / "0001.txt");
    EXPECT_EQ(rowOf(covered, 10).rfind("                │  Grüße,┌", 0), 0u) << covered;
    EXPECT_EQ(rowOf(covered, 10).find("日本語"), std::string::npos) << covered;
    const std::string back = slurp(frames / "0002.txt");
    EXPECT_EQ(rowOf(back, 10), "                │  Grüße, Привет, 日本語                     │")
        << back;
    EXPECT_EQ(rowOf(back, 11), "                │  21 cells wide                             │");
    EXPECT_EQ(rowOf(back, 14), "                │  Grüße, Привет, 日本語                     │");
}

// The key script is typed as a terminal types it, as the command's --keys: UTF-8, "é" one key.
TEST_F(Harness, TheKeyScriptIsUtf8AsTheCommandsKeys) {
    const Outcome o =
        run(GREETINGS, {{"PCTEXT_DISPLAY", "emulated"},
                        {"PCTEXT_KEYS", "x{Backspace}{Backspace}{Backspace}é{Enter}"}});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "Grüße, Привет, é\n");
}

TEST_F(Harness, FramesHoldTheScreenAtEveryKeyWait) {
    const fs::path frames = dir / "frames";
    const Outcome o = run(WIZARD, {{"PCTEXT_DISPLAY", "emulated"},
                                   {"PCTEXT_KEYS", "{Enter}"},
                                   {"PCTEXT_SCREENSHOT", (dir / "last.txt").string()},
                                   {"PCTEXT_FRAMES", frames.string()}});
    EXPECT_EQ(o.status, 3);
    // The welcome box's wait, then the menu's, where the script ran out.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(frames)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0001.txt", "0002.txt"}));
    EXPECT_TRUE(shows(slurp(frames / "0001.txt"), "Welcome"));
    EXPECT_TRUE(shows(slurp(frames / "0002.txt"), "Install type"));
    EXPECT_FALSE(shows(slurp(frames / "0002.txt"), "Welcome"));
    EXPECT_EQ(slurp(frames / "0002.txt"), slurp(dir / "last.txt"));
}

TEST_F(Harness, ARecordingIsTheCommandsRecording) {
    // The welcome box's wait and the menu's, where the script runs out: two screens.
    const fs::path cast = dir / "run.cast", gif = dir / "run.gif", shot = dir / "last.txt";
    const Outcome o = run(WIZARD, {{"PCTEXT_DISPLAY", "emulated"},
                                   {"PCTEXT_KEYS", "{Enter}"},
                                   {"PCTEXT_SCREENSHOT", shot.string()},
                                   {"PCTEXT_RECORD", cast.string()}});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, ranOut);
    EXPECT_EQ(casttest::readCast(cast, dir / "data"), "2 80 25 rising 2\n");
    // Replayed by libvterm, it ends on the screen last seen.
    pctext::terminal::test::Emulator vt(25, 80);
    vt.feed(slurp(dir / "data"));
    EXPECT_EQ(vt.text(), slurp(shot));
    EXPECT_TRUE(shows(vt.text(), "Install type")) << vt.text();

    // As a GIF (the extension's case ignored): a frame a key wait, 720 x 400 on the VGA, each
    // frame but the last shown for 0.4 s of typing (no ticks pass), the last for 2 s.
    const fs::path upper = dir / "RUN.GIF";
    const Outcome g = run(WIZARD, {{"PCTEXT_DISPLAY", "emulated"},
                                   {"PCTEXT_KEYS", "{Enter}{Down}"},
                                   {"PCTEXT_RECORD", upper.string()}});
    EXPECT_EQ(g.status, 3);
    int error = 0;
    GifFileType* file = DGifOpenFileName(upper.c_str(), &error);
    ASSERT_NE(file, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
    EXPECT_EQ(file->SWidth, 720);
    EXPECT_EQ(file->SHeight, 400);
    std::vector<int> delays;
    for (int i = 0; i < file->ImageCount; ++i) {
        GraphicsControlBlock gcb{};
        EXPECT_EQ(DGifSavedExtensionToGCB(file, i, &gcb), GIF_OK);
        delays.push_back(gcb.DelayTime);
    }
    EXPECT_EQ(delays, (std::vector<int>{40, 40, 200}));
    DGifCloseFile(file, &error);

    // One that cannot be written at the end (a folder of that name): status 3, whatever the
    // program's own status would have been (here 1, left at the welcome box).
    for (const char* name : {"taken.cast", "taken.gif"}) {
        fs::create_directory(dir / name);
        const Outcome t = run(WIZARD, {{"PCTEXT_DISPLAY", "emulated"},
                                       {"PCTEXT_KEYS", "{Esc}"},
                                       {"PCTEXT_RECORD", (dir / name).string()}});
        EXPECT_EQ(t.status, 3) << name;
        EXPECT_EQ(t.err, "pctext: PCTEXT_RECORD: cannot write " + (dir / name).string() +
                             ": Is a directory\n");
    }
}

TEST_F(Harness, SettingsThatCannotBeServedEndTheRunBeforeItDraws) {
    struct Case {
        const char* program;
        std::map<std::string, std::string> settings;
        int status;
        std::string message;
    };
    const std::string missing = (dir / "no-such-folder" / "x.png").string();
    const Case cases[] = {
        {WIDGETS,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_SCREENSHOT", (dir / "x.png").string()}},
         2,
         "pctext: PCTEXT_SCREENSHOT needs the program linked with pctext::screenshot "
         "(pkg-config pctext-screenshot); nothing is run\n"},
        {WIDGETS,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_FRAMES", (dir / "f").string()}},
         2,
         "pctext: PCTEXT_FRAMES needs the program linked with pctext::screenshot (pkg-config "
         "pctext-screenshot); nothing is run\n"},
        {WIDGETS,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_RECORD", (dir / "r.cast").string()}},
         2,
         "pctext: PCTEXT_RECORD needs the program linked with pctext::screenshot (pkg-config "
         "pctext-screenshot); nothing is run\n"},
        {WIZARD,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_RECORD", (dir / "r.mp4").string()}},
         2,
         "pctext: PCTEXT_RECORD: name a .cast or .gif file\n"},
        {WIZARD,
         {{"PCTEXT_DISPLAY", "emulated"},
          {"PCTEXT_RECORD", (dir / "no-such-folder" / "r.gif").string()}},
         3,
         "pctext: PCTEXT_RECORD: cannot write " + (dir / "no-such-folder" / "r.gif").string() +
             ": the folder " + (dir / "no-such-folder").string() + " does not exist\n"},
        {WIZARD,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_KEYS", "{Enter}{Bogus}"}},
         2,
         "pctext: PCTEXT_KEYS: unknown key name {Bogus}\n"},
        {WIZARD,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_SCREENSHOT", (dir / "x.gif").string()}},
         2,
         "pctext: PCTEXT_SCREENSHOT: name a .png, .txt, .ans or .html file\n"},
        {WIZARD,
         {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_SCREENSHOT", missing}},
         3,
         "pctext: PCTEXT_SCREENSHOT: cannot write " + missing + ": the folder " +
             (dir / "no-such-folder").string() + " does not exist\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.program, c.settings);
        EXPECT_EQ(o.status, c.status) << c.message;
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(o.out, "") << c.message;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    EXPECT_FALSE(fs::exists(dir / "f"));
    EXPECT_FALSE(fs::exists(dir / "r.cast"));
    EXPECT_FALSE(fs::exists(dir / "r.mp4"));
}

TEST_F(Harness, WithoutATerminalTheSettingsServeAsWell) {
    // No PCTEXT_DISPLAY, no terminal (setsid): the key script alone runs it.
    const Outcome o = run(WIZARD, {{"PCTEXT_KEYS", "{Esc}"}});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "left\n");
    EXPECT_EQ(o.err, "");
    // With no settings at all it says that there is no terminal, as before.
    const Outcome bare = run(WIZARD, {});
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.err, "pctext: no terminal to show the screen on (run it in a terminal, or give "
                        "the emulated PC a key script)\n");
}

TEST_F(Harness, AProgramThatScriptsTheEmulatedPcItselfIsLeftAlone) {
    // The widgets example runs its own --keys script and catches its end itself.
    const Outcome o =
        run(WIDGETS, {{"PCTEXT_DISPLAY", "emulated"}, {"PCTEXT_KEYS", "q"}}, "--keys S");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind("widgets: ", 0), 0u) << o.err;
}

TEST(HarnessInProcess, AProgramThatSetsUpTheEmulatedPcLaterTakesTheRunOver) {
    // The harness starts at the first use; the power cycle after it hands the run to the program,
    // which then sees its own script's end as an exception.
    EXPECT_EXIT(
        {
            ::setenv("PCTEXT_DISPLAY", "emulated", 1);
            ::unsetenv("PCTEXT_KEYS");
            pctext::PUTTEXT("first use", 1, 1, 7);
            pctext::emulator::powerCycle();
            try {
                (void)pctext::ui::readKey();
            } catch (const pctext::emulator::KeyScriptExhausted&) {
                std::_Exit(7);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
