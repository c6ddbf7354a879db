// The installation made by `cmake --install` into a prefix of its own: the
// programs start from there as a new user would start them, the installed
// program folder stays untouched, another program builds against the
// installed KelvoText, and each install component holds its own part.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Each test reads this prefix and none here fills it, so the installation must be complete before
// the test program runs. It must also be an absolute path: the link checks below compare it with
// symLinkTarget(), which returns absolute paths even for relative links.
const QString kPrefix = QStringLiteral(TAVIX_TEST_PREFIX);

// The exit code means something only when finished is true, so a test asserts finished before it
// looks at the rest. finished is false both for a program that could not be started and for one
// that ran past its time limit.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

// Runs a program with the given home folder and extra environment; the
// build's sanitizers must not report leaks at exit as failures.
Outcome run(const QString& program, const QStringList& args, const QString& home, const QStringList& env = {},
            const QString& workDir = {}, int timeoutMs = 120000)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("HOME", home);
    // When set, these two take precedence over HOME. A value inherited from the caller would send
    // the program's data outside the temporary home, and the tests that look in .local/share would
    // miss it.
    e.remove("XDG_DATA_HOME");
    e.remove("XDG_CONFIG_HOME");
    // The offscreen platform lets the programs show their windows on a machine without a display.
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("ASAN_OPTIONS", "detect_leaks=0");
    // The caller's entries go in last, so they can replace the settings above. Each is split at
    // its first equals sign only: "A=b=c" sets A to "b=c".
    for (const QString& kv : env)
        e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(e);
    // With no folder given, the child inherits the working directory of the test program.
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    Outcome r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished)
        p.kill();
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Every file under a folder, relative to it, sorted.
QStringList filesUnder(const QString& dir)
{
    QStringList files;
    // Hidden brings in dot files. System is needed for links whose target is missing, which could
    // occur where a component is installed without the others. Links to folders are not followed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order, and callers compare whole lists with ==, so the order has to
    // be made the same here.
    files.sort();
    return files;
}

}  // namespace

// QFileInfo::exists() follows links, so a name in the list that is a link passes only if its
// target was installed too.
TEST(Installation, LaysOutTheProgramsTheLibraryAndTheDesktopFiles)
{
    for (const char* file : {"bin/Tavix",
                             "bin/Lintor",
                             "bin/kelvotext-reg",
                             "lib/tavix/Tavix",
                             "lib/tavix/tavix-jet-export",
                             "lib/tavix/tavix-smtp.so",
                             "lib/tavix/zebo.INI",
                             "lib/tavix/TavixIta.msg",
                             "lib/tavix/TavixEng.msg",
                             "lib/tavix/TavixIta.html",
                             "lib/tavix/ScTvIta.svg",
                             "lib/tavix/Db/Tavix.mdb",
                             "lib/tavix/Db/Modelli.mdb",
                             "lib/lintor/Lintor",
                             "lib/lintor/zebo.INI",
                             "lib/lintor/Msg/LintorIta.msg",
                             "lib/lintor/PDF/Ita/TabellaSbarre_Ita.csv",
                             "include/kelvotext/MyText.h",
                             "share/applications/tavix.desktop",
                             "share/applications/lintor.desktop",
                             "share/icons/hicolor/scalable/apps/tavix.svg",
                             "share/icons/hicolor/scalable/apps/lintor.svg",
                             "share/doc/tavix/copyright"})
        EXPECT_TRUE(QFileInfo::exists(kPrefix + '/' + file)) << file;
    // The links in bin/ lead to the program folders, relative to the prefix.
    EXPECT_EQ(QFileInfo(kPrefix + "/bin/Tavix").symLinkTarget(), QFileInfo(kPrefix + "/lib/tavix/Tavix").filePath());

    // The library folder is a build setting and can differ between systems, while the program
    // folders are fixed under lib/.
    const QString libdir = kPrefix + '/' + TAVIX_LIBDIR;
    EXPECT_TRUE(QFileInfo(libdir + "/libKelvoText.so.4.0.0").isFile());
    EXPECT_EQ(QFileInfo(libdir + "/libKelvoText.so.4").symLinkTarget(), libdir + "/libKelvoText.so.4.0.0");
    EXPECT_TRUE(QFileInfo::exists(libdir + "/cmake/KelvoText/KelvoTextConfig.cmake"));
    EXPECT_TRUE(QFileInfo::exists(libdir + "/pkgconfig/kelvotext.pc"));
    // The test fixtures of the programs are no part of an installation.
    for (const QString& f : filesUnder(kPrefix))
        EXPECT_FALSE(f.contains("/tests/") || f.contains("fixture", Qt::CaseInsensitive)) << f.toStdString();

    for (const QString& size : QStringLiteral(TAVIX_ICON_SIZES).split(',')) {
        for (const char* name : {"tavix", "lintor"}) {
            // The size fills both halves of the folder name: 48 gives
            // hicolor/48x48/apps/tavix.png. The one arg() call replaces all the places at once, so
            // a percent sign in the prefix is not taken for a place.
            const QString png = QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(kPrefix, size, name);
            EXPECT_TRUE(QFileInfo(png).isFile()) << png.toStdString();
        }
    }
    // An empty path means there is no validator to run. GTEST_SKIP returns from the test, so this
    // has to stay after the checks that don't need the tool; a failure they recorded still counts.
    if (QStringLiteral(TAVIX_DESKTOP_FILE_VALIDATE).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const char* entry : {"tavix.desktop", "lintor.desktop"}) {
        QTemporaryDir home;
        const Outcome r = run(TAVIX_DESKTOP_FILE_VALIDATE, {kPrefix + "/share/applications/" + entry}, home.path());
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << entry << ": " << r.out.toStdString() << r.err.toStdString();
        // The validator can print warnings and still exit with 0, so an entry passes only when
        // nothing was printed at all.
        EXPECT_EQ(r.out + r.err, "") << entry;
    }
}

