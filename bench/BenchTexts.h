// The texts every number benchmark reads: the catalogue's 183 factor texts
// and a handful of typical inputs.
#pragma once

#include <string>
#include <vector>

namespace zorvik::bench {

const std::vector<std::string>& Texts();

// The texts read as values by `read`, and quotients of neighbours like the
// factors the window shows.
template <class T, class Read> std::vector<T> ReadValues(Read read) {
    std::vector<T> v;
    for (const auto& t : Texts())
        v.push_back(read(t));
    for (std::size_t i = 0; i + 1 < v.size() && i < 64; ++i)
        v.push_back(v[i] / v[i + 1]);
    return v;
}

} // namespace zorvik::bench
