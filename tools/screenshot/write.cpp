// Screenshots written to a file in the format that its extension names.
#include "pctext/screenshot.hpp"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pctext::screenshot {

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void save(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) throw Error("cannot write " + file.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Kept before fclose, which can overwrite errno and hide why the write fell short.
    const int writeError = errno;
    // fclose comes first in the condition so the file is closed even after a short write; it also
    // flushes, so a full disk may only show up here.
    if (std::fclose(f) != 0 || !written)
        throw Error("cannot write " + file.string() + ": " +
                    std::strerror(written ? errno : writeError));
}

} // namespace

void write(const Snapshot& snapshot, const std::filesystem::path& file,
           const std::filesystem::path& fontDirectory) {
    // "Shot.PNG" gives ".png"; a name without an extension gives an empty string and ends in the
    // throw.
    const std::string extension = lower(file.extension().string());
    std::string bytes;
    if (extension == ".png")
        bytes = png(snapshot, fontDirectory);
    else if (extension == ".txt")
        bytes = text(snapshot);
    else if (extension == ".ans")
        bytes = ansi(snapshot);
    else if (extension == ".html")
        bytes = html(snapshot);
    else
        throw Error("cannot tell the format of " + file.string() +
                    ": the name must end in .png, .txt, .ans or .html");
    // Opening truncates the file, so it waits until rendering has succeeded.
    save(file, bytes);
}

} // namespace pctext::screenshot
