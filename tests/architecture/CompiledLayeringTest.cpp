// What the compiler actually included, judged by the layer table. The
// build's dependency records (`ninja -t deps`) name every header each object
// read, however the include was written: through a macro, from a header of
// any name, after a comment or a line continuation, through a symlinked
// folder. The text check beside this one reads what the files say; this one
// reads what the build did.
//
// Invariants:
//  - every object is judged by the group of its source and by the role of
//    its target (cmake/TavixLayering.cmake): a folder named demo/, bench/ or
//    fuzz/ does not make program code a test;
//  - a header of the tree is allowed when its group is the object's own,
//    one the object's group reaches through the table (an include through
//    an allowed header is allowed), or, for test code, the shared test
//    support;
//  - program code never includes test code, and program code above
//    platform/ reaches of platform/cad only the doors and what the doors
//    themselves include;
//  - paths are judged where they really are (symlinks followed); what the
//    build generated and what lies outside the tree are not the tree's code;
//  - a source in a folder the table does not know fails the check.

#include "LayerTable.h"
#include "SourceText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace architecture;
namespace fs = std::filesystem;

// One object of the build and what the compiler read for it; the first input
// is the object's source.
struct Compiled {
    std::string object;
    std::vector<std::string> inputs;
};

std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What `command` printed, or nullopt when it could not run or failed.
std::optional<std::string> Command(const std::string& command)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    if (pclose(pipe) != 0) {
        ADD_FAILURE() << command << " failed:\n" << out;
        return std::nullopt;
    }
    return out;
}

// The records of `ninja -t deps`: "object: #deps N, deps mtime T (VALID)"
// followed by one indented input a line.
std::vector<Compiled> ParseDeps(const std::string& text)
{
    std::vector<Compiled> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line[0] != ' ') {
            const auto colon = line.find(": #deps");
            if (colon != std::string::npos)
                out.push_back({line.substr(0, colon), {}});
            continue;
        }
        const auto start = line.find_first_not_of(' ');
        if (!out.empty() && start != std::string::npos)
            out.back().inputs.push_back(line.substr(start));
    }
    return out;
}

// Object folder of each target → whether the target is test code.
std::map<std::string, bool> ReadRoles(const fs::path& file)
{
    std::map<std::string, bool> roles;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string objects, role;
        if (std::getline(fields, objects, '\t') && std::getline(fields, role, '\t'))
            roles[objects] = role == "test";
    }
    return roles;
}

// Whether the object belongs to a test target; an object of a target the
// roles do not name is judged as program code, the stricter side.
bool IsTestObject(const std::map<std::string, bool>& roles, const std::string& object)
{
    std::size_t best = 0;
    bool test = false;
    for (const auto& [prefix, isTest] : roles)
        if (prefix.size() > best && object.rfind(prefix, 0) == 0) {
            best = prefix.size();
            test = isTest;
        }
    return test;
}

// The headers of platform/cad that the doors open onto: the doors and what
// they include within platform/cad, read from their text.
std::set<std::string> DoorsAndWhatTheyInclude(const fs::path& root)
{
    static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::set<std::string> seen(EngineDoors().begin(), EngineDoors().end());
    std::vector<std::string> todo(seen.begin(), seen.end());
    while (!todo.empty()) {
        const std::string file = todo.back();
        todo.pop_back();
        std::ifstream in(root / file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const auto path = Resolve(root, file, m[2].str(), m[1].str() == "<");
            if (path && path->rfind("platform/cad/", 0) == 0 && seen.insert(*path).second)
                todo.push_back(*path);
        }
    }
    return seen;
}

// Repository paths of what the build names, symlinks followed; nullopt for
// what is not the tree's code (outside the tree, or in a build tree).
class TreePaths {
public:
    TreePaths(const fs::path& root, const fs::path& build)
        : root_(fs::weakly_canonical(root)), build_(fs::weakly_canonical(build))
    {}

    std::optional<std::string> operator()(const std::string& named)
    {
        const auto [it, fresh] = cache_.try_emplace(named);
        if (fresh)
            it->second = resolve(named);
        return it->second;
    }

private:
    std::optional<std::string> resolve(const std::string& named) const
    {
        fs::path p(named);
        if (p.is_relative())
            p = build_ / p;
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(p, ec);
        if (ec)
            return std::nullopt;
        const fs::path rel = real.lexically_relative(root_);
        if (rel.empty() || FirstComponent(rel) == ".." || IsBuildTree(root_ / FirstComponent(rel)))
            return std::nullopt;
        if (!real.lexically_relative(build_).empty() && FirstComponent(real.lexically_relative(build_)) != "..")
            return std::nullopt;
        return rel.generic_string();
    }

