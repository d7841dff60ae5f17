// The theme every widget's look starts from.
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// Constant-initialised: a widget made during static initialisation finds the PC look too.
constinit Theme current{};

} // namespace

const Theme& theme() noexcept {
    return current;
}

void setTheme(const Theme& theme) {
    current = theme;
}

} // namespace pctext::ui
