// presentNow: the display brought up to date at a widget's request.
#include "console/console.hpp"
#include "platform/platform.hpp"

namespace pctext::console {

void presentNow() {
    platform::present();
}

} // namespace pctext::console
