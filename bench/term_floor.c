/* The least a terminal program can do in the workloads under the pty harness, as a floor for the
 * CPU figures. It takes the terminal (raw mode with VMIN=1, the alternate screen) and then:
 *   t1  one write per presented step (16 a round, ROUNDS rounds, default 50)
 *   t2  per key exactly one blocking read, which takes the whole key sequence, and one write;
 *       with PAGES, it also reads and writes a byte in each of PAGES pages of memory a key
 *       (what touching that much memory after each sleep costs: bench/README.md)
 *   t3  per prompt one write, one sleep for the tone, reads until Enter, one write (COUNT
 *       prompts, default 20)
 * and gives the terminal back. It draws nothing that the workloads ask for.
 *
 *   term_floor t1 [ROUNDS] | t2 [PAGES] | t3 [COUNT]
 */
#define _DEFAULT_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static int fd;
static unsigned char pages[1024 * 4096];

static void put(const char* s) {
    if (write(fd, s, strlen(s)) < 0) return;
}

/* Blocks until input comes; whether it held a carriage return (the end), or the input ended. */
static int readHasEnter(void) {
    char b[64];
    const ssize_t n = read(fd, b, sizeof b);
    return n <= 0 || memchr(b, '\r', (size_t)n) != NULL;
}

int main(int argc, char** argv) {
    const char* which = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? atoi(argv[2]) : 0;
    fd = open("/dev/tty", O_RDWR);
    if (fd < 0) return 1;
    struct termios saved, raw;
    tcgetattr(fd, &saved);
    raw = saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    put("\x1b[?1049h\x1b[H\x1b[2J");
    if (strcmp(which, "t1") == 0) {
        for (int step = 0; step < 16 * (count > 0 ? count : 50); ++step) put("\x1b[3;5Hx");
    } else if (strcmp(which, "t2") == 0) {
        const int touched = count < 0 ? 0 : count > 1024 ? 1024 : count;
        unsigned sum = 0;
        while (!readHasEnter()) {
            for (int i = 0; i < touched; ++i) {
                sum += pages[(size_t)i * 4096];
                pages[(size_t)i * 4096 + 1] = (unsigned char)sum;
            }
            put("\x1b[12;10Hx");
        }
    } else if (strcmp(which, "t3") == 0) {
        for (int i = 0; i < (count > 0 ? count : 20); ++i) {
            put("\x1b[24H*** Message\a");
            const struct timespec tone = {0, 549000000}; /* 10 ticks */
            nanosleep(&tone, NULL);
            while (!readHasEnter()) {
            }
            put("\x1b[24HXXXX");
        }
    }
    put("\x1b[?1049l");
    tcsetattr(fd, TCSADRAIN, &saved);
    return 0;
}
