#pragma once
// The layer table of the tree, written once, and how a path is judged by it:
// the folder group a repository path belongs to, the doors into the engine,
// includes resolved as the compiler resolves them. Both layering checks (of
// the source text and of what the compiler included) use it.

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace architecture {

namespace fs = std::filesystem;

// The top folders of the tree that hold code.
inline const std::set<std::string>& SourceRoots()
{
    static const std::set<std::string> roots{"platform", "geometry", "numeric_entry", "core",    "drawing",
                                             "host",     "panel",    "models",        "battery", "viewer",
                                             "shell",    "data",     "tests"};
    return roots;
}

// Whether `dir` is a build tree (CMake's or one of the project's build-*
// folders): what the build writes is not the tree's code.
inline bool IsBuildTree(const fs::path& dir)
{
    const std::string name = dir.filename().string();
    return fs::exists(dir / "CMakeCache.txt") || name == "build" || name.rfind("build-", 0) == 0;
}

// Every top folder of the tree but the hidden ones and build trees: a new
// folder is read too, and fails the check until the table gives it a place.
inline std::vector<fs::path> CodeFolders(const fs::path& root)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.rfind('.', 0) != 0 && !IsBuildTree(entry.path()))
            out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Group → the groups it may include, from the ground up.
inline const std::map<std::string, std::set<std::string>>& Layers()
{
    auto with = [](std::set<std::string> s, std::initializer_list<const char*> more) {
        for (const char* m : more)
            s.insert(m);
        return s;
    };
    static const std::set<std::string> ground{"platform/settings", "platform/db",  "platform/cad", "platform/cad/ui",
                                              "platform/mail",     "platform/zip", "geometry",     "numeric_entry"};
    // What every subsystem is built on: the ground, the base, the engine
    // bridge with its moves, and the window kit.
    static const std::set<std::string> kit = with(ground, {"core", "drawing", "drawing/move", "host"});
    static const std::map<std::string, std::set<std::string>> table{
        // The ground: our own platform layers, plane geometry, the numeric entry control.
        {"platform/settings", {}},
        {"platform/db", {}},
        {"platform/cad", {}},
        {"platform/cad/ui", {"platform/cad"}},
        {"platform/mail", {}},
        {"platform/zip", {}},
        {"geometry", {}},
        {"numeric_entry", {}},
        // The program's base: shared state, messages, error boxes, paths, start-up settings.
        {"core", {"platform/settings", "platform/db", "geometry"}},
        // The engine bridge, the moves built on it, and the kit every subsystem window is built with.
        {"drawing", with(ground, {"core"})},
        {"drawing/move", with(ground, {"core", "drawing"})},
        {"host", with(ground, {"core"})},
        // The subsystems. Within each, the sub-folders stand in this order:
        // templates below the panel window; the model library's core below
        // its editor and its recovery; sending below the battery window.
        {"panel/templates", kit},
        {"panel", with(kit, {"panel/templates"})},
        {"models/core", with(kit, {"panel/templates"})},
        {"models/editor", with(kit, {"panel/templates", "models/core"})},
        {"models/recovery", with(kit, {"models/core"})},
        {"battery/dispatch", kit},
        {"battery", with(kit, {"battery/dispatch"})},
        {"viewer", with(ground, {"core", "host"})},
        // The application on top.
        {"shell", with(kit, {"panel", "panel/templates", "models/core", "models/editor", "models/recovery", "battery",
                             "battery/dispatch", "viewer"})},
        // Build tools for the shipped data.
        {"data", with(ground, {"core"})},
        // The shared test main.
        {"tests", {}},
    };
    return table;
}

// The headers of platform/cad that program code above platform/ may include:
// the facade, the named codes and texts, and the window layer's installer.
inline const std::set<std::string>& EngineDoors()
{
    static const std::set<std::string> doors{"platform/cad/vl.h", "platform/cad/Codes.h", "platform/cad/EngineTexts.h",
                                             "platform/cad/ui/Chrome.h"};
    return doors;
}

// The group a repository path belongs to: the longest table key it starts with.
inline std::string GroupOf(const std::string& path)
{
    std::string best;
    for (const auto& [group, allowed] : Layers()) {
        (void)allowed;
        if ((path == group || path.rfind(group + "/", 0) == 0) && group.size() > best.size())
            best = group;
    }
    return best;
}

inline std::string FirstComponent(const fs::path& p)
{
    return p.empty() ? std::string() : p.begin()->generic_string();
}

// A repository path with its symlinked folders followed, so that a folder
// linked under another name is judged where it really is (one that leads out
// of the tree starts with ".."). A path already outside stays as written.
inline std::string RealPath(const fs::path& root, const std::string& path)
{
    if (path.rfind("..", 0) == 0)
        return path;
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(root / path, ec);
    const fs::path base = fs::weakly_canonical(root, ec);
    if (ec)
        return path;
    const fs::path rel = real.lexically_relative(base);
    return rel.empty() ? path : rel.generic_string();
}

// The repository path an include names, normalised; nullopt for a header
// that is not the tree's (a system or library header, angled). A path that
// climbs out of the tree comes back starting with "..".
inline std::optional<std::string> Resolve(const fs::path& root, const std::string& file, const std::string& target,
                                          bool angled)
{
    const fs::path written(target);
    if (angled) {
        const fs::path normal = written.lexically_normal();
        if (!SourceRoots().count(FirstComponent(written)) && !SourceRoots().count(FirstComponent(normal)))
            return std::nullopt;
        return RealPath(root, normal.generic_string());
    }
    const fs::path beside = (fs::path(file).parent_path() / written).lexically_normal();
    const bool relative = target.rfind("./", 0) == 0 || target.rfind("../", 0) == 0;
    if (relative || target.find('/') == std::string::npos || fs::exists(root / beside))
        return RealPath(root, beside.generic_string());
    return RealPath(root, written.lexically_normal().generic_string());
}

struct Finding {
    std::string file, include, why;
    bool operator==(const Finding& o) const { return file == o.file && include == o.include && why == o.why; }
};

inline std::string Describe(const std::vector<Finding>& findings)
{
    std::ostringstream s;
    for (const Finding& f : findings)
        s << f.file << (f.include.empty() ? "" : ": #include \"" + f.include + "\"") << ": " << f.why << "\n";
    return s.str();
}

// The groups `group` may include, directly or through the groups it may
// include: what a compiled file may end up including.
inline const std::set<std::string>& Reach(const std::string& group)
{
    static std::map<std::string, std::set<std::string>> cache;
    auto [it, fresh] = cache.try_emplace(group);
    if (!fresh)
        return it->second;
    std::vector<std::string> todo{group};
    std::set<std::string>& seen = it->second;
    while (!todo.empty()) {
        const std::string g = todo.back();
        todo.pop_back();
        const auto row = Layers().find(g);
        if (row == Layers().end())
            continue;
        for (const std::string& to : row->second)
            if (seen.insert(to).second)
                todo.push_back(to);
    }
    return seen;
}

}  // namespace architecture
