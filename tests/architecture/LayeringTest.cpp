// The folders of the tree are its layers, and every `#include` of the
// program points down to a layer it may use. The table below is the
// layering, written once; the README shows it. A folder that is not in the
// table fails the check until it is given its place.
//
// Invariants:
//  - an include is read in both forms, "…" and <…>; a quoted one is looked
//    for beside the including file first, as the compiler does, and every
//    path is normalised ("a/../b" is "b") before it is judged; an angled one
//    that does not start with a folder of the tree is a library's;
//  - a file may include any header of its own folder group; a sub-folder
//    with a row of its own (drawing/move, panel/templates, models/core…) is a
//    group of its own, above or beside its parent as the table says;
//  - otherwise only headers of the groups its group lists;
//  - tests, benchmarks and fuzz targets may use what their folder may, the
//    shared test support, and the test helpers of the groups below them;
//  - program code above platform/ reaches the engine through its facade
//    (platform/cad/vl.h): of platform/cad it includes only the headers in
//    EngineDoors() and never names cad::Engine or cad::Document, neither
//    spelt out nor through `using namespace cad`, a namespace alias or a
//    declaration inside `namespace cad { … }`.

#include "LayerTable.h"
#include "SourceText.h"

#include <algorithm>
#include <cctype>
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

// The ways code above the engine could name its inside without the words
// "cad::Engine": opening the namespace, an alias, or a declaration inside it.
// `code` is the file without comments and literals.
std::vector<std::string> EngineNamings(const std::string& code)
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < code.size();) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (std::isalpha(c) || c == '_') {
            std::size_t j = i;
            while (j < code.size() && (std::isalnum(static_cast<unsigned char>(code[j])) || code[j] == '_'))
                ++j;
            tokens.push_back(code.substr(i, j - i));
            i = j;
        } else if (code.compare(i, 2, "::") == 0) {
            tokens.emplace_back("::");
            i += 2;
        } else if (std::isspace(c)) {
            ++i;
        } else {
            tokens.emplace_back(1, code[i]);
            ++i;
        }
    }
    auto at = [&](std::size_t k) -> const std::string& {
        static const std::string none;
        return k < tokens.size() ? tokens[k] : none;
    };
    // The index past an optional leading "::" and "tavix ::" when the name there is cad.
    auto namesCad = [&](std::size_t k) {
        if (at(k) == "::")
            ++k;
        if (at(k) == "tavix" && at(k + 1) == "::")
            k += 2;
        return at(k) == "cad" ? std::optional<std::size_t>(k) : std::nullopt;
    };
    auto inside = [](const std::string& t) { return t == "Engine" || t == "Document"; };

    std::vector<std::string> out;
    std::vector<bool> scopes;  // one per open brace: whether it opened namespace cad
    bool nextBraceIsCad = false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& t = tokens[k];
        const bool inCad = std::find(scopes.begin(), scopes.end(), true) != scopes.end();
        if (t == "using" && at(k + 1) == "namespace" && namesCad(k + 2)) {
            out.push_back(
                "opens the engine's namespace (using namespace cad) past the engine facade platform/cad/vl.h");
        } else if (t == "namespace" && at(k + 2) == "=" && namesCad(k + 3)) {
            out.push_back("aliases the engine's namespace past the engine facade platform/cad/vl.h");
        } else if (t == "namespace" && at(k + 1) == "cad" && at(k + 2) == "{") {
            nextBraceIsCad = true;
        } else if (t == "{") {
            scopes.push_back(nextBraceIsCad);
            nextBraceIsCad = false;
        } else if (t == "}") {
            if (!scopes.empty())
                scopes.pop_back();
        } else if (t == "cad" && at(k + 1) == "::" && inside(at(k + 2))) {
            out.push_back("names cad::" + at(k + 2) + " past the engine facade platform/cad/vl.h");
        } else if (inCad && inside(t)) {
            out.push_back("names cad::" + t + " past the engine facade platform/cad/vl.h");
        }
    }
    return out;
}