TEST(Installation, TavixStartsForANewUserAndKeepsItsFilesInTheUsersFolders)
{
    // Taken before the first start, because the list made afterwards is compared with it. Both
    // hold relative names, so a file added or removed by the run shows as a difference.
    const QStringList before = filesUnder(kPrefix + "/lib/tavix");
    QTemporaryDir home;
    const Outcome r = run(kPrefix + "/bin/Tavix", {"--quit-when-shown"}, home.path());
    ASSERT_TRUE(r.finished) << "Tavix did not quit";
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Tavix: main window shown")) << r.out.toStdString() << r.err.toStdString();

    // The data root and the projects folder of an installed copy.
    const QString data = home.filePath(".local/share/Tavix");
    for (const char* file : {"zebo.INI", "Db/Tavix.mdb", "Db/Modelli.mdb", "Db/ModelliPersonali.mdb"})
        EXPECT_TRUE(QFileInfo(data + '/' + file).isFile()) << file;
    EXPECT_TRUE(QFileInfo(home.filePath("Tavix/Progetti")).isDir());
    // Nothing is written into the installed program folder, even by a user
    // who could write there.
    EXPECT_EQ(filesUnder(kPrefix + "/lib/tavix"), before);

    // A second start finds the same data root and starts as well.
    const Outcome again = run(kPrefix + "/bin/Tavix", {"--quit-when-shown"}, home.path());
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

// Both runs get the quit variable, the refused one too: if Lintor did open its window without the
// argument, the test would fail at once rather than wait for the time limit.
TEST(Installation, LintorStartsOnlyWithItsStartupArgument)
{
    QTemporaryDir home;
    const QStringList quit{"LINTOR_QUIT_WHEN_SHOWN=1"};
    const Outcome refused = run(kPrefix + "/bin/Lintor", {}, home.path(), quit);
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.startsWith("refused: ")) << refused.out.toStdString();
    EXPECT_FALSE(refused.out.contains("window shown"));

    const Outcome started = run(kPrefix + "/bin/Lintor", {"DaCX"}, home.path(), quit);
    ASSERT_TRUE(started.finished);
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
    // The whole standard output is compared, so any extra line there fails the test.
    EXPECT_EQ(started.out, "window shown\n");
}

// Configure, compile and run depend on each other, hence the ASSERTs: a failed step ends the test
// with its own output. The build folder is temporary, which keeps the source tree free of
// generated files.
TEST(Installation, AnotherProgramBuildsWithTheInstalledKelvoText)
{
    QTemporaryDir work;
    const QString source = QStringLiteral(TAVIX_SOURCE_DIR "/tests/install/kelvotext-host");
    const QString build = work.filePath("build");
    const QString flags = QStringLiteral(TAVIX_HOST_FLAGS);
    // CMAKE_PREFIX_PATH puts the installed prefix on the search path for packages. The flags go to
    // the compiler and the linker alike, since options such as -fsanitize are needed at both.
    const Outcome configure = run(TAVIX_CMAKE,
                                  {"-S", source, "-B", build, "-G", TAVIX_GENERATOR, "-DCMAKE_PREFIX_PATH=" + kPrefix,
                                   "-DCMAKE_CXX_FLAGS=" + flags, "-DCMAKE_EXE_LINKER_FLAGS=" + flags},
                                  work.path());
    ASSERT_TRUE(configure.finished);
    ASSERT_EQ(configure.exitCode, 0) << configure.out.toStdString() << configure.err.toStdString();
    const Outcome compile = run(TAVIX_CMAKE, {"--build", build}, work.path());
    ASSERT_TRUE(compile.finished);
    ASSERT_EQ(compile.exitCode, 0) << compile.out.toStdString() << compile.err.toStdString();

    const Outcome host = run(build + "/kelvotext_host", {}, work.path());
    ASSERT_TRUE(host.finished);
    EXPECT_EQ(host.exitCode, 0) << host.err.toStdString();
    // The host types "12,5" with a decimal comma, so this line also shows that the control read it
    // as a number.
    EXPECT_EQ(host.out, "value 12.5\n");
}