    fs::path root_, build_;
    std::map<std::string, std::optional<std::string>> cache_;
};

std::vector<Finding> Judge(const fs::path& root, const fs::path& build, const std::vector<Compiled>& objects,
                           const std::map<std::string, bool>& roles)
{
    const std::set<std::string> doors = DoorsAndWhatTheyInclude(root);
    TreePaths tree(root, build);
    std::set<std::pair<std::string, std::string>> judged;
    std::vector<Finding> out;
    for (const Compiled& c : objects) {
        if (c.inputs.empty())
            continue;
        const auto source = tree(c.inputs.front());
        if (!source)
            continue;  // generated by the build
        const std::string from = GroupOf(*source);
        if (from.empty()) {
            if (judged.insert({*source, ""}).second)
                out.push_back({*source, "", "its folder has no place in the layer table"});
            continue;
        }
        const bool test = IsTestObject(roles, c.object);
        const bool aboveEngine = !test && from.rfind("platform", 0) != 0;
        for (std::size_t i = 1; i < c.inputs.size(); ++i) {
            const auto header = tree(c.inputs[i]);
            if (!header || !judged.insert({*source, *header}).second)
                continue;
            const std::string to = GroupOf(*header);
            std::string why;
            if (to.empty())
                why = "the included folder has no place in the layer table";
            else if (IsTestCode(*header) && !test)
                why = "program code includes test code";
            else if (aboveEngine && to.rfind("platform/cad", 0) == 0 && !doors.count(*header))
                why = "goes past the engine facade platform/cad/vl.h";
            else if (to != from && !(test && to == "tests") && !Reach(from).count(to))
                why = from + " may not use " + to;
            if (!why.empty())
                out.push_back({*source, *header, why});
        }
    }
    return out;
}

// What the compiler included in the build tree `build` of the tree `root`,
// judged; the build's roles file is `layer-roles.tsv` at its top.
std::vector<Finding> CheckCompiled(const fs::path& root, const fs::path& build, const std::string& ninja,
                                   std::size_t* objectCount = nullptr)
{
    const auto deps = Command(Quoted(ninja) + " -C " + Quoted(build.string()) + " -t deps");
    if (!deps)
        return {{build.string(), "", "the build's dependency records could not be read"}};
    const std::vector<Compiled> objects = ParseDeps(*deps);
    if (objectCount)
        *objectCount = objects.size();
    return Judge(root, build, objects, ReadRoles(build / "layer-roles.tsv"));
}

#if defined(TAVIX_NINJA) && defined(TAVIX_BUILD_DIR)

TEST(Layering, WhatTheCompilerIncludedPointsDownTheLayerTable)
{
    std::size_t objects = 0;
    const auto findings = CheckCompiled(TAVIX_SOURCE_DIR, TAVIX_BUILD_DIR, TAVIX_NINJA, &objects);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
    // This test's own object is among them: a build that left no records
    // would pass every rule unjudged.
    EXPECT_GT(objects, 100u) << "the build's dependency records hold too few objects";
}

