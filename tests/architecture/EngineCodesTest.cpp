// The engine's numbers have names, defined once in platform/cad/Codes.h;
// the program uses the names. The check reads every source file of the
// program (not tests) with comments and string literals left out, and
// reports:
//  - a command code (17000-17999) anywhere: the program has no other use
//    for numbers of that range;
//  - an entity, engine or style property id (20001-22399, 30000-30999, and
//    the text, line and dimension style properties 400-699) where the
//    engine takes one: a `case` label, the first argument of a vl… call, or
//    the id of getProperty/putProperty. Elsewhere such numbers are also the
//    program's own message numbers (read through Mess), which are not
//    engine codes.

#include "SourceText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using architecture::CodeOf;
using architecture::IsTestCode;

bool IsStylePropertyId(long n)
{
    return n >= 400 && n <= 699;
}

// Entity and engine properties, and the properties of the text, line and
// dimension styles.
bool IsPropertyId(long n)
{
    return IsStylePropertyId(n) || (n >= 20001 && n <= 22399) || (n >= 30000 && n <= 30999);
}

// The DXF readers switch on the file's group codes (0-1071): there a case
// label of the style range is a group code, not a property.
bool ReadsDxfGroupCodes(const std::string& file)
{
    return file.rfind("platform/cad/Dxf", 0) == 0;
}

struct Finding {
    std::string file;
    int line;
    std::string number;
};

// One file's findings; `file` is its path from the root.
void CheckFile(const fs::path& path, const std::string& file, std::vector<Finding>& out)
{
    static const std::regex command(R"((^|[^\w.])(17\d{3})(?![\w.]))");
    static const std::regex inPlace(
        R"(((\bcase\s+)|(\bvl\w*\s*\(\s*)|(\b(get|put)Property\s*\(\s*\w+\s*,\s*))(\d{3,5})(?![\w.]))");
    std::ifstream in(path);
    std::string text;
    bool inBlock = false;
    for (int n = 1; std::getline(in, text); ++n) {
        const std::string code = CodeOf(text, inBlock);
        for (std::sregex_iterator m(code.begin(), code.end(), command), end; m != end; ++m)
            out.push_back({file, n, (*m)[2].str()});
        for (std::sregex_iterator m(code.begin(), code.end(), inPlace), end; m != end; ++m) {
            const long id = std::stol((*m)[6].str());
            const bool groupCode = (*m)[2].matched && ReadsDxfGroupCodes(file) && IsStylePropertyId(id);
            if (IsPropertyId(id) && !groupCode)
                out.push_back({file, n, (*m)[6].str()});
        }
    }
}

std::vector<Finding> Check(const fs::path& root)
{
    static const std::vector<std::string> sourceRoots{"platform", "geometry", "numeric_entry", "core",
                                                      "drawing",  "host",     "panel",         "models",
                                                      "battery",  "viewer",   "shell",         "data"};
    std::vector<Finding> out;
    for (const std::string& top : sourceRoots) {
        if (!fs::exists(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            if (file != "platform/cad/Codes.h" && !IsTestCode(file))
                CheckFile(entry.path(), file, out);
        }
    }
    return out;
}

std::string Describe(const std::vector<Finding>& findings)
{
    std::ostringstream s;
    for (const Finding& f : findings)
        s << f.file << ":" << f.line << ": raw engine code " << f.number << " (name it in platform/cad/Codes.h)\n";
    return s.str();
}

TEST(EngineCodes, TheProgramNamesEveryEngineCode)
{
    const auto findings = Check(fs::path(TAVIX_SOURCE_DIR));
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// The check itself: a small tree with each kind of use.
TEST(EngineCodes, TheCheckFindsRawCodesAndLeavesOtherNumbers)
{
    const fs::path root = fs::temp_directory_path() / "tavix-engine-codes-check";
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("platform/cad/Codes.h", "constexpr int ZoomAll = 17051, LineX1 = 20101;\n");
    write("drawing/Raw.cpp",
          "vlExecute(17051);\n"                   // 1: a command
          "int k[] = {0, 17431};\n"               // 2: a command in a table
          "double x = vlPropGetDbl(20101, e);\n"  // 3: a property in a vl call
          "switch (id) { case 22303: break; }\n"  // 4: a case label
          "putProperty(doc_, 20004, e, 1);\n"     // 5: a property id
          "vlPropPut(30155, 0, s);\n"             // 6: the engine's own property
          "vlPropPut(501, i0, name);\n"           // 7: a line style's property
          "case 610: break;\n");                  // 8: a dimension style's property
    write("drawing/Fine.cpp",
          "vlExecute(cad::cmd::ZoomAll);\n"
          "QString t = Mess(20101);\n"  // a message of the program
          "nota(this, 20203);\n"
          "// property 20205, command 17051\n"
          "const char* s = \"17051\";\n"
          "/* 17051\n 17052 */ int v = 20000;\n"
          "double d = 17051.5 + 3.17051;\n"
          "case 52: break;\n"
          "QString u = Mess(501);\n"                        // a message again
          "vlPropPut(99, i, s); vlPropPut(700, i, s);\n");  // no engine property there
    write("drawing/tests/T.cpp", "vlExecute(17051);\n");    // tests are not checked here
    write("platform/cad/DxfReader.cpp",
          "case 420: colour = v; break;\n"  // a DXF group code
          "vlPropPut(420, 0, s);\n");       // 1: still a property where the engine takes one
    std::vector<std::string> got;
    for (const Finding& f : Check(root))
        got.push_back(f.file + ":" + std::to_string(f.line) + " " + f.number);
    std::sort(got.begin(), got.end());
    const std::vector<std::string> want{
        "drawing/Raw.cpp:1 17051", "drawing/Raw.cpp:2 17431", "drawing/Raw.cpp:3 20101",
        "drawing/Raw.cpp:4 22303", "drawing/Raw.cpp:5 20004", "drawing/Raw.cpp:6 30155",
        "drawing/Raw.cpp:7 501",   "drawing/Raw.cpp:8 610",   "platform/cad/DxfReader.cpp:2 420",
    };
    EXPECT_EQ(got, want);
    fs::remove_all(root);
}

}  // namespace
