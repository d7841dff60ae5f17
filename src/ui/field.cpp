// edit(Field): ALPHA with its options in a struct and Keys for its exit keys.
#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "pctext/console.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// While a field lists Escape as an exit key, the key read hands Escape (0x011B) to ALPHA as the
// extended key of its scan code, which the field lists in ALPHA's exit keys.
constexpr std::uint8_t escapeScan = 0x01;

std::uint16_t escapeAsExtended(std::uint16_t word) {
    return (word & 0xFF) == 27 ? static_cast<std::uint16_t>(escapeScan << 8) : word;
}

class EscapeFilter {
  public:
    explicit EscapeFilter(bool on)
        : on_(on), previous_(on ? console::setKeyFilter(&escapeAsExtended) : nullptr) {}
    ~EscapeFilter() {
        if (on_) console::setKeyFilter(previous_);
    }
    EscapeFilter(const EscapeFilter&) = delete;
    EscapeFilter& operator=(const EscapeFilter&) = delete;

  private:
    bool on_;
    console::KeyFilter previous_;
};

} // namespace

Edited edit(const Field& field) {
    std::string exitKeys;
    bool escapeExits = false;
    for (const Key& key : field.exitKeys) {
        if (key == Key::Escape) {
            escapeExits = true;
            exitKeys += static_cast<char>(escapeScan);
        } else if (key.isExtended()) {
            exitKeys += static_cast<char>(key.scan());
        } else if (key != Key::Enter && key != Key::Tab) {
            // ALPHA ends only at extended keys: a character here is a programming error.
            console::illegalFunctionCall();
        }
    }
    const auto row = static_cast<std::int16_t>(field.row > 0 ? field.row : console::cursorRow());
    const auto column =
        static_cast<std::int16_t>(field.column > 0 ? field.column : console::cursorColumn());
    const bool wasVisible = console::cursorVisible();
    console::locate(row, column, 1); // stops for a place off the screen

    // The field stays within its row; a longer text than maxLength is cut to it.
    const int maxLength = std::clamp(field.maxLength, 1, 255);
    const int room = 80 - column + 1;
    const int width = std::clamp(field.width > 0 ? field.width : maxLength, 1, room);
    std::string text = field.text.substr(0, static_cast<std::size_t>(maxLength));
    std::string key;
    {
        const EscapeFilter filter(escapeExits);
        ALPHA(static_cast<std::int16_t>(maxLength), static_cast<std::int16_t>(width), key, text,
              exitKeys, field.colour, field.allowed, field.exitAtEdges ? 1 : 0,
              field.masked ? 1 : 0);
    }
    if (!wasVisible) console::locate(std::nullopt, std::nullopt, 0);
    Key ended = Key::fromKeyString(key);
    if (escapeExits && ended == Key::extended(escapeScan)) ended = Key::Escape;
    return {text, ended};
}

} // namespace pctext::ui