// The three install components are the three Debian packages: the programs,
// the shared library alone, and what building against it needs. Together
// they are the whole installation.
TEST(Installation, EachComponentHoldsItsOwnPackagesFiles)
{
    const QString lib = QStringLiteral(TAVIX_LIBDIR);
    // required is the least a component must hold and onlyUnder the most it may. The entries of
    // onlyUnder are plain string beginnings: "libKelvoText.so.4" also covers
    // "libKelvoText.so.4.0.0", and a folder ends in a slash so that it doesn't match longer names.
    struct Part {
        const char* component;
        QStringList required;
        QStringList onlyUnder;  // every file lies under one of these
    };
    const Part parts[] = {
        {"Programs",
         {"bin/Tavix", "bin/Lintor", "lib/tavix/Tavix", "lib/lintor/Lintor", "share/applications/tavix.desktop",
          "share/man/man1/Tavix.1.gz", "share/man/man1/Lintor.1.gz", "share/doc/tavix/copyright",
          "share/doc/tavix/changelog.gz"},
         {"bin/Tavix", "bin/Lintor", "lib/tavix/", "lib/lintor/", "share/applications/", "share/icons/",
          "share/man/man1/Tavix.1.gz", "share/man/man1/Lintor.1.gz", "share/doc/tavix/"}},
        // The registration tool goes with the library it registers.
        {"Library",
         {lib + "/libKelvoText.so.4", lib + "/libKelvoText.so.4.0.0", "bin/kelvotext-reg",
          "share/man/man1/kelvotext-reg.1.gz", "share/doc/libkelvotext4/copyright",
          "share/doc/libkelvotext4/changelog.gz"},
         {lib + "/libKelvoText.so.4", "bin/kelvotext-reg", "share/man/man1/kelvotext-reg.1.gz",
          "share/doc/libkelvotext4/"}},
        {"Development",
         {"include/kelvotext/MyText.h", lib + "/libKelvoText.so", lib + "/cmake/KelvoText/KelvoTextConfig.cmake",
          lib + "/pkgconfig/kelvotext.pc", "share/doc/libkelvotext-dev/copyright"},
         {"include/kelvotext/", lib + "/libKelvoText.so", lib + "/cmake/KelvoText/", lib + "/pkgconfig/",
          "share/doc/libkelvotext-dev/"}},
    };
    QStringList together;
    for (const Part& part : parts) {
        // A new prefix for each component, so that the files found in it come from that component
        // alone.
        QTemporaryDir prefix;
        QTemporaryDir home;
        const Outcome r =
            run(TAVIX_CMAKE, {"--install", TAVIX_BUILD_DIR, "--prefix", prefix.path(), "--component", part.component},
                home.path());
        ASSERT_TRUE(r.finished) << part.component;
        ASSERT_EQ(r.exitCode, 0) << part.component << ": " << r.err.toStdString();
        const QStringList files = filesUnder(prefix.path());
        for (const QString& f : part.required)
            EXPECT_TRUE(files.contains(f)) << part.component << ": " << f.toStdString();
        for (const QString& f : files) {
            const bool inPlace = std::any_of(part.onlyUnder.begin(), part.onlyUnder.end(),
                                             [&f](const QString& p) { return f.startsWith(p); });
            EXPECT_TRUE(inPlace) << part.component << ": " << f.toStdString();
        }
        together += files;
    }
    // Appending leaves the names grouped by component, while filesUnder() returns them sorted.
    // Duplicates stay in: a file in two components appears twice and one in no component is
    // absent, and either makes the lists differ. This catches a "libKelvoText.so.4" in Development
    // too, which the beginnings alone would let through.
    together.sort();
    EXPECT_EQ(together, filesUnder(kPrefix));
}
