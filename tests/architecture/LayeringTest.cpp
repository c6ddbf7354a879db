// The folders of the tree are its layers, and every `#include "…"` of the
// program points down to a layer it may use. The table below is the
// layering, written once; the README shows it. A folder that is not in the
// table fails the check until it is given its place.
//
// Invariants:
//  - a file may include any header of its own folder group;
//  - otherwise only headers of the groups its group lists;
//  - tests, benchmarks and fuzz targets may use what their folder may, the
//    shared test support, and the test helpers of the groups below them;
//  - program code above platform/ reaches the engine through its facade
//    (platform/cad/vl.h): of platform/cad it includes only the headers in
//    EngineDoors() and never names cad::Engine or cad::Document.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Group → the groups it may include, from the ground up.
const std::map<std::string, std::set<std::string>>& Layers()
{
    static const std::set<std::string> ground{"platform/settings", "platform/db",  "platform/cad", "platform/cad/ui",
                                              "platform/mail",     "platform/zip", "geometry",     "numeric_entry"};
    auto with = [](std::set<std::string> s, std::initializer_list<const char*> more) {
        for (const char* m : more)
            s.insert(m);
        return s;
    };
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
        // The engine bridge and the kit every subsystem window is built with.
        {"drawing", with(ground, {"core"})},
        {"host", with(ground, {"core"})},
        // The subsystems.
        {"panel", with(ground, {"core", "drawing", "host"})},
        {"models", with(ground, {"core", "drawing", "host", "panel"})},
        {"battery", with(ground, {"core", "drawing", "host"})},
        {"viewer", with(ground, {"core", "host"})},
        // The application on top.
        {"shell", with(ground, {"core", "drawing", "host", "panel", "models", "battery", "viewer"})},
        // Build tools for the shipped data.
        {"data", with(ground, {"core"})},
        // The shared test main.
        {"tests", {}},
    };
    return table;
}

// The headers of platform/cad that program code above platform/ may include:
// the facade, the named codes and texts, and the window layer's installer.
const std::set<std::string>& EngineDoors()
{
    static const std::set<std::string> doors{"platform/cad/vl.h", "platform/cad/Codes.h", "platform/cad/EngineTexts.h",
                                             "platform/cad/ui/Chrome.h"};
    return doors;
}

// The group a repository path belongs to: the longest table key it starts with.
std::string GroupOf(const std::string& path)
{
    std::string best;
    for (const auto& [group, allowed] : Layers()) {
        (void)allowed;
        if ((path == group || path.rfind(group + "/", 0) == 0) && group.size() > best.size())
            best = group;
    }
    return best;
}

bool IsTestCode(const std::string& path)
{
    static const std::regex testDir("(^|/)(tests|bench|fuzz|demo)/");
    return std::regex_search(path, testDir);
}

struct Finding {
    std::string file, include, why;
};

std::vector<Finding> Check(const fs::path& root)
{
    std::vector<Finding> out;
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    static const std::regex engineInside(R"re(\b(cad::(Engine|Document))\b)re");
    static const std::vector<std::string> sourceRoots{"platform", "geometry", "numeric_entry", "core",    "drawing",
                                                      "host",     "panel",    "models",        "battery", "viewer",
                                                      "shell",    "data",     "tests"};
    for (const std::string& top : sourceRoots) {
        if (!fs::exists(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file())
                continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp")
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string from = GroupOf(file);
            if (from.empty()) {
                out.push_back({file, "", "its folder has no place in the layer table"});
                continue;
            }
            const bool test = IsTestCode(file);
            const bool aboveEngine = !test && from.rfind("platform", 0) != 0;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (aboveEngine && std::regex_search(line, m, engineInside)) {
                    out.push_back({file, "", "names " + m[1].str() + " past the engine facade platform/cad/vl.h"});
                    continue;
                }
                if (!std::regex_search(line, m, include))
                    continue;
                const std::string target = m[1].str();
                if (target.find('/') == std::string::npos)
                    continue;  // beside the file
                const std::string to = GroupOf(target);
                if (to.empty()) {
                    out.push_back({file, target, "the included folder has no place in the layer table"});
                    continue;
                }
                if (IsTestCode(target) && !test) {
                    out.push_back({file, target, "program code includes test code"});
                    continue;
                }
                if (aboveEngine && to.rfind("platform/cad", 0) == 0 && !EngineDoors().count(target)) {
                    out.push_back({file, target, "goes past the engine facade platform/cad/vl.h"});
                    continue;
                }
                if (to == from || (test && to == "tests") || Layers().at(from).count(to))
                    continue;
                out.push_back({file, target, from + " may not use " + to});
            }
        }
    }
    return out;
}

