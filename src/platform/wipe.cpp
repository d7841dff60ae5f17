// Wiping a masked entry's copies.
#include <cstring>
#include <string>

#include "platform/platform.hpp"

namespace pctext::platform {

void wipe(std::string& secret) {
    secret.resize(secret.capacity());
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace pctext::platform
