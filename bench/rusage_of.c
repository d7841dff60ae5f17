/* rusage_of OUT.json PROG ARGS...: runs PROG as a child and writes the child's own resource use
 * (user and system CPU, peak RSS, faults, context switches) and its wall time as JSON. Run inside
 * the pty as the command that the harness starts, so that the figures are the program's alone and
 * not the harness's fork and exec. Exits with the child's status. */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(struct timeval t) {
    return (double)t.tv_sec + (double)t.tv_usec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s OUT.json PROG ARGS...\n", argv[0]);
        return 2;
    }
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage ru;
    if (wait4(pid, &status, 0, &ru) < 0) return 2;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    FILE* f = fopen(argv[1], "w");
    if (f == NULL) return 2;
    const double user = seconds(ru.ru_utime), system = seconds(ru.ru_stime);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fprintf(f,
            "{\"utime\": %.6f, \"stime\": %.6f, \"cpu\": %.6f, \"maxrss_kb\": %ld, "
            "\"minflt\": %ld, \"majflt\": %ld, \"nvcsw\": %ld, \"nivcsw\": %ld, "
            "\"wall\": %.6f, \"status\": %d}\n",
            user, system, user + system, ru.ru_maxrss, ru.ru_minflt, ru.ru_majflt, ru.ru_nvcsw,
            ru.ru_nivcsw, (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) / 1e9,
            code);
    fclose(f);
    return code;
}