std::vector<Finding> Check(const fs::path& root)
{
    std::vector<Finding> out;
    auto add = [&out](Finding f) {
        if (std::find(out.begin(), out.end(), f) == out.end())
            out.push_back(std::move(f));
    };
    static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    for (const fs::path& top : CodeFolders(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            if (!entry.is_regular_file())
                continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp")
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string from = GroupOf(file);
            if (from.empty()) {
                add({file, "", "its folder has no place in the layer table"});
                continue;
            }
            const bool test = IsTestCode(file);
            const bool aboveEngine = !test && from.rfind("platform", 0) != 0;
            std::ifstream in(entry.path());
            std::string line, code;
            bool inBlock = false;
            while (std::getline(in, line)) {
                const bool commented = inBlock;
                code += CodeOf(line, inBlock) + '\n';
                std::smatch m;
                if (commented || !std::regex_search(line, m, include))
                    continue;
                const std::string target = m[2].str();
                const auto path = Resolve(root, file, target, m[1].str() == "<");
                if (!path)
                    continue;  // a library's header
                if (path->rfind("..", 0) == 0) {
                    add({file, target, "reaches outside the tree"});
                    continue;
                }
                const std::string to = GroupOf(*path);
                const std::string as = *path == target ? "" : " (" + *path + ")";
                if (to.empty()) {
                    add({file, target, "the included folder has no place in the layer table"});
                    continue;
                }
                if (IsTestCode(*path) && !test) {
                    add({file, target, "program code includes test code" + as});
                    continue;
                }
                if (aboveEngine && to.rfind("platform/cad", 0) == 0 && !EngineDoors().count(*path)) {
                    add({file, target, "goes past the engine facade platform/cad/vl.h" + as});
                    continue;
                }
                if (to == from || (test && to == "tests") || Layers().at(from).count(to))
                    continue;
                add({file, target, from + " may not use " + to + as});
            }
            if (aboveEngine)
                for (const std::string& why : EngineNamings(code))
                    add({file, "", why});
        }
    }
    return out;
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
         {"shell/Odd.cpp", "#include \"elsewhere/Thing.h\"\n"},
         {"extra/Thing.cpp", "int thing();\n"}});
    const std::vector<std::string> want{
        "battery/Sideways.cpp -> panel/PanelWindow.h", "extra/Thing.cpp -> its folder has no place in the layer table",
        "geometry/Up.cpp -> core/VarGlob.h",           "panel/Leak.cpp -> geometry/tests/Layouts.h",
        "panel/Leak.cpp -> panel/tests/Fixture.h",     "shell/Odd.cpp -> elsewhere/Thing.h",
    };
    EXPECT_EQ(got, want);
}

