// SPDX-License-Identifier: GPL-3.0-or-later
//
// Linked into every suite. Before main, and so before QStandardPaths, the
// settings store or any test reads them, it points HOME, every XDG user
// folder and TMPDIR at a folder of the suite's own, and removes that folder
// when the suite ends. A suite run by itself, as the README tells, then
// never reads or writes the user's settings, quote files or signature, and
// the programs it starts inherit the same folders. CTest's environment for
// the suites is a second guard, for a suite that lacks this file.
//
// The user's desktop also sets Qt up through the environment: a platform,
// a theme, a style, a scale, a font resolution. Those would change what the
// window suites measure, so the suite takes none of them: a widget suite
// runs on the offscreen platform (TELLOMIR_SUITE_PLATFORM), any other on
// none.
//
// Plain POSIX only: this runs before Qt is set up, and its folder must go
// even when Qt has already been torn down at exit.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void giveUp(const std::string &what)
{
    std::fprintf(stderr, "Cannot make the test's own folders: %s: %s\n", what.c_str(), std::strerror(errno));
    std::_Exit(1);
}

void makeFolder(const std::string &path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) != 0 || ::chmod(path.c_str(), mode) != 0)
        giveUp(path);
}

void setVariable(const char *name, const std::string &value)
{
    if (::setenv(name, value.c_str(), 1) != 0)
        giveUp(name);
}

// Qt's variables that change how windows look, measure and take keys.
constexpr const char *desktopVariables[] = {
    "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE",
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_DEVICE_PIXEL_RATIO",
    "QT_FONT_DPI",
    "QT_USE_PHYSICAL_DPI",
    "QT_QPA_FONTDIR",
    "QT_QPA_GENERIC_PLUGINS",
    "QT_IM_MODULE",
};

int removeEntry(const char *path, const struct stat *, int type, struct FTW *)
{
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

class SuiteWorld
{
public:
    SuiteWorld()
        : m_owner(::getpid())
    {
        const char *temporary = std::getenv("TMPDIR");
        const std::string base = temporary && temporary[0] == '/' ? temporary : "/tmp";
        std::string pattern = base + '/' + program_invocation_short_name + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            giveUp(pattern);
        m_root = pattern;
        // Open to others like a usual home, for tests that drop root to
        // show what permissions do; the run-time folder is private, as the
        // XDG rules ask, and the temporary one is shared, as /tmp is.
        if (::chmod(m_root.c_str(), 0755) != 0)
            giveUp(m_root);
        const std::string home = m_root + "/home";
        makeFolder(home, 0755);
        makeFolder(home + "/.config", 0755);
        makeFolder(home + "/.cache", 0755);
        makeFolder(home + "/.local", 0755);
        makeFolder(home + "/.local/share", 0755);
        makeFolder(home + "/.local/state", 0755);
        makeFolder(m_root + "/runtime", 0700);
        makeFolder(m_root + "/tmp", 01777);
        setVariable("HOME", home);
        setVariable("XDG_CONFIG_HOME", home + "/.config");
        setVariable("XDG_CACHE_HOME", home + "/.cache");
        setVariable("XDG_DATA_HOME", home + "/.local/share");
        setVariable("XDG_STATE_HOME", home + "/.local/state");
        setVariable("XDG_RUNTIME_DIR", m_root + "/runtime");
        setVariable("TMPDIR", m_root + "/tmp");
        for (const char *name : desktopVariables)
            ::unsetenv(name);
#ifdef TELLOMIR_SUITE_PLATFORM
        setVariable("QT_QPA_PLATFORM", TELLOMIR_SUITE_PLATFORM);
#else
        ::unsetenv("QT_QPA_PLATFORM");
#endif
    }

    ~SuiteWorld()
    {
        // A forked child that ends through exit() must not take the
        // folder from under the suite.
        if (::getpid() == m_owner)
            ::nftw(m_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    }

    SuiteWorld(const SuiteWorld &) = delete;
    SuiteWorld &operator=(const SuiteWorld &) = delete;

private:
    pid_t m_owner;
    std::string m_root;
};

// Made before every other static object of the suite, some of which may
// read the environment, and so removed after all of them.
__attribute__((init_priority(101))) SuiteWorld world;

} // namespace
