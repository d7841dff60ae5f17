// Results of the dialogs: written where the options route them, checked to their end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "cli.hpp"

namespace pctext::cli {

namespace {

std::string reason() {
    return std::strerror(errno);
}

// Every byte, through partial writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file that may be a device (/dev/stdout, /dev/tty, /dev/full): no O_TRUNC error for those.
int openForWriting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

// Writes, then closes: a full disk or a broken pipe shows at one of the two.
void writeAndClose(int fd, std::string_view bytes, const std::string& where) {
    const bool written = writeAll(fd, bytes);
    const std::string writeReason = written ? std::string() : reason();
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (!written) throw WriteError("cannot write the result to " + where + ": " + writeReason);
    if (!closed) throw WriteError("cannot write the result to " + where + ": " + reason());
}

const char* captureAdvice(const Options& options) {
    return options.whiptailForm
               ? "pctext: the masked entry is not written to a terminal; capture it with "
                 "pin=$(pctext --passwordbox ... 3>&1 1>&2 2>&3), or name a file with --output\n"
               : "pctext: the masked entry is not written to a terminal; capture it with "
                 "pin=$(pctext password ...), or name a file with --output\n";
}

// The descriptor a result goes to when no --output file is named.
int resultDescriptor(const Options& options) {
    return options.outputFd.value_or(options.toStandardError ? 2 : 1);
}

} // namespace

bool withholdMaskedEarly(const Options& options) {
    if (!options.output.empty() || !::isatty(resultDescriptor(options))) return false;
    std::fputs(captureAdvice(options), stderr);
    return true;
}

void writeFileChecked(const std::string& path, const std::string& content) {
    const int fd = openForWriting(path);
    if (fd < 0) throw WriteError("cannot write " + path + ": " + reason());
    writeAndClose(fd, content, path);
}

int deliver(const Options& options, const std::string& text, int status, bool masked) {
    return deliverBytes(options, text + "\n", status, masked);
}

int deliverBytes(const Options& options, const std::string& bytes, int status, bool masked) {
    int fd;
    std::string where;
    if (!options.output.empty()) {
        fd = openForWriting(options.output);
        if (fd < 0) throw WriteError("cannot write " + options.output + ": " + reason());
        where = options.output;
    } else {
        const int target = resultDescriptor(options);
        if (::fcntl(target, F_GETFD) < 0)
            throw WriteError("file descriptor " + std::to_string(target) + " is not open");
        // stdio's buffer of this descriptor goes first (nothing of ours is in it, but a host
        // library might have written).
        if (target == 1) std::fflush(stdout);
        fd = target;
        where = target == 1   ? std::string("standard output")
                : target == 2 ? std::string("standard error")
                              : "file descriptor " + std::to_string(target);
    }
    if (masked && ::isatty(fd)) {
        if (!options.output.empty()) ::close(fd);
        std::fputs(captureAdvice(options), stderr);
        return exitWithheld;
    }
    writeAndClose(fd, bytes, where);
    return status;
}

} // namespace pctext::cli
