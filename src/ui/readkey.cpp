// The widgets' key read: the console's one key wait.
#include "console/console.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

Key readKey() {
    for (;;) {
        const Key key = Key::fromKeyString(console::keyString(*console::nextKey()));
        if (key.valid()) return key;
    }
}

} // namespace pctext::ui
