// A masked entry's value in the process's memory: kept out of core files and debuggers while the
// command runs, and wiped once delivered.
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "cli.hpp"

namespace pctext::cli {

void keepSecret() {
    // Not dumpable: no core file on SIGQUIT, SIGABRT or SIGSEGV, and no ptrace (gcore) by the
    // user's other processes. The core size limit of 0 says the same to a kernel that pipes
    // cores elsewhere.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

void wipe(std::string& secret) {
    // Every byte the string holds, through a call the compiler may not leave out.
    secret.resize(secret.capacity());
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace pctext::cli
