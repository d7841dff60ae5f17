// InputBox: the keys that end it, with and without buttons, and the state's answer to each key.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

// Plays each key script against the same InputBox in three ways: run() for the text, runEdited()
// for the key and button, and InputBoxState fed by hand for the answer to each key. The three must
// agree on how the box ended. A second test follows the state step by step and checks where the
// focus is and that the cursor is put back.
class InputBoxTest : public UiTest {};

const std::vector<std::string> okCancel = {"OK", "Cancel"};
constexpr Outcome accepted = Outcome::accepted(), cancelled = Outcome::cancelled(),
                  pressed0 = Outcome::pressed(0), pressed1 = Outcome::pressed(1);

// Enter in the text field counts as the first button in the result, but the state answers
// accepted, not pressed. Tab and Shift+Tab go round through text and buttons, whereas Right stops
// at the last button and Left from the first returns to the text. With escapeClears, Escape on a
// button neither cancels nor clears: c survives and the next Enter still presses OK. An exit key
// ends the box without a button. Left as an exit key needs exitAtEdges: in ab two presses reach
// the start and the third leaves; without it the cursor just stays there.
TEST_F(InputBoxTest, KeysEndItWithTheTextTheKeyAndTheButton) {
    const struct {
        const char* keys;
        std::vector<std::string> buttons;
        Field field;
        bool escapeClears;
        std::optional<std::string> text; // run()'s
        Key key;
        std::optional<std::size_t> button;
        Outcome ending; // the state's answer to the last key
    } cases[] = {
        {"Ann{Enter}", {}, {}, false, "Ann", Key::Enter, std::nullopt, accepted},
        {"Ann{Tab}", {}, {}, false, "Ann", Key::Enter, std::nullopt, accepted}, // Tab as Enter
        {"Ann{Esc}", {}, {}, false, std::nullopt, Key::Escape, std::nullopt, cancelled},
        {"Ann{Esc}Bo{Enter}", {}, {}, true, "Bo", Key::Enter, std::nullopt, accepted},
        {"a{F2}", {}, {.exitKeys = {Key::F2}}, false, "a", Key::F2, std::nullopt, accepted},
        {"ab{Enter}", okCancel, {}, false, "ab", Key::Enter, 0, accepted},
        {"ab{Tab}{Enter}", okCancel, {}, false, "ab", Key::Enter, 0, pressed0},
        {"ab{Tab} ", okCancel, {}, false, "ab", Key::Space, 0, pressed0},
        {"ab{Tab}{Tab}{Enter}", okCancel, {}, false, std::nullopt, Key::Enter, 1, pressed1},
        {"ab{Down}{Right}{Right}{Enter}",
         okCancel,
         {},
         false,
         std::nullopt,
         Key::Enter,
         1,
         pressed1},
        {"ab{Shift-Tab}{Enter}", okCancel, {}, false, std::nullopt, Key::Enter, 1, pressed1},
        {"ab{Tab}{Tab}{Tab}c{Enter}", okCancel, {}, false, "abc", Key::Enter, 0, accepted}, // round
        {"ab{Tab}{Left}c{Enter}", okCancel, {}, false, "abc", Key::Enter, 0, accepted},     // back
        {"ab{Tab}{Esc}", okCancel, {}, false, std::nullopt, Key::Escape, std::nullopt, cancelled},
        {"ab{Esc}c{Tab}{Esc}{Enter}", okCancel, {}, true, "c", Key::Enter, 0, pressed0},
        {"ab{F2}", okCancel, {.exitKeys = {Key::F2}}, false, "ab", Key::F2, std::nullopt, accepted},
        {"ab{F3}{Enter}", okCancel, {.exitKeys = {Key::F2}}, false, "ab", Key::Enter, 0, accepted},
        // Left at the text's start only, with exitAtEdges.
        {"ab{Left}{Left}{Left}",
         okCancel,
         {.exitKeys = {Key::Left}, .exitAtEdges = true},
         false,
         "ab",
         Key::Left,
         std::nullopt,
         accepted},
        {"ab{Left}{Left}{Left}x{Enter}",
         okCancel,
         {.exitKeys = {Key::Left}},
         false,
         "xab",
         Key::Enter,
         0,
         accepted},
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
        // The first run used up its script and left its screens behind, so the second starts from
        // a new PC with the keys scripted again.
        fresh();
        keys(c.keys);
        const Edited e = box.runEdited();
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.button, c.button);
        EXPECT_EQ(row(12), ""); // closed
        // The state by hand: the last key's answer is the ending, the others were not.
        fresh();
        const std::vector<std::uint16_t> script = emulator::parseKeys(c.keys);
        InputBoxState state(box);
        Outcome last;
        for (std::size_t k = 0; k < script.size(); ++k) {
            // Keys after an early ending would overwrite `last` and hide the fault, so the test
            // stops at once.
            ASSERT_FALSE(state.ended()) << "key " << k;
            state.draw();
            last = state.handle(Key::fromWord(script[k]));
        }
        EXPECT_EQ(last.kind, c.ending.kind);
        EXPECT_EQ(last.button, c.ending.button);
        EXPECT_TRUE(state.ended());
    }
}

// Up is ignored in the text while Down moves to the buttons, where letters are ignored instead of
// typed. After Enter the state takes nothing more.
TEST_F(InputBoxTest, TheStateTellsWhatBecameOfEachKey) {
    console::locate(std::nullopt, std::nullopt, 0);
    {
        // The inner block ends the state's life before the cursor is checked, since the cursor is
        // expected back as it was once the box is gone.
        InputBoxState box({.text = "Name?", .field = {.maxLength = 3}, .buttons = okCancel});
        const struct {
            Key key;
            Outcome outcome;
            std::string text;
            bool onButtons;
        } steps[] = {
            {Key::character('a'), Outcome::taken(), "a", false},
            {Key::F1, Outcome::ignored(), "a", false},
            {Key::Up, Outcome::ignored(), "a", false},
            {Key::Down, Outcome::taken(), "a", true},
            {Key::character('b'), Outcome::ignored(), "a", true},
            {Key::Left, Outcome::taken(), "a", false},
            {Key::Enter, Outcome::accepted(), "a", false},
            {Key::character('c'), Outcome::ignored(), "a", false},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.key.name());
            box.draw();
            EXPECT_EQ(box.handle(s.key), s.outcome);
            EXPECT_EQ(box.result().text, s.text);
            EXPECT_EQ(box.onButtons(), s.onButtons);
        }
        EXPECT_TRUE(box.ended());
        // Enter was pressed in the text, not on OK, and the result still names button 0.
        EXPECT_EQ(box.result().button, std::optional<std::size_t>(0));
    }
    EXPECT_FALSE(console::cursorVisible()); // hidden again, as it was
    // The state itself does not wait for keys; the caller hands them over, so a host can run it
    // inside its own loop.
    EXPECT_EQ(waits, 0);
}

} // namespace
