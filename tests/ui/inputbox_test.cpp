// InputBox: the keys that end it, with and without buttons, and the state's answer to each key.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

class InputBoxTest : public UiTest {};

const std::vector<std::string> okCancel = {"OK", "Cancel"};

TEST_F(InputBoxTest, KeysEndItWithTheTextTheKeyAndTheButton) {
    const struct {
        const char* keys;
        std::vector<std::string> buttons;
        Field field;
        bool escapeClears;
        std::optional<std::string> text; // run()'s
        Key key;
        std::optional<std::size_t> button;
    } cases[] = {
        {"Ann{Enter}", {}, {}, false, "Ann", Key::Enter, std::nullopt},
        {"Ann{Tab}", {}, {}, false, "Ann", Key::Enter, std::nullopt}, // Tab ends as Enter
        {"Ann{Esc}", {}, {}, false, std::nullopt, Key::Escape, std::nullopt},
        {"Ann{Esc}Bo{Enter}", {}, {}, true, "Bo", Key::Enter, std::nullopt},
        {"a{F2}", {}, {.exitKeys = {Key::F2}}, false, "a", Key::F2, std::nullopt},
        {"ab{Enter}", okCancel, {}, false, "ab", Key::Enter, 0},
        {"ab{Tab}{Enter}", okCancel, {}, false, "ab", Key::Enter, 0},
        {"ab{Tab} ", okCancel, {}, false, "ab", Key::Space, 0},
        {"ab{Tab}{Tab}{Enter}", okCancel, {}, false, std::nullopt, Key::Enter, 1},
        {"ab{Down}{Right}{Right}{Enter}", okCancel, {}, false, std::nullopt, Key::Enter, 1},
        {"ab{Shift-Tab}{Enter}", okCancel, {}, false, std::nullopt, Key::Enter, 1},
        {"ab{Tab}{Tab}{Tab}c{Enter}", okCancel, {}, false, "abc", Key::Enter, 0}, // round
        {"ab{Tab}{Left}c{Enter}", okCancel, {}, false, "abc", Key::Enter, 0}, // back to the field
        {"ab{Tab}{Esc}", okCancel, {}, false, std::nullopt, Key::Escape, std::nullopt},
        {"ab{Esc}c{Tab}{Esc}{Enter}", okCancel, {}, true, "c", Key::Enter, 0},
        {"ab{F2}", okCancel, {.exitKeys = {Key::F2}}, false, "ab", Key::F2, std::nullopt},
        {"ab{F3}{Enter}", okCancel, {.exitKeys = {Key::F2}}, false, "ab", Key::Enter, 0},
        // Left at the text's start only, with exitAtEdges.
        {"ab{Left}{Left}{Left}",
         okCancel,
         {.exitKeys = {Key::Left}, .exitAtEdges = true},
         false,
         "ab",
         Key::Left,
         std::nullopt},
        {"ab{Left}{Left}{Left}x{Enter}",
         okCancel,
         {.exitKeys = {Key::Left}},
         false,
         "xab",
         Key::Enter,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const InputBox box{.text = "Name?",
                           .field = c.field,
                           .buttons = c.buttons,
                           .escapeClears = c.escapeClears};
        fresh();
        keys(c.keys);
        EXPECT_EQ(box.run(), c.text);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        fresh();
        keys(c.keys);
        const Edited e = box.runEdited();
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.button, c.button);
        EXPECT_EQ(row(12), ""); // closed
    }
}

TEST_F(InputBoxTest, TheStateTellsWhatBecameOfEachKey) {
    console::locate(std::nullopt, std::nullopt, 0);
    {
        InputBoxState box({.text = "Name?", .field = {.maxLength = 3}, .buttons = okCancel});
        const struct {
            Key key;
            Outcome outcome;
            std::string text;
            bool onButtons;
        } steps[] = {
            {Key::character('a'), Outcome::Taken, "a", false},
            {Key::F1, Outcome::Ignored, "a", false},
            {Key::Up, Outcome::Ignored, "a", false},
            {Key::Down, Outcome::Taken, "a", true},
            {Key::character('b'), Outcome::Ignored, "a", true},
            {Key::Left, Outcome::Taken, "a", false},
            {Key::Enter, Outcome::Ended, "a", false},
            {Key::character('c'), Outcome::Ignored, "a", false},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.key.name());
            box.draw();
            EXPECT_EQ(box.handle(s.key), s.outcome);
            EXPECT_EQ(box.result().text, s.text);
            EXPECT_EQ(box.onButtons(), s.onButtons);
        }
        EXPECT_TRUE(box.ended());
        EXPECT_EQ(box.result().button, std::optional<std::size_t>(0));
    }
    EXPECT_FALSE(console::cursorVisible()); // hidden again, as it was
    EXPECT_EQ(waits, 0);
}

} // namespace
