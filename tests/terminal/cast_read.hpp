// An asciicast v2 recording read back by Python's json, for the tests of recordings: the header's
// version, width and height, whether the times rise, and the number of output events; the
// events' data joined goes to `data`.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace casttest {

inline std::string readCast(const std::filesystem::path& cast, const std::filesystem::path& data) {
    const auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    const std::string script =
        "import json,sys\n"
        "lines=open(sys.argv[1],encoding='utf-8').read().splitlines()\n"
        "h=json.loads(lines[0]); ev=[json.loads(l) for l in lines[1:]]\n"
        "t=[e[0] for e in ev]\n"
        "ok=all(a<=b for a,b in zip(t,t[1:])) and all(e[1]=='o' for e in ev)\n"
        "open(sys.argv[2],'w',encoding='utf-8').write(''.join(e[2] for e in ev))\n"
        "print(h['version'],h['width'],h['height'],'rising' if ok else 'falling',len(ev))\n";
    const std::filesystem::path py = cast.parent_path() / "read.py";
    std::ofstream(py) << script;
    const std::string cmd = "python3 " + quote(py.string()) + " " + quote(cast.string()) + " " +
                            quote(data.string()) + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

} // namespace casttest