// The tricks that a reading of the source text misses, each built for real
// by CMake and the compiler in a small tree, beside includes that pass.
TEST(Layering, TheCompiledCheckSeesEveryFormOfInclude)
{
    const fs::path root = fs::temp_directory_path() / "tavix-layering-compiled";
    fs::remove_all(root);
    const std::vector<std::pair<std::string, std::string>> files{
        {"CMakeLists.txt",
         "cmake_minimum_required(VERSION 3.25)\nproject(probe CXX)\n"
         "include(\"" TAVIX_SOURCE_DIR "/cmake/TavixLayering.cmake\")\n"
         "include_directories(${PROJECT_SOURCE_DIR})\n"
         "add_library(core STATIC core/Base.cpp)\n"
         "add_library(drawing STATIC drawing/Door.cpp drawing/Past.cpp)\n"
         "add_library(panel STATIC panel/Good.cpp panel/Macro.cpp panel/Bridged.cpp panel/Commented.cpp\n"
         "  panel/Continued.cpp panel/Linked.cpp panel/demo/Helper.cpp)\n"
         "add_subdirectory(panel/tests)\nadd_subdirectory(battery/demo)\n"
         "target_link_libraries(panel PUBLIC battery_shown)\n"
         "add_library(extra STATIC extra/Thing.cpp)\n"
         "tavix_write_layer_roles(${PROJECT_BINARY_DIR}/layer-roles.tsv)\n"},
        {"panel/tests/CMakeLists.txt", "add_library(panel_probe_tests STATIC Probe.cpp)\n"},
        {"battery/demo/CMakeLists.txt", "add_library(battery_shown STATIC Shown.cpp)\n"},
        {"core/Base.h", "#pragma once\n"},
        {"core/Base.cpp", "#include \"core/Base.h\"\n"},
        {"platform/cad/vl.h", "#pragma once\n#include \"platform/cad/Inner.h\"\n"},
        {"platform/cad/Inner.h", "#pragma once\n"},
        {"platform/cad/Document.h", "#pragma once\n"},
        {"battery/Battery.h", "#pragma once\n"},
        {"battery/tests/Fixture.h", "#pragma once\n"},
        {"panel/tests/Fixture.h", "#pragma once\n"},
        // Allowed: down the table, through the facade, a test of its own folder.
        {"drawing/Door.cpp", "#include \"platform/cad/vl.h\"\n"},
        {"panel/Good.cpp", "#include \"core/Base.h\"\n#include <platform/cad/vl.h>\n"},
        {"panel/tests/Probe.cpp", "#include \"panel/tests/Fixture.h\"\n#include \"core/Base.h\"\n"},
        // Refused, each in a form the text check cannot read.
        {"drawing/Past.cpp", "#define INSIDE \"platform/cad/Document.h\"\n#include INSIDE\n"},
        {"panel/Macro.cpp", "#define SIDEWAYS(h) <battery/h>\n#include SIDEWAYS(Battery.h)\n"},
        {"panel/Bridge.inc", "#include \"battery/Battery.h\"\n"},
        {"panel/Bridge.hh", "#include \"panel/Bridge.inc\"\n"},
        {"panel/Bridged.cpp", "#include \"panel/Bridge.hh\"\n"},
        {"panel/Commented.cpp", "/* the battery's */ #include \"battery/Battery.h\"\n"},
        {"panel/Continued.cpp", "#\\\ninclude \"battery/Battery.h\"\n"},
        {"panel/Linked.cpp", "#include \"panel/shortcut/Battery.h\"\n"},
        {"panel/demo/Helper.cpp", "#include \"panel/tests/Fixture.h\"\n"},
        {"battery/demo/Shown.cpp", "#include \"battery/tests/Fixture.h\"\n"},
        {"extra/Thing.cpp", "int thing() { return 0; }\n"},
    };
    for (const auto& [rel, text] : files) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::create_directory_symlink("../battery", root / "panel/shortcut");

    const fs::path build = root / "build";
    ASSERT_TRUE(Command(Quoted(TAVIX_CMAKE) + " -S " + Quoted(root.string()) + " -B " + Quoted(build.string())
                        + " -G Ninja -DCMAKE_MAKE_PROGRAM=" + Quoted(TAVIX_NINJA)
                        + " -DCMAKE_CXX_COMPILER=" + Quoted(TAVIX_CXX)));
    ASSERT_TRUE(Command(Quoted(TAVIX_NINJA) + " -C " + Quoted(build.string())));

    std::vector<std::string> got;
    for (const Finding& f : CheckCompiled(root, build, TAVIX_NINJA))
        got.push_back(f.file + " -> " + (f.include.empty() ? f.why : f.include + ": " + f.why));
    std::sort(got.begin(), got.end());
    const std::vector<std::string> want{
        "battery/demo/Shown.cpp -> battery/tests/Fixture.h: program code includes test code",
        "drawing/Past.cpp -> platform/cad/Document.h: goes past the engine facade platform/cad/vl.h",
        "extra/Thing.cpp -> its folder has no place in the layer table",
        "panel/Bridged.cpp -> battery/Battery.h: panel may not use battery",
        "panel/Commented.cpp -> battery/Battery.h: panel may not use battery",
        "panel/Continued.cpp -> battery/Battery.h: panel may not use battery",
        "panel/Linked.cpp -> battery/Battery.h: panel may not use battery",
        "panel/Macro.cpp -> battery/Battery.h: panel may not use battery",
        "panel/demo/Helper.cpp -> panel/tests/Fixture.h: program code includes test code",
    };
    EXPECT_EQ(got, want);
    fs::remove_all(root);
}

#endif

}  // namespace
