// Locales the tests need, compiled into a private folder so that nothing has
// to be installed system-wide.
#pragma once

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zorvik::testing {

// Builds locale `name` from the source `source` (as "de_DE") and points
// LOCPATH at it, for this process and the programs it starts. Empty when
// this machine cannot build it.
//
// localedef is the host's (a cross-built test under qemu-user still starts
// the host's programs), and it writes files in its own byte order unless
// told otherwise, which a C library of the other order rejects: so the byte
// order is asked for, and each order keeps its own folder, as runs of both
// share this machine's temporary directory.
inline std::string BuildLocale(const std::string& source, const std::string& name) {
    constexpr bool kBigEndian = std::endian::native == std::endian::big;
    const char* const order = kBigEndian ? "big-endian" : "little-endian";
    const auto dir = std::filesystem::temp_directory_path() / "zorvik-locales" / order;
    std::filesystem::create_directories(dir);
    const auto target = dir / name;
    if (!std::filesystem::exists(target / "LC_NUMERIC")) {
        const std::string cmd = "localedef --" + std::string(order) + " -i " + source +
                                " -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(target / "LC_NUMERIC"))
            return "";
    }
    setenv("LOCPATH", dir.c_str(), 1);
    return target.string();
}

} // namespace zorvik::testing
