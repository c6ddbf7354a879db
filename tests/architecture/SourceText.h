#pragma once
// What the architecture checks share: which files are test code, and the
// text of a source line without its comments and literals.

#include <cstddef>
#include <regex>
#include <string>

namespace architecture {

// Tests, benchmarks, fuzz targets and demos live in folders of these names.
inline bool IsTestCode(const std::string& path)
{
    static const std::regex testDir("(^|/)(tests|bench|fuzz|demo)/");
    return std::regex_search(path, testDir);
}

// The line without comments and string or character literals (each literal
// becomes one space); `inBlock` carries an open /* comment from line to line.
inline std::string CodeOf(const std::string& line, bool& inBlock)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "//") == 0)
            break;
        if (line.compare(i, 2, "/*") == 0) {
            inBlock = true;
            ++i;
            continue;
        }
        if (line[i] == '"' || line[i] == '\'') {
            const char quote = line[i];
            for (++i; i < line.size() && line[i] != quote; ++i)
                if (line[i] == '\\')
                    ++i;
            out += ' ';
            continue;
        }
        out += line[i];
    }
    return out;
}

}  // namespace architecture
