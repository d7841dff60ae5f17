// The widgets' key read: the console's non-blocking read and its one key wait.
#include "console/console.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

Key readKey() {
    for (;;) {
        const Key key = Key::fromKeyString(console::inkey());
        if (key.valid()) return key;
        console::waitForKey();
    }
}

} // namespace pctext::ui
