// Locales the tests need, compiled into a private folder so that nothing has
// to be installed system-wide.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zorvik::testing {

// Builds locale `name` from the source `source` (as "de_DE") and points
// LOCPATH at it, for this process and the programs it starts. Empty when
// this machine cannot build it.
inline std::string BuildLocale(const std::string& source, const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "zorvik-locales";
    std::filesystem::create_directories(dir);
    const auto target = dir / name;
    if (!std::filesystem::exists(target / "LC_NUMERIC")) {
        const std::string cmd =
            "localedef -i " + source + " -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(target / "LC_NUMERIC"))
            return "";
    }
    setenv("LOCPATH", dir.c_str(), 1);
    return target.string();
}

} // namespace zorvik::testing
