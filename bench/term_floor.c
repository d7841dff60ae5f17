/* The least a program can do in the T2 and T3 workloads under the pty harness, as a floor for
 * the CPU figures: take the terminal (raw mode, alternate screen), for every key one sleep in
 * poll, one read and one short write; for each T3 prompt one write, one sleep for the tone and
 * the wait for Enter; then give the terminal back. It draws nothing that the workloads ask for.
 *
 *   term_floor t2 | t3
 */
#define _DEFAULT_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static int fd;

static void put(const char* s) {
    if (write(fd, s, strlen(s)) < 0) return;
}

/* Sleeps until a byte comes; the byte, or -1. */
static int key(void) {
    char c;
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, -1) < 0) return -1;
    return read(fd, &c, 1) == 1 ? c : -1;
}

int main(int argc, char** argv) {
    const char* which = argc > 1 ? argv[1] : "";
    fd = open("/dev/tty", O_RDWR);
    if (fd < 0) return 1;
    struct termios saved, raw;
    tcgetattr(fd, &saved);
    raw = saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    put("\x1b[?1049h\x1b[H\x1b[2J");
    if (strcmp(which, "t2") == 0) {
        for (int c; (c = key()) != '\r';)
            if (c >= 0) put("\x1b[12;10Hx");
    } else if (strcmp(which, "t3") == 0) {
        for (int i = 0; i < 20; ++i) {
            put("\x1b[24H*** Message\a");
            const struct timespec tone = {0, 549000000}; /* 10 ticks */
            nanosleep(&tone, NULL);
            while (key() != '\r') {
            }
            put("\x1b[24HXXXX");
        }
    }
    put("\x1b[?1049l");
    tcsetattr(fd, TCSADRAIN, &saved);
    return 0;
}