std::string Describe(const std::vector<Finding>& findings)
{
    std::ostringstream s;
    for (const Finding& f : findings)
        s << f.file << (f.include.empty() ? "" : ": #include \"" + f.include + "\"") << ": " << f.why << "\n";
    return s.str();
}

TEST(Layering, EveryIncludePointsDownTheLayerTable)
{
    const auto findings = Check(fs::path(TAVIX_SOURCE_DIR));
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// The findings of the check over a small tree of (path, text) files, as
// "file -> include" (or "file -> why" for a finding without an include), sorted.
using Files = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> FindingsIn(const std::string& name, const Files& files)
{
    const fs::path root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    for (const auto& [rel, text] : files) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::vector<std::string> got;
    for (const Finding& f : Check(root))
        got.push_back(f.file + " -> " + (f.include.empty() ? f.why : f.include));
    std::sort(got.begin(), got.end());
    fs::remove_all(root);
    return got;
}

// The check itself: a small tree with one include of each kind.
TEST(Layering, TheCheckFindsUpwardSidewaysAndUnknownIncludes)
{
    const auto got = FindingsIn(
        "tavix-layering-check",
        {{"geometry/Ok.cpp", "#include \"geometry/Georut.h\"\n#include <vector>\n#include \"Local.h\"\n"},
         {"geometry/Up.cpp", "#include \"core/VarGlob.h\"\n"},
         {"battery/Sideways.cpp", "#include \"panel/PanelWindow.h\"\n"},
         {"panel/Down.cpp", "  #  include \"drawing/Zone.h\"\n"},
         {"panel/tests/Fixture.h", "#include \"tests/support/TestApp.h\"\n#include \"geometry/tests/Layouts.h\"\n"},
         {"panel/Leak.cpp", "#include \"panel/tests/Fixture.h\"\n#include \"geometry/tests/Layouts.h\"\n"},
         {"shell/Odd.cpp", "#include \"elsewhere/Thing.h\"\n"}});
    const std::vector<std::string> want{
        "battery/Sideways.cpp -> panel/PanelWindow.h", "geometry/Up.cpp -> core/VarGlob.h",
        "panel/Leak.cpp -> geometry/tests/Layouts.h",  "panel/Leak.cpp -> panel/tests/Fixture.h",
        "shell/Odd.cpp -> elsewhere/Thing.h",
    };
    EXPECT_EQ(got, want);
}

// The facade rule: the doors into the engine pass, its inside does not;
// platform/ itself and tests may use the inside.
TEST(Layering, TheCheckFindsProgramCodePastTheEngineFacade)
{
    const auto got = FindingsIn(
        "tavix-layering-facade",
        {{"drawing/Door.cpp", "#include \"platform/cad/vl.h\"\ncad::EngineWindow* w = nullptr;\n"},
         {"drawing/Past.cpp", "#include \"platform/cad/Document.h\"\n#include \"platform/cad/ui/Renderer.h\"\n"},
         {"panel/Reach.cpp", "#include \"platform/cad/vl.h\"\nauto* d = cad::Engine::instance().active();\n"},
         {"shell/Start.cpp", "#include \"platform/cad/ui/Chrome.h\"\n"},
         {"panel/tests/Inspect.cpp", "#include \"platform/cad/Engine.h\"\nconst cad::Document* d = nullptr;\n"},
         {"platform/cad/ui/Inside.cpp", "#include \"platform/cad/Document.h\"\ncad::Engine& e();\n"}});
    const std::vector<std::string> want{
        "drawing/Past.cpp -> platform/cad/Document.h",
        "drawing/Past.cpp -> platform/cad/ui/Renderer.h",
        "panel/Reach.cpp -> names cad::Engine past the engine facade platform/cad/vl.h",
    };
    EXPECT_EQ(got, want);
}

}  // namespace
