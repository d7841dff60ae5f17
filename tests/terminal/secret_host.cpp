// A host that asks for a password through the C interface and hands it on, for the test that
// looks for copies of it in the process's memory afterwards.
//
//   secret_host box|form|alpha typed|script OUTPUT
//
// box: pctext_passwordBox; form: pctext_form with the masked field first and a plain one; alpha:
// pctext_ALPHA masked, under the text "PIN". typed:
// the keys come from the terminal; script: the secret is read from standard input and becomes the
// emulated PC's key script (then Enter, or F10 for the form). The value entered is written to
// OUTPUT, then the host wipes its own copies and exits; nothing of the secret is left but what
// the library kept.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.h"

namespace {

void scriptSecret(bool form) {
    char secret[64] = {};
    const ssize_t n = ::read(0, secret, sizeof secret - 1);
    std::vector<std::uint16_t> keys;
    keys.reserve(static_cast<std::size_t>(n > 0 ? n : 0) + 2);
    for (ssize_t i = 0; i < n; ++i) keys.push_back(static_cast<unsigned char>(secret[i]));
    keys.push_back(form ? 0x4400 : 0x1C0D); // F10 accepts the form, Enter the box
    pctext::emulator::scriptKeys(keys);
    ::explicit_bzero(keys.data(), keys.size() * sizeof keys[0]);
    ::explicit_bzero(secret, sizeof secret);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const bool form = std::strcmp(argv[1], "form") == 0;
    if (std::strcmp(argv[2], "script") == 0) scriptSecret(form);
    char value[PCTEXT_FIELD_CAPACITY(40)] = {};
    char other[PCTEXT_FIELD_CAPACITY(40)] = "plain";
    int status;
    if (std::strcmp(argv[1], "alpha") == 0) {
        const std::int16_t longest = 40, width = 40, colour = 0x70, edges = 0, masked = 1;
        const std::int16_t row = 1, column = 1, fieldRow = 2, on = 1;
        pctext_PUTTEXT("PIN", 3, &row, &column, &colour);
        pctext_locate(&fieldRow, &column, &on);
        char key[8] = {};
        std::size_t keyLength = 0, textLength = 0;
        pctext_ALPHA(&longest, &width, key, &keyLength, sizeof key, value, &textLength,
                     sizeof value - 1, "", 0, &colour, "", 0, &edges, &masked);
        value[textLength] = '\0';
        status = 0;
    } else if (form) {
        pctext_FormField fields[2] = {
            {"PIN", value, sizeof value, 40, 1, nullptr, 0, 0, 0},
            {"Name", other, sizeof other, 40, 0, nullptr, 0, 0, 0},
        };
        status = pctext_form("PIN", fields, 2);
    } else {
        status = pctext_passwordBox("PIN", "Log in", value, sizeof value, 40);
    }
    const int out = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || ::write(out, value, std::strlen(value)) < 0) return 3;
    ::close(out);
    ::explicit_bzero(value, sizeof value);
    return status;
}