// Includes that once slipped past the check, each beside one it must accept:
// angled forms, ".." in a path, sub-folders above or beside their parent.
TEST(Layering, TheCheckReadsBothFormsNormalisesPathsAndKnowsTheSubFolders)
{
    struct Case {
        const char* file;
        const char* text;
        bool refused;
    };
    const std::vector<Case> cases{
        // Angled includes of the tree's headers count like quoted ones; a library's do not.
        {"geometry/Angled.cpp", "#include <core/VarGlob.h>\n", true},
        {"drawing/AngledInside.cpp", "#include <platform/cad/Document.h>\n", true},
        {"drawing/AngledDoor.cpp", "#include <platform/cad/vl.h>\n#include <QString>\n#include <curl/curl.h>\n", false},
        // ".." is normalised, from the tree's root and from the file's folder.
        {"geometry/Climb.cpp", "#include \"geometry/../core/VarGlob.h\"\n", true},
        {"geometry/Relative.cpp", "#include \"../core/VarGlob.h\"\n", true},
        {"geometry/Stays.cpp", "#include \"geometry/tests/../Georut.h\"\n", false},
        {"geometry/Out.cpp", "#include \"../../etc/passwd\"\n", true},
        // Sub-folders: above their parent, or beside each other.
        {"drawing/Up.cpp", "#include \"drawing/move/GestSpost.h\"\n", true},
        {"drawing/move/Down.cpp", "#include \"drawing/Zone.h\"\n", false},
        {"models/core/Up.cpp", "#include \"models/editor/frmModello.h\"\n", true},
        {"models/editor/Down.cpp", "#include \"models/core/Figure.h\"\n#include \"panel/templates/ElencoModelli.h\"\n",
         false},
        {"models/recovery/Beside.cpp", "#include \"models/editor/frmModello.h\"\n", true},
        {"models/editor/PanelWindow.cpp", "#include \"panel/PanelWindow.h\"\n", true},
        {"panel/templates/Up.cpp", "#include \"panel/PanelWindow.h\"\n", true},
        {"panel/Down.cpp", "#include \"panel/templates/TemplateBlock.h\"\n#include \"drawing/move/GestSpost.h\"\n",
         false},
        {"battery/dispatch/Up.cpp", "#include \"battery/frmBatteria.h\"\n", true},
        {"battery/Down.cpp", "#include \"battery/dispatch/Invio.h\"\n", false},
        {"platform/cad/Up.cpp", "#include \"platform/cad/ui/Renderer.h\"\n", true},
        // What is commented out does not count.
        {"geometry/Commented.cpp", "// #include \"core/VarGlob.h\"\n/*\n#include \"core/VarGlob.h\"\n*/\n", false},
    };
    Files files;
    std::vector<std::string> want;
    for (const Case& c : cases) {
        files.emplace_back(c.file, c.text);
        if (!c.refused)
            continue;
        std::smatch m;
        const std::string text = c.text;
        std::regex_search(text, m, std::regex(R"re([<"]([^>"]+)[>"])re"));
        want.push_back(std::string(c.file) + " -> " + m[1].str());
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FindingsIn("tavix-layering-probes", files), want);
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
         {"panel/Opened.cpp", "using namespace cad;\nEngine* e = nullptr;\n"},
         {"panel/Qualified.cpp", "using namespace ::cad;\n"},
         {"panel/Alias.cpp", "namespace k = cad;\nk::Engine* e = nullptr;\n"},
         {"panel/Declared.cpp", "namespace cad {\nclass Document;\n}\n"},
         {"panel/Spaced.cpp", "cad :: Document* d = nullptr;\n"},
         {"panel/Forward.cpp", "namespace cad { class EngineWindow; }\nnamespace other { class Engine; }\n"},
         {"panel/Words.cpp", "// cad::Engine, using namespace cad;\nconst char* s = \"cad::Document\";\n"},
         {"shell/Start.cpp", "#include \"platform/cad/ui/Chrome.h\"\n"},
         {"panel/tests/Inspect.cpp", "#include \"platform/cad/Engine.h\"\nconst cad::Document* d = nullptr;\n"},
         {"platform/cad/ui/Inside.cpp", "#include \"platform/cad/Document.h\"\ncad::Engine& e();\n"}});
    const std::vector<std::string> want{
        "drawing/Past.cpp -> platform/cad/Document.h",
        "drawing/Past.cpp -> platform/cad/ui/Renderer.h",
        "panel/Alias.cpp -> aliases the engine's namespace past the engine facade platform/cad/vl.h",
        "panel/Declared.cpp -> names cad::Document past the engine facade platform/cad/vl.h",
        "panel/Opened.cpp -> opens the engine's namespace (using namespace cad) past the engine facade "
        "platform/cad/vl.h",
        "panel/Qualified.cpp -> opens the engine's namespace (using namespace cad) past the engine facade "
        "platform/cad/vl.h",
        "panel/Reach.cpp -> names cad::Engine past the engine facade platform/cad/vl.h",
        "panel/Spaced.cpp -> names cad::Document past the engine facade platform/cad/vl.h",
    };
    EXPECT_EQ(got, want);
}

}  // namespace
