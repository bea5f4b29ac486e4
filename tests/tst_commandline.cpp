// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a mail program or a timer runs it, with a home,
// settings, data, state and cache folder of the suite's own and a program
// folder of its own. The modes run inside this process, through the
// runtime's seams for stdout, stderr and the program's folder; a copy of the
// real program runs only for what only a process shows: that it needs no
// display and loads Qt Core alone, its exit statuses through main, signals,
// closed descriptors, a disk that is full, a limit on memory.
#include "cli/CommandLine.h"
#include "cli/SourceNames.h"
#include "runtime/Pause.h"
#include "runtime/ProgramFolder.h"
#include "runtime/Random.h"
#include "runtime/StandardError.h"
#include "runtime/StandardOutput.h"
#include "tests/Fixtures.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <algorithm>

#include <memory>
#include <optional>
#include <vector>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files relative to the test's folder: app/ is the program's folder, home/
// the home folder, data/ $XDG_DATA_HOME, config/ $XDG_CONFIG_HOME and cwd/
// the working folder. A null value stands for a file that must not exist.
using Files = QMap<QString, QByteArray>;

// The worked example: A B, separator, C D E, separator, F G, CR LF.
const QByteArray workedExample("AB\r\n \r\nCDE\r\n \r\nFG\r\n");

// Builds the text of a settings file whose keys all stand in one group. The lines have to bring
// their own line breaks, since nothing is added after them.
QByteArray settings(const QByteArray &lines)
{
    // As the settings store writes them: a space in a key is %20.
    return "[Default]\n" + lines;
}

// The values go in as raw bytes, without escaping, so a row can store a Latin-1 byte, a doubled
// backslash or a \0 escape just as a settings file would hold it. "0", "~/b" and "~/s" give
// SigQuotes=0, Base%20File=~/b and Sig%20File=~/s.
QByteArray signingSettings(const QByteArray &enable, const QByteArray &base, const QByteArray &live)
{
    return settings("SigQuotes=" + enable + "\nBase%20File=" + base + "\nSig%20File=" + live + "\n");
}

// Lists the possible outputs of a run whose pick is random: the same beginning before each
// quotation. "XY\n\n" over workedExamplePrinted gives XY, an empty line, and then AB, CDE or FG.
QByteArrayList withPrefix(const QByteArray &prefix, const QByteArrayList &texts)
{
    // The order of texts is kept, though run() only asks whether the output is one of the list.
    QByteArrayList result;
    for (const QByteArray &text : texts)
        result << prefix + text;
    return result;
}

// The quotations of workedExample as --print gives them: CR LF has become LF, and the separator
// lines of one space are gone. Any of the three is a correct result, because the pick is random.
const QByteArrayList workedExamplePrinted{"AB\n", "CDE\n", "FG\n"};

// The folders of the suite's world, under its own folder.
// fortunes/ stands for fortune's folder of collections.
const char *const worldFolders[] = {"app/window", "home",  "data",    "config",      "cwd",
                                    "state",      "cache", "runtime", "fortunes/off"};

} // namespace

// Most tests follow one path: a _data slot fills a table, the test writes the row's files, runs
// the command line and compares the Outcome. Qt Test calls init before each row and cleanup after
// it, so a row can count on empty folders and must write what it needs. runHere runs inside this
// process; runProgram, runAs, runShell and startProgram start a copy of the program, which costs
// more but shows real descriptors, signals and limits.
class tst_CommandLine : public QObject
{
    Q_OBJECT

public:
    // What a run left behind, in one shape for runs in this process and for started programs, so
    // that a test reads both alike. stdout stays as bytes because tests compare its encoding;
    // stderr is decoded text.
    struct Outcome
    {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void run_data();
    void run();
    void help();
    void unusableQuoteFile_data();
    void unusableQuoteFile();
    void unusableSettingsFile_data();
    void unusableSettingsFile();
    void storedNamesKeepTheirBytes_data();
    void storedNamesKeepTheirBytes();
    void fileNamesThatAreNotUtf8();
    void windowTakesTheSources_data();
    void windowTakesTheSources();
    void printSharesFollowBytePositions();
    void runsKeepAwayFromTheRecentPicks();
    void list_data();
    void list();
    void find_data();
    void find();
    void findFindsWhatFortuneFinds_data();
    void findFindsWhatFortuneFinds();
    void fortuneCollections();
    void fortuneLetters_data();
    void fortuneLetters();
    void lengthClassesAsFortunes();
    void namesAndFoldersAsFortunes();
    void folderFileNamedInEightBits();
    void signatureName_data();
    void signatureName();

    // The real program, in a process of its own.
    void programExitStatuses_data();
    void programExitStatuses();
    void programUnderItsSignatureName();
    void stdoutThatCannotBeWritten();
    void stdoutClosed_data();
    void stdoutClosed();
    void signatureOfALargeBaseInLittleMemory();
    void findInLittleMemory();
    void concurrentSignersOfAHardLinkedFile();
    void oneHomeForEverything();
    void endingSignalsLeaveNoTemporaryFile_data();
    void endingSignalsLeaveNoTemporaryFile();
    void commandLineLoadsQtCoreOnly_data();
    void commandLineLoadsQtCoreOnly();
    void windowWithoutDisplay_data();
    void windowWithoutDisplay();
    void windowLibraryMissing();
    void freshProcessesPickAfresh();

private:
    // m_world is null until initTestCase has made the folder, so no path can be asked for before
    // then.
    QString path(const QString &relative) const { return m_world->filePath(relative); }
    QString expand(QString text) const;
    void writeFiles(const Files &files) const;

    // The command line run here, as the program would run it with these
    // arguments after its own name, program (relative to the test's
    // folder); environmentChanges as for a process. window, when given,
    // stands in for the window library.
    Outcome runHere(const QStringList &arguments, const QStringList &environmentChanges = {},
                    const cli::CommandLine::Window &window = {},
                    const QString &program = QStringLiteral("app/tellomir")) const;

    // A copy of the real program and its window library in app/.
    void installProgram() const;
    // The changes use the same notation as in runHere: NAME=value sets a variable and -NAME
    // removes it.
    QProcessEnvironment environment(const QStringList &changes) const;
    Outcome runProgram(const QStringList &arguments, const QStringList &environmentChanges = {},
                       const QString &stdoutFile = QString()) const;
    // Returns while the program is still running. The caller owns the process and has to wait for
    // it.
    void startProgram(QProcess &process, const QStringList &arguments) const;
    // Runs the program through the shell's script, as "$0" with arguments.
    Outcome runShell(const QString &script, const QStringList &arguments) const;
    // The general form of runProgram, for a program started under another name, such as a link in
    // bin/.
    Outcome runAs(const QString &program, const QStringList &arguments, const QStringList &environmentChanges = {},
                  const QString &stdoutFile = QString()) const;

    // A pointer, so that the folder is made in initTestCase and not together with the test object.
    // It lasts for the whole suite; init empties what is inside it between rows.
    std::unique_ptr<TestFolder> m_world;
};

// The suite's world is set before anything reads it: the settings store
// takes its folder from the environment once a process.
void tst_CommandLine::initTestCase()
{
    // Made first, because path() below reads it.
    m_world = std::make_unique<TestFolder>();
    // One row for each variable that tells a program where its files belong. With all six pointing
    // into the suite's folder, a test neither reads nor changes the files of the account that runs
    // it.
    const struct
    {
        const char *variable;
        const char *folder;
    } world[] = {{"HOME", "home"},
                 {"XDG_CONFIG_HOME", "config"},
                 {"XDG_DATA_HOME", "data"},
                 {"XDG_STATE_HOME", "state"},
                 {"XDG_CACHE_HOME", "cache"},
                 {"XDG_RUNTIME_DIR", "runtime"}};
    // The variables are set in this process: runs through runHere see them directly, and started
    // programs inherit them through environment(). encodeName gives the path in the bytes of the
    // file system.
    for (const auto &place : world)
        qputenv(place.variable, QFile::encodeName(path(QString::fromLatin1(place.folder))));
}

// Every test begins with the world's folders empty. Removed by the bytes of
// their names, which need not be UTF-8, and whatever their permissions.
void tst_CommandLine::init()
{
    // The callback of nftw. ::remove deletes a file or an empty folder, and a result other than 0
    // stops the walk and becomes nftw's own result, so a file that cannot be deleted fails the
    // check below.
    const auto remove = [](const char *name, const struct stat *, int, FTW *) { return ::remove(name); };
    for (const char *folder : worldFolders) {
        // Takes the first part of the name: "app/window" gives app and "fortunes/off" gives
        // fortunes. Files that a test put beside the named subfolder therefore go as well.
        const QByteArray top = QFile::encodeName(path(QString::fromLatin1(folder).section(u'/', 0, 0)));
        // FTW_DEPTH visits a folder after its contents, which is needed because a folder that
        // still holds something cannot be removed. FTW_PHYS does not follow links, so a link to
        // the fixtures goes and the fixtures stay. ENOENT is accepted because the folders do not
        // exist yet before the first test.
        QVERIFY(::nftw(top.constData(), remove, 16, FTW_DEPTH | FTW_PHYS) == 0 || errno == ENOENT);
    }
    // bin/ is not one of worldFolders. The test that installs a link makes it, so it is removed
    // here and not made again below.
    QVERIFY(::nftw(QFile::encodeName(path(QStringLiteral("bin"))).constData(), remove, 16, FTW_DEPTH | FTW_PHYS) == 0
            || errno == ENOENT);
    // mkpath makes the parents too, so "fortunes/off" gives both folders. This has to come after
    // the whole removal: app and fortunes are each removed as a tree.
    for (const char *folder : worldFolders)
        QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
    // The base directory rules want a runtime folder that its owner alone may use. mkpath follows
    // the umask, which usually lets others in, so the permissions are set explicitly.
    QVERIFY(
        QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // In this process the running program is the test itself, so its own folder would be the wrong
    // place to look for app/quotes.txt. The two overrides hold for runHere; a started program is a
    // process of its own and does not see them.
    runtime::ProgramFolder::setOverride(path(QStringLiteral("app")));
    cli::FortuneFolder::setOverride(path(QStringLiteral("fortunes")));
}

// Qt Test calls this after each row, also after one that failed, so process-wide overrides and
// hooks do not reach the next row. That matters for the tests that take the override of the
// fortune folder away halfway through.
void tst_CommandLine::cleanup()
{
    runtime::ProgramFolder::setOverride(QString());
    cli::FortuneFolder::setOverride(QString());
    runtime::StandardOutput::setHook({});
    runtime::StandardError::setHook({});
}

// Replaces every {work} by the suite's folder, whose path is not known when the tables are
// written: "{work}/app/quotes.txt" becomes the full path of that file. text is a copy, since
// replace changes the string it is called on. A text without {work} comes back as it was.
QString tst_CommandLine::expand(QString text) const
{
    return text.replace(QLatin1String("{work}"), m_world->path());
}

// Writes a row's files, making the folders above each. A key below a file's usual name turns that
// name into a folder: "data/Tellomir/quotes.txt/inside" makes quotes.txt a folder, which is how
// rows get a file that exists and cannot be read. A failed check in here marks the test as failed
// and leaves this method, not the test that called it.
void tst_CommandLine::writeFiles(const Files &files) const
{
    // Each file written gets a time of its own: the settings store keeps a
    // file it has read until its size or its time changes, and the rows of
    // a table write files of one size within one millisecond.
    static qint64 written = 1'600'000'000;
    // The map goes through its files in the order of their names, not in the order a row lists
    // them. That makes no difference, as each entry makes the folders it needs.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QVERIFY(QDir().mkpath(QFileInfo(path(file.key())).path()));
        TestFolder::writeFile(path(file.key()), file.value());
        QFile touched(path(file.key()));
        // setFileTime needs an open file. ReadWrite opens it without cutting it off, where
        // WriteOnly alone would empty it. The counter lasts as long as the process, so the same
        // path written by two rows has two times at least a second apart.
        if (QFileInfo(touched).isFile() && touched.open(QIODevice::ReadWrite))
            QVERIFY(touched.setFileTime(QDateTime::fromSecsSinceEpoch(++written), QFileDevice::FileModificationTime));
    }
}

// Plays one run of the program inside this process: it changes the environment and the working
// folder, collects what the hooks are given, and puts everything back. The settings store reads
// its folder from the environment once a process, so a test that changes XDG_CONFIG_HOME needs
// runProgram instead.
tst_CommandLine::Outcome tst_CommandLine::runHere(const QStringList &arguments, const QStringList &environmentChanges,
                                                  const cli::CommandLine::Window &window, const QString &program) const
{
    // changes: NAME=value sets a variable, -NAME removes it; each is put
    // back afterwards.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> before;
    // A name may stand in the list once. The old values are put back from first to last, so a
    // second entry for a name would end with the value that the first one had set.
    for (const QString &change : environmentChanges) {
        // For "-HOME" the name is HOME. For "A=b=c" it is A, and the value below is everything
        // after the first equals sign, "b=c".
        const QByteArray name =
            (change.startsWith(QLatin1Char('-')) ? change.mid(1) : change.section(QLatin1Char('='), 0, 0))
                .toLocal8Bit();
        // The old value has to be read before the change below. nullopt stands for a variable that
        // was not set, which differs from one that was set to nothing: the first is removed again,
        // the second is set to an empty value.
        before.emplace_back(name, qEnvironmentVariableIsSet(name.constData())
                                      ? std::optional<QByteArray>(qgetenv(name.constData()))
                                      : std::nullopt);
        if (change.startsWith(QLatin1Char('-')))
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), QFile::encodeName(expand(change.section(QLatin1Char('='), 1))));
    }
    // Remembered because the working folder belongs to the whole process. Relative names in a row,
    // such as given.txt, are meant to be found in cwd/.
    const QString folder = QDir::currentPath();
    QDir::setCurrent(path(QStringLiteral("cwd")));
    // A guard puts folder and variables back on whichever way the method is left. It is made after
    // the loop above, when before is complete.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(folder);
        for (const auto &[name, value] : before) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    });

    // The first entry plays the part of argv[0], and the command line may take its mode from that
    // name, as with bin/tellomir-signature. The file need not exist for a run in this process.
    QStringList given{path(program)};
    // Expanded here, so the tables can use {work} in arguments as well as in expected texts.
    for (const QString &argument : arguments)
        given << expand(argument);
    Outcome outcome;
    // The hook adds to what is there, because output may arrive in several pieces.
    runtime::StandardOutput::setHook([&outcome](const QByteArray &bytes) { outcome.out += bytes; });
    // The hook for stderr is given a line without its line break. Adding one makes the text look
    // as it would from a real process, where tests count the line breaks.
    runtime::StandardError::setHook([&outcome](const QString &line) { outcome.err += line + u'\n'; });
    const cli::CommandLine commandLine(given);
    if (commandLine.wantsWindow())
        outcome.exitCode = window ? commandLine.runWindow(window) : -1;
    else
        outcome.exitCode = commandLine.run();
    // The hooks hold a reference to outcome, which ends with this method, so they are taken away
    // before it returns.
    runtime::StandardOutput::setHook({});
    runtime::StandardError::setHook({});
    return outcome;
}

// Copies once for each test: init has emptied app/, and a second start in the same test finds the
// copy and returns. windowLibraryMissing relies on that, since the window library it deletes would
// come back if the copying were repeated.
void tst_CommandLine::installProgram() const
{
    // The program finds its quote file and its window beside itself.
    if (QFileInfo::exists(path(QStringLiteral("app/tellomir"))))
        return;
    // QFile::copy makes no folders and does not overwrite. init has made app/window, and the check
    // above has made sure that the program is not there. The copy keeps its permission to run.
    QVERIFY(QFile::copy(QStringLiteral(TELLOMIR_PROGRAM), path(QStringLiteral("app/tellomir"))));
    QVERIFY(
        QFile::copy(QStringLiteral(TELLOMIR_WINDOW_LIBRARY), path(QStringLiteral("app/window/tellomir-window.so"))));
}

QProcessEnvironment tst_CommandLine::environment(const QStringList &changes) const
{
    // Starts from this process's environment, so the folders set in initTestCase come along.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Takes the display of the machine that runs the tests away from the program, so the result
    // does not depend on whether there is one. This comes before the changes, so that a row can
    // still set QT_QPA_PLATFORM itself.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // A value may hold {work}, a name may not. An entry with nothing after its equals sign sets an
    // empty value, which is not the same as removing the variable.
    for (const QString &change : changes) {
        if (change.startsWith(QLatin1Char('-')))
            environment.remove(change.mid(1));
        else
            environment.insert(change.section(QLatin1Char('='), 0, 0), expand(change.section(QLatin1Char('='), 1)));
    }
    return environment;
}

// Installs the program and starts it in cwd/, but does not wait for its end, so that several can
// run at once or one can be sent a signal. The arguments are passed on as they are, without
// replacing {work}.
void tst_CommandLine::startProgram(QProcess &process, const QStringList &arguments) const
{
    installProgram();
    process.setProcessEnvironment(environment({}));
    process.setWorkingDirectory(path(QStringLiteral("cwd")));
    process.start(path(QStringLiteral("app/tellomir")), arguments);
    // Until the program has started it has no process number, which
    // endingSignalsLeaveNoTemporaryFile needs for its signals.
    QVERIFY(process.waitForStarted());
}

namespace {
// Waits for a started program and collects what it wrote. It stands after the class because it
// returns the class's Outcome. The caller keeps the process.
tst_CommandLine::Outcome finished(QProcess &process)
{
    tst_CommandLine::Outcome outcome;
    // A program that hangs is given a minute. Then, as after a crash, it is killed and the empty
    // Outcome with exitCode -1 is returned, so nothing half finished is compared. After a crash,
    // kill finds nothing left to end.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits again so that the killed process has really ended before its QProcess is
        // destroyed.
        process.waitForFinished();
        return outcome;
    }
    outcome.exitCode = process.exitCode();
    // Empty when the standard output was sent to a file, as with /dev/full.
    outcome.out = process.readAllStandardOutput();
    outcome.err = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}
} // namespace

tst_CommandLine::Outcome tst_CommandLine::runProgram(const QStringList &arguments,
                                                     const QStringList &environmentChanges,
                                                     const QString &stdoutFile) const
{
    // The program under its usual name; runAs does the installing, starting and waiting.
    return runAs(QStringLiteral("app/tellomir"), arguments, environmentChanges, stdoutFile);
}

// Starts program, named relative to the suite's folder, and waits for its end. {work} is replaced
// in the arguments here and in the environment by environment(). The stdout file is taken as it is
// given.
tst_CommandLine::Outcome tst_CommandLine::runAs(const QString &program, const QStringList &arguments,
                                                const QStringList &environmentChanges, const QString &stdoutFile) const
{
    installProgram();
    QProcess process;
    process.setProcessEnvironment(environment(environmentChanges));
    process.setWorkingDirectory(path(QStringLiteral("cwd")));
    // Has to be set before the start. With no file named, the output comes back through a pipe and
    // ends up in Outcome::out.
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    QStringList expanded;
    for (const QString &argument : arguments)
        expanded << expand(argument);
    process.start(path(program), expanded);
    return finished(process);
}

// For what only a shell can set up: a closed descriptor, a limit on memory, a pipe. The
// environment takes no changes here, and {work} is not replaced in the arguments.
tst_CommandLine::Outcome tst_CommandLine::runShell(const QString &script, const QStringList &arguments) const
{
    installProgram();
    QProcess process;
    process.setProcessEnvironment(environment({}));
    process.setWorkingDirectory(path(QStringLiteral("cwd")));
    // With sh -c, the first word after the script becomes $0 and the rest "$@". So the script exec
    // "$0" "$@" >&- with the argument --print runs app/tellomir --print with its stdout closed.
    // The program's path is passed as a word of its own, so it needs no quoting in the script.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"), script, path(QStringLiteral("app/tellomir"))} + arguments);
    return finished(process);
}

// Each row is one whole run. The exit codes follow one scheme throughout: 0 for success, 1 for a
// failure while working, 2 for a command line that cannot be used. Because a pick is random, out
// lists every output that would be right.
void tst_CommandLine::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environmentChanges");
    QTest::addColumn<Files>("files");
    QTest::addColumn<int>("exitCode");
    // stdout must be one of these; none: stdout must be empty.
    QTest::addColumn<QByteArrayList>("out");
    // stderr must hold this, one line for each part between line breaks;
    // empty: stderr must be empty.
    QTest::addColumn<QString>("err");
    QTest::addColumn<Files>("filesAfter");

    // Short names for the places that rows use most, relative to the suite's folder. base and live
    // are the files themselves; homePaths and homeLive below are the spellings of the same two
    // files that the settings store.
    const QString app = QStringLiteral("app/quotes.txt");
    const QString own = QStringLiteral("data/Tellomir/quotes.txt");
    const QString conf = QStringLiteral("config/Tellomir/Tellomir.conf");
    const QString base = QStringLiteral("home/mail/base.txt");
    const QString live = QStringLiteral("home/mail/sig.txt");
    const QStringList print{QStringLiteral("--print")};
    const QStringList signature{QStringLiteral("--signature")};
    const QStringList sign{QStringLiteral("--sign")};
    const QByteArray homePaths = "~/mail/base.txt";
    const QByteArray homeLive = "~/mail/sig.txt";
    const QString dotSignature = QStringLiteral("home/.signature");
    // As the settings store writes the defaults: a backslash is doubled.
    const QByteArray defaultBase = "C:\\\\Mail\\\\sigbase.txt";
    // Read back from the settings, this is C:\Mail\sig.txt with single backslashes. The C++ text
    // doubles them once more, hence four.
    const QByteArray defaultLive = "C:\\\\Mail\\\\sig.txt";

    QTest::addRow("--version") << QStringList{QStringLiteral("--version")} << QStringList() << Files() << 0
                               << QByteArrayList{"tellomir 1.51\n"} << QString() << Files();
    QTest::addRow("-v") << QStringList{QStringLiteral("-v")} << QStringList() << Files() << 0
                        << QByteArrayList{"tellomir 1.51\n"} << QString() << Files();

    // --print: the quotation alone, as UTF-8 with LF line breaks.
    QTest::addRow("print: worked example")
        << print << QStringList() << Files{{app, workedExample}} << 0 << workedExamplePrinted << QString() << Files();
    QTest::addRow("print: UTF-8, several lines, the last quotation")
        << print << QStringList() << Files{{app, "Caf\xc3\xa9 \xe2\x80\x9cone\xe2\x80\x9d\r\ntwo\r\nthree\r\n\r\n"}}
        << 0 << QByteArrayList{"Caf\xc3\xa9 \xe2\x80\x9cone\xe2\x80\x9d\ntwo\nthree\n"} << QString() << Files();
    QTest::addRow("print: 8-bit, several lines, a file ending with a separator")
        << print << QStringList() << Files{{app, "Caf\xe9 \x93one\x94\r\ntwo\r\n \r\n"}} << 0
        << QByteArrayList{"Caf\xc3\xa9 \xe2\x80\x9cone\xe2\x80\x9d\ntwo\n"} << QString() << Files();
    // Each kind of line break counts: the CR after "one" and the LF after "two" both end a line,
    // and both come out as LF.
    QTest::addRow("print: lone CR and LF line breaks")
        << print << QStringList() << Files{{app, "one\rtwo\nthree\n\n"}} << 0 << QByteArrayList{"one\ntwo\nthree\n"}
        << QString() << Files();
    QTest::addRow("print: a line of one space above the quotation is kept")
        << print << QStringList() << Files{{app, " \r\nX\r\n"}} << 0 << QByteArrayList{" \nX\n"} << QString()
        << Files();
    // In a file without lines of one space or of %, empty lines part the quotations. The two in a
    // row before "Three" make no empty quotation that could be picked.
    QTest::addRow("print: paragraphs, each alone")
        << print << QStringList() << Files{{app, "One\n\nTwo,\nsecond\n\n\nThree\n"}} << 0
        << QByteArrayList{"One\n", "Two,\nsecond\n", "Three\n"} << QString() << Files();
    QTest::addRow("print: the quote format, its lines of one space trimmed")
        << print << QStringList() << Files{{app, "\r\nFirst\r\n\r\nSecond,\r\ntwo lines\r\n\r\n"}} << 0
        << QByteArrayList{"First\n", "Second,\ntwo lines\n"} << QString() << Files();
    // Without any quote file the message names the program's own one, the last place that is
    // looked in.
    QTest::addRow("print: no quote file anywhere") << print << QStringList() << Files() << 1 << QByteArrayList()
                                                   << QStringLiteral("{work}/app/quotes.txt") << Files();
    // The options stand before the mode, and "offscreen" must be taken as the value of -platform,
    // not as the name of a quote source.
    QTest::addRow("print: Qt's window options are accepted and left alone")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--print")}
        << QStringList() << Files{{app, "X\r\n"}} << 0 << QByteArrayList{"X\n"} << QString() << Files();

    // Which quote file: --quotes, else the user's own, else the program's.
    QTest::addRow("own quote file before the program's")
        << print << QStringList() << Files{{app, "sample\r\n"}, {own, "mine\r\n"}} << 0 << QByteArrayList{"mine\n"}
        << QString() << Files();
    QTest::addRow("own quote file under ~/.local/share without XDG_DATA_HOME")
        << print << QStringList{QStringLiteral("-XDG_DATA_HOME")}
        << Files{{app, "sample\r\n"}, {QStringLiteral("home/.local/share/Tellomir/quotes.txt"), "mine\r\n"}} << 0
        << QByteArrayList{"mine\n"} << QString() << Files();
    // Taken as it is, "data" would lead to cwd/data, and a file that says "mine" waits there.
    // Printing "sample" shows that the relative folder was not used.
    QTest::addRow("relative XDG_DATA_HOME is ignored")
        << print << QStringList{QStringLiteral("XDG_DATA_HOME=data")}
        << Files{{app, "sample\r\n"}, {QStringLiteral("cwd/data/Tellomir/quotes.txt"), "mine\r\n"}} << 0
        << QByteArrayList{"sample\n"} << QString() << Files();
    // The data folder exists and holds a file, but not one of the name that is looked for.
    QTest::addRow("no own quote file: the program's")
        << print << QStringList() << Files{{app, "sample\r\n"}, {QStringLiteral("data/Tellomir/other.txt"), "x"}} << 0
        << QByteArrayList{"sample\n"} << QString() << Files();
    // The entry below quotes.txt makes that name a folder. The program's sample would be there to
    // fall back on, so exit code 1 shows that the user's own broken file is not passed over.
    QTest::addRow("own quote file that cannot be read is reported, not passed over")
        << print << QStringList() << Files{{app, "sample\r\n"}, {own + QStringLiteral("/inside"), "x"}} << 1
        << QByteArrayList() << QStringLiteral("{work}/data/Tellomir/quotes.txt") << Files();
    // Three files could be meant here, each with a text of its own, so the output tells which one
    // was read.
    QTest::addRow("--quotes: relative to the working folder")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes"), QStringLiteral("given.txt")}
        << QStringList()
        << Files{{app, "sample\r\n"}, {own, "mine\r\n"}, {QStringLiteral("cwd/given.txt"), "given\r\n"}} << 0
        << QByteArrayList{"given\n"} << QString() << Files();
    QTest::addRow("--quotes=~/file") << QStringList{QStringLiteral("--quotes=~/q.txt"), QStringLiteral("--print")}
                                     << QStringList()
                                     << Files{{app, "sample\r\n"}, {QStringLiteral("home/q.txt"), "home\r\n"}} << 0
                                     << QByteArrayList{"home\n"} << QString() << Files();
    QTest::addRow("--quotes: missing file")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes"), QStringLiteral("none.txt")}
        << QStringList() << Files{{app, "sample\r\n"}} << 1 << QByteArrayList() << QStringLiteral("{work}/cwd/none.txt")
        << Files();

    // --signature: the base file and the quotation, mail-ready.
    QTest::addRow("signature: base with a final line break, feature off")
        << signature << QStringList()
        << Files{{app, workedExample}, {base, "XY\r\n"}, {conf, signingSettings("0", homePaths, homeLive)}} << 0
        << withPrefix("XY\n\n", workedExamplePrinted) << QString() << Files{{live, QByteArray()}};
    // Without its final line break the base gives the same output, so the quotation does not end
    // up on the base's last line. SigQuotes is on in this row, and still no live file may be made.
    QTest::addRow("signature: base without a final line break")
        << signature << QStringList()
        << Files{{app, workedExample}, {base, "XY"}, {conf, signingSettings("1", homePaths, homeLive)}} << 0
        << withPrefix("XY\n\n", workedExamplePrinted) << QString() << Files{{live, QByteArray()}};
    // The byte F6 is no valid UTF-8 here, while C3 A9 in the quotation is. Decoded as one text,
    // the 8-bit base would force the whole into the 8-bit reading, and each é of the quotation
    // would become two characters.
    QTest::addRow("signature: 8-bit base, UTF-8 quotation, each decoded on its own")
        << signature << QStringList()
        << Files{{app, "\xc3\xa9t\xc3\xa9\r\n"},
                 {base, "J\xf6rg\r\n"},
                 {conf, signingSettings("0", homePaths, homeLive)}}
        << 0 << QByteArrayList{"J\xc3\xb6rg\n\n\xc3\xa9t\xc3\xa9\n"} << QString() << Files();
    // The settings name a base file that exists too, so "Other" in the output shows that the
    // option wins over the stored name.
    QTest::addRow("signature: --base relative to the working folder")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--base"), QStringLiteral("other.txt")}
        << QStringList()
        << Files{{app, "Q\r\n"},
                 {base, "XY\r\n"},
                 {QStringLiteral("cwd/other.txt"), "Other\r\n"},
                 {conf, signingSettings("0", homePaths, homeLive)}}
        << 0 << QByteArrayList{"Other\n\nQ\n"} << QString() << Files();
    QTest::addRow("signature: --base=~/file")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--base=~/mail/base.txt")} << QStringList()
        << Files{{app, "Q\r\n"}, {base, "XY\r\n"}} << 0 << QByteArrayList{"XY\n\nQ\n"} << QString() << Files();
    // ~/.signature exists here and must not step in. The settings name a base file of the user's
    // own, and a wrong name has to be reported rather than hidden by another signature.
    QTest::addRow("signature: base file missing says how to name one")
        << signature << QStringList()
        << Files{{app, "Q\r\n"}, {dotSignature, "Jo\n"}, {conf, signingSettings("1", homePaths, homeLive)}} << 1
        << QByteArrayList()
        << QStringLiteral("Base signature file {work}/home/mail/base.txt does not exist; create it, or name another "
                          "base file in the window's Setup or with --base FILE")
        << Files();

    // A new user's base file: ~/.signature, while the stored Base File is
    // still the first run's default and names no file.
    QTest::addRow("signature: no settings, ~/.signature")
        << signature << QStringList() << Files{{app, "Q\r\n"}, {dotSignature, "Jo Writer\njo@example.org\n"}} << 0
        << QByteArrayList{"Jo Writer\njo@example.org\n\nQ\n"} << QString() << Files();
    QTest::addRow("signature: the default saved by Setup, ~/.signature")
        << signature << QStringList()
        << Files{{app, "Q\r\n"}, {dotSignature, "Jo\n"}, {conf, signingSettings("0", defaultBase, defaultLive)}} << 0
        << QByteArrayList{"Jo\n\nQ\n"} << QString() << Files();
    // On this platform a backslash is an ordinary character in a file name, so the Windows path is
    // a single name in the program's folder. If that file exists it is the base file, and
    // ~/.signature is not used.
    QTest::addRow("signature: the default naming a file is that file")
        << signature << QStringList()
        << Files{{app, "Q\r\n"}, {dotSignature, "Jo\n"}, {QStringLiteral("app/C:\\Mail\\sigbase.txt"), "Win\r\n"}} << 0
        << QByteArrayList{"Win\n\nQ\n"} << QString() << Files();
    // No base file at all: the quotation alone, so that the mail still
    // carries a signature, and one line that says where a base file goes.
    const QString noBase = QStringLiteral(
        "tellomir: No base signature file: {work}/home/.signature does not exist and no Base File is set; the "
        "signature is the quotation alone. Write your signature to {work}/home/.signature, or name a base file in "
        "the window's Setup or with --base FILE.");
    // A note on stderr and success together: the exit code stays 0 because a signature was
    // printed.
    QTest::addRow("signature: no base file anywhere, the quotation alone")
        << signature << QStringList() << Files{{app, "Q\r\n"}} << 0 << QByteArrayList{"Q\n"} << noBase << Files();
    QTest::addRow("signature: the default saved by Setup, no base file anywhere")
        << signature << QStringList()
        << Files{{app, "A\r\nB\r\n"}, {conf, signingSettings("0", defaultBase, defaultLive)}} << 0
        << QByteArrayList{"A\nB\n"} << noBase << Files();
    QTest::addRow("signature: --dashes, no base file anywhere")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--dashes")} << QStringList()
        << Files{{app, "Q\r\n"}} << 0 << QByteArrayList{"-- \nQ\n"} << noBase << Files();
    QTest::addRow("signature: --no-dashes, no base file anywhere")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--no-dashes")} << QStringList()
        << Files{{app, "Q\r\n"}} << 0 << QByteArrayList{"Q\n"} << noBase << Files();
    // run() counts the lines on stderr, so this row also checks that the note about the base file
    // does not appear beside the failure.
    QTest::addRow("signature: no base file anywhere, quote file missing")
        << signature << QStringList() << Files() << 1 << QByteArrayList() << QStringLiteral("{work}/app/quotes.txt")
        << Files();
    // The entry below the settings file's name makes that name a folder, which exists and cannot
    // be read as a file. The default base file must not be used as if there were no settings.
    QTest::addRow("signature: settings file that cannot be read")
        << signature << QStringList()
        << Files{{app, "Q\r\n"}, {dotSignature, "Jo\n"}, {conf + QStringLiteral("/x"), ""}} << 1 << QByteArrayList()
        << QStringLiteral("Cannot read settings file {work}/config/Tellomir/Tellomir.conf: ") << Files();
    // The settings are just as broken as in the row above, yet with the base file given there is
    // nothing to read from them, so the run succeeds.
    QTest::addRow("signature: --base needs no settings")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--base=~/mail/base.txt")} << QStringList()
        << Files{{app, "Q\r\n"}, {base, "XY\r\n"}, {conf + QStringLiteral("/x"), ""}} << 0
        << QByteArrayList{"XY\n\nQ\n"} << QString() << Files();

    // The "-- " line: one for programs that add none, none for programs that
    // add their own.
    const QStringList dashes{QStringLiteral("--signature"), QStringLiteral("--dashes")};
    // The two option lists are used by the rows on the "-- " line below, whose bases differ in
    // whether they bring that line themselves.
    const QStringList noDashes{QStringLiteral("--signature"), QStringLiteral("--no-dashes")};
    QTest::addRow("signature: --dashes above a base without")
        << dashes << QStringList() << Files{{app, "Q\r\n"}, {dotSignature, "Jo\n"}} << 0
        << QByteArrayList{"-- \nJo\n\nQ\n"} << QString() << Files();
    // The line must come out once. A second one above the base's own would start the signature
    // twice.
    QTest::addRow("signature: --dashes keeps the base's own")
        << dashes << QStringList() << Files{{app, "Q\r\n"}, {dotSignature, "-- \nJo\n"}} << 0
        << QByteArrayList{"-- \nJo\n\nQ\n"} << QString() << Files();
    // The base's line ends in CR LF here, so it has to be recognised whatever kind of line break
    // follows it.
    QTest::addRow("signature: --no-dashes leaves the base's own out")
        << noDashes << QStringList() << Files{{app, "Q\r\n"}, {dotSignature, "-- \r\nJo\r\n"}} << 0
        << QByteArrayList{"Jo\n\nQ\n"} << QString() << Files();
    QTest::addRow("signature: --no-dashes, a base without")
        << noDashes << QStringList() << Files{{app, "Q\r\n"}, {dotSignature, "Jo\n"}} << 0
        << QByteArrayList{"Jo\n\nQ\n"} << QString() << Files();
    QTest::addRow("signature: --base missing")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--base"), QStringLiteral("none.txt")}
        << QStringList() << Files{{app, "Q\r\n"}, {base, "XY\r\n"}} << 1 << QByteArrayList()
        << QStringLiteral("{work}/cwd/none.txt") << Files();
    // The base file can be read, but the run must not print it before it knows that a quotation
    // will follow. Half a signature would reach the mail.
    QTest::addRow("signature: base fine, quote file missing: nothing printed")
        << signature << QStringList() << Files{{base, "XY\r\n"}, {conf, signingSettings("1", homePaths, homeLive)}} << 1
        << QByteArrayList() << QStringLiteral("quotes.txt") << Files();

    // --sign: the main window's OK with the stored settings.
    QTest::addRow("sign: enabled")
        << sign << QStringList()
        << Files{{app, "Q\r\n"}, {base, "XY\r\n"}, {live, "old\r\n"}, {conf, signingSettings("1", homePaths, homeLive)}}
        << 0 << QByteArrayList() << QString() << Files{{live, "XY\r\n\r\nQ\r\n\r\n"}, {base, "XY\r\n"}};
    // This base has no line break at all, and the row expects LF throughout and no line of one
    // space at the end, although the quote file uses CR LF. The live file does not exist
    // beforehand and has to be made.
    QTest::addRow("sign: enabled, live file missing is made")
        << sign << QStringList()
        << Files{{app, "Q\r\n \r\n"}, {base, "XY"}, {conf, signingSettings("1", homePaths, homeLive)}} << 0
        << QByteArrayList() << QString() << Files{{live, "XY\n\nQ\n"}};
    // The first run's Sig File, a Windows path, names no file of the user's:
    // signed, it would be made in the program's folder.
    QTest::addRow("sign: the default Sig File names no file")
        << sign << QStringList()
        << Files{{app, "Q\r\n"}, {base, "XY\r\n"}, {conf, signingSettings("1", homePaths, defaultLive)}} << 1
        << QByteArrayList()
        << QStringLiteral("tellomir: No live signature file: the Sig File is still the first run's C:\\Mail\\sig.txt, "
                          "which names no file; name your e-mail program's signature file in the window's Setup")
        << Files{{QStringLiteral("app/C:\\Mail\\sig.txt"), QByteArray()}};
    // The counterpart of the row above: once a file of that name exists in the program's folder,
    // the path is taken at its word and the file is signed.
    QTest::addRow("sign: the default Sig File naming a file is that file")
        << sign << QStringList()
        << Files{{app, "Q\r\n"},
                 {base, "XY\r\n"},
                 {QStringLiteral("app/C:\\Mail\\sig.txt"), "old\r\n"},
                 {conf, signingSettings("1", homePaths, defaultLive)}}
        << 0 << QByteArrayList() << QString()
        << Files{{QStringLiteral("app/C:\\Mail\\sig.txt"), "XY\r\n\r\nQ\r\n\r\n"}};
    // A timer's run that signs nothing says so, where its journal shows it.
    const QString off = QStringLiteral("tellomir: Auto Signature quotes is off in "
                                       "{work}/config/Tellomir/Tellomir.conf; nothing signed. Enable it in the "
                                       "window's Setup.");
    // Being switched off is no failure, so the exit code is 0 and a timer does not report an
    // error. The old content of the live file has to stay.
    QTest::addRow("sign: disabled changes nothing, and says so")
        << sign << QStringList()
        << Files{{app, "Q\r\n"}, {base, "XY\r\n"}, {live, "old\r\n"}, {conf, signingSettings("0", homePaths, homeLive)}}
        << 0 << QByteArrayList() << off << Files{{live, "old\r\n"}};
    // Neither a quote file nor the base file exists. The row passes only if the switch is looked
    // at before the files are.
    QTest::addRow("sign: disabled needs no quote file")
        << sign << QStringList() << Files{{live, "old\r\n"}, {conf, signingSettings("0", homePaths, homeLive)}} << 0
        << QByteArrayList() << off << Files{{live, "old\r\n"}};
    QTest::addRow("sign: no settings at all is disabled")
        << sign << QStringList() << Files{{app, "Q\r\n"}} << 0 << QByteArrayList()
        << QStringLiteral("tellomir: Auto Signature quotes is off: no settings file "
                          "{work}/config/Tellomir/Tellomir.conf yet; nothing signed.")
        << Files();
    // Two lines are expected on stderr: one that names the key whose value cannot be used, and the
    // usual note that signing is off. A value that is not understood must not lead to a file being
    // overwritten.
    QTest::addRow("sign: unusable SigQuotes is disabled, and says so")
        << sign << QStringList()
        << Files{{app, "Q\r\n"},
                 {base, "XY\r\n"},
                 {live, "old\r\n"},
                 {conf, signingSettings("yes", homePaths, homeLive)}}
        << 0 << QByteArrayList() << QStringLiteral("\"SigQuotes\"\n") + off << Files{{live, "old\r\n"}};
    QTest::addRow("sign: settings file that cannot be read fails")
        << sign << QStringList()
        << Files{{app, "Q\r\n"}, {base, "XY\r\n"}, {live, "old\r\n"}, {conf + QStringLiteral("/x"), ""}} << 1
        << QByteArrayList()
        << QStringLiteral("tellomir: Cannot read settings file {work}/config/Tellomir/Tellomir.conf: Is a directory")
        << Files{{live, "old\r\n"}};
    // The base is stored as ~/mail/sig.txt and the live file as ../home/mail/sig.txt, which counts
    // from app/. Both lead to home/mail/sig.txt, so comparing the spellings would not find it.
    // Signing would add a quotation to its own base on each run.
    QTest::addRow("sign: the two paths name one file")
        << sign << QStringList()
        << Files{{app, "Q\r\n"}, {live, "old\r\n"}, {conf, signingSettings("1", homeLive, "../home/mail/sig.txt")}} << 1
        << QByteArrayList() << QStringLiteral("same file") << Files{{live, "old\r\n"}};
    // The live file must not be emptied or replaced before the base file has been read.
    QTest::addRow("sign: base file missing leaves the live file")
        << sign << QStringList()
        << Files{{app, "Q\r\n"}, {live, "old\r\n"}, {conf, signingSettings("1", homePaths, homeLive)}} << 1
        << QByteArrayList() << QStringLiteral("{work}/home/mail/base.txt") << Files{{live, "old\r\n"}};
    // Paths in the settings count from the program's folder, unlike names on the command line,
    // which count from the working folder. A timer may start the program anywhere, and the
    // settings still mean the same files.
    QTest::addRow("sign: relative paths name files in the program's folder")
        << sign << QStringList()
        << Files{{app, "Q\r\n"},
                 {QStringLiteral("app/mail/base.txt"), "XY\r\n"},
                 {conf, signingSettings("1", "mail/base.txt", "mail/sig.txt")}}
        << 0 << QByteArrayList() << QString() << Files{{QStringLiteral("app/mail/sig.txt"), "XY\r\n\r\nQ\r\n\r\n"}};
    // Here "~mail" is a folder in app/. The file home/mail/base.txt says "wrong", so that taking ~
    // for the home folder without its slash would show in the signature.
    QTest::addRow("sign: ~ without a slash is an ordinary name")
        << sign << QStringList()
        << Files{{app, "Q\r\n"},
                 {QStringLiteral("app/~mail/base.txt"), "XY\r\n"},
                 {QStringLiteral("home/mail/base.txt"), "wrong\r\n"},
                 {conf, signingSettings("1", "~mail/base.txt", homeLive)}}
        << 0 << QByteArrayList() << QString() << Files{{live, "XY\r\n\r\nQ\r\n\r\n"}};
    // The settings file writes a NUL in a text as \0: the name that the
    // check would see and the name that the write would reach differ.
    QTest::addRow("sign: a stored path with an escaped NUL is refused")
        << sign << QStringList()
        << Files{{app, "Q\r\n"},
                 {base, "XY\r\n"},
                 {live, "old\r\n"},
                 {conf, signingSettings("1", homePaths, "~/mail/sig.txt\\0.bak")}}
        << 1 << QByteArrayList() << QStringLiteral("its name holds a NUL character") << Files{{live, "old\r\n"}};
    QTest::addRow("sign: --quotes") << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/q.txt")}
                                    << QStringList()
                                    << Files{{app, "Q\r\n"},
                                             {QStringLiteral("home/q.txt"), "Given\r\n"},
                                             {base, "XY\r\n"},
                                             {conf, signingSettings("1", homePaths, homeLive)}}
                                    << 0 << QByteArrayList() << QString() << Files{{live, "XY\r\n\r\nGiven\r\n\r\n"}};

    // The other kinds of quote file: the quotation as mail-ready as ever;
    // a signature gets its own bytes and its own kind of line break, never
    // the line of %.
    const QString lfCollection = QStringLiteral("home/fortunes");
    // Collections part their quotations by a line of %. One collection here uses LF and one CR LF,
    // and lf.txt is a file in the quote format with LF, so each mix of format and line break that
    // needs care has a file.
    const QString crlfCollection = QStringLiteral("home/crlf-fortunes");
    const QString lfQuotes = QStringLiteral("home/lf.txt");
    const QStringList fromCollections{QStringLiteral("--quotes=~/fortunes"), QStringLiteral("--quotes=~/crlf-fortunes"),
                                      QStringLiteral("--quotes=~/lf.txt")};
    // Each file holds a single quotation, so the output is known. The CR LF collection begins with
    // a separator and ends with two, which checks that the empty stretches between them are not
    // picked.
    const Files kinds{{lfCollection, "Only this\none\n%\n"},
                      {crlfCollection, "%\r\nOr \xe9this\r\n%\r\n%\r\n"},
                      {lfQuotes, "Or\n \n"}};
    // One row for each kind of file. The files of all three are written each time, and the option
    // picks the one under test.
    for (const QString &file : {lfCollection, crlfCollection, lfQuotes}) {
        const QString name = QFileInfo(file).fileName();
        const QString option = QStringLiteral("--quotes=~/") + name;
        QTest::addRow("print: %s", qPrintable(name))
            << QStringList{QStringLiteral("--print"), option} << QStringList() << kinds << 0
            << QByteArrayList{file == lfCollection ? "Only this\none\n"
                              : file == lfQuotes   ? "Or\n"
                                                   : "Or \xc3\xa9this\n"}
            << QString() << Files();
    }
    // A collection's quotation prints as fortune prints it: every line with
    // its line break, empty lines at its end kept; a signature drops them.
    const QString art = QStringLiteral("home/art");
    const QStringList printArt{QStringLiteral("--print"), QStringLiteral("--quotes=~/art")};
    QTest::addRow("print: a collection's empty lines at a quotation's end")
        << printArt << QStringList() << Files{{art, "Art\n\n\n%\n"}} << 0 << QByteArrayList{"Art\n\n\n"} << QString()
        << Files();
    QTest::addRow("print: a CR LF collection's empty lines at a quotation's end")
        << printArt << QStringList() << Files{{art, "Art\r\n\r\n%\r\n"}} << 0 << QByteArrayList{"Art\n\n"} << QString()
        << Files();
    QTest::addRow("print: a collection's last quotation, to the file's end")
        << printArt << QStringList() << Files{{art, "%\nArt\n\n"}} << 0 << QByteArrayList{"Art\n\n"} << QString()
        << Files();
    QTest::addRow("print: a collection's last line without its line break")
        << printArt << QStringList() << Files{{art, "%\nArt"}} << 0 << QByteArrayList{"Art\n"} << QString() << Files();
    // strfile -c '#': lines of "#" separate, and a line of "%" is text.
    static const char hashIndex[] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 18, 0, 0, 0, 18, 0, 0, 0, 0, '#', 0, 0, 0};
    QTest::addRow("print: a collection whose index names another separator")
        << printArt << QStringList()
        << Files{{art, "alpha\n%\nstill alpha\n#\n"},
                 {QStringLiteral("home/art.dat"), QByteArray(hashIndex, sizeof hashIndex)}}
        << 0 << QByteArrayList{"alpha\n%\nstill alpha\n"} << QString() << Files();
    // The same text that --print gives with its empty lines: in a mail they would only add blank
    // space below the signature.
    QTest::addRow("signature: a collection's empty lines at a quotation's end go")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--quotes=~/art")} << QStringList()
        << Files{{art, "Art\n\n\n%\n"}, {base, "XY\n"}, {conf, signingSettings("0", homePaths, homeLive)}} << 0
        << QByteArrayList{"XY\n\nArt\n"} << QString() << Files();
    // The collection has CR LF and the base LF. What is printed has LF throughout.
    QTest::addRow("signature: a collection")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--quotes=~/fortunes")} << QStringList()
        << Files{{lfCollection, "Only this\r\n%\r\n"},
                 {base, "XY\n"},
                 {conf, signingSettings("0", homePaths, homeLive)}}
        << 0 << QByteArrayList{"XY\n\nOnly this\n"} << QString() << Files();
    // All rows that sign from the three kinds share these files. The base ends in LF, and the
    // expected signatures have LF too, also for the collection that is stored with CR LF.
    const Files signWithKinds{{lfCollection, "Only this\none\n%\n"},
                              {crlfCollection, "%\r\nOr this\r\n%\r\n%\r\n"},
                              {lfQuotes, "Or\n \n"},
                              {base, "XY\n"},
                              {conf, signingSettings("1", homePaths, homeLive)}};
    QTest::addRow("sign: an LF collection")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/fortunes")} << QStringList()
        << signWithKinds << 0 << QByteArrayList() << QString() << Files{{live, "XY\n\nOnly this\none\n"}};
    QTest::addRow("sign: a CR LF collection")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/crlf-fortunes")} << QStringList()
        << signWithKinds << 0 << QByteArrayList() << QString() << Files{{live, "XY\n\nOr this\n"}};
    // A collection's quotation has no line break of its own before it: the
    // base's last line stays a line of its own even without its line break.
    QTest::addRow("signature: a collection after a base without a final line break")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--quotes=~/fortunes")} << QStringList()
        << Files{{lfCollection, "Only this\n%\n"}, {base, "XY"}, {conf, signingSettings("0", homePaths, homeLive)}} << 0
        << QByteArrayList{"XY\n\nOnly this\n"} << QString() << Files();
    // The same two collections, with a base that does not end its line. The expected live files
    // are the same as with the line break.
    for (const QString &file : {lfCollection, crlfCollection}) {
        Files files = signWithKinds;
        // insert replaces the value that is already there for the base file, so the copy differs
        // from signWithKinds in that one entry.
        files.insert(base, "XY");
        QTest::addRow("sign: %s after a base without a final line break", qPrintable(QFileInfo(file).fileName()))
            << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/") + QFileInfo(file).fileName()}
            << QStringList() << files << 0 << QByteArrayList() << QString()
            << Files{{live, file == lfCollection ? "XY\n\nOnly this\none\n" : "XY\n\nOr this\n"}};
    }
    QTest::addRow("sign: LF quotes, without the line of one space that would reach the mail")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/lf.txt")} << QStringList() << signWithKinds
        << 0 << QByteArrayList() << QString() << Files{{live, "XY\n\nOr\n"}};
    // The file names are joined into one list of sources, and a quotation from any of the three is
    // a correct pick.
    QTest::addRow("print: several --quotes")
        << (QStringList{QStringLiteral("--print")} + fromCollections) << QStringList() << kinds << 0
        << QByteArrayList{"Only this\none\n", "Or \xc3\xa9this\n", "Or\n"} << QString() << Files();

    // Folders: their quote files, and nothing else in them.
    const Files folder{{QStringLiteral("home/f/quotes"), "From the folder\r\n"},
                       {QStringLiteral("home/f/quotes.dat"), QByteArray("\0\0\0\x02", 4)},
                       {QStringLiteral("home/f/binary"), QByteArray("Not\0text\r\n", 10)},
                       {QStringLiteral("home/f/.hidden"), "Hidden\r\n"},
                       {QStringLiteral("home/f/sub/deeper"), "Deeper\r\n"}};
    // The folder holds one file that counts. The .dat file, the file with a NUL byte, the hidden
    // one and the one in a subfolder each hold something that would show in the output if they
    // were read.
    QTest::addRow("print: a folder") << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/f")}
                                     << QStringList() << folder << 0 << QByteArrayList{"From the folder\n"} << QString()
                                     << Files();
    QTest::addRow("own folder of collections when there is no own quotes.txt")
        << print << QStringList()
        << Files{{app, "sample\r\n"}, {QStringLiteral("data/Tellomir/quotes/mine"), "Mine\n%\n"}} << 0
        << QByteArrayList{"Mine\n"} << QString() << Files();
    // Both the user's file and the user's folder exist, and so does the sample. The file comes
    // first.
    QTest::addRow("own quotes.txt before the own folder")
        << print << QStringList()
        << Files{{app, "sample\r\n"}, {own, "own\r\n"}, {QStringLiteral("data/Tellomir/quotes/mine"), "Mine\n%\n"}} << 0
        << QByteArrayList{"own\n"} << QString() << Files();
    // The folder that is picked from also holds the live file. Signing it would put the whole
    // signature among the quotations, where the next run could pick it, so the run stops and the
    // file keeps its content.
    QTest::addRow("sign: never a file of a folder that is picked from")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/mail")} << QStringList()
        << Files{{base, "XY\r\n"}, {live, "old\r\n"}, {conf, signingSettings("1", homePaths, homeLive)}} << 1
        << QByteArrayList() << QStringLiteral("it is the quote file {work}/home/mail/sig.txt")
        << Files{{live, "old\r\n"}};

    // Bad input: one line naming the file, nothing on stdout, nothing
    // written.
    const Files signing{{base, "XY\r\n"}, {live, "old\r\n"}, {conf, signingSettings("1", homePaths, homeLive)}};
    // Each entry becomes two rows below, one that signs and one that prints.
    const struct
    {
        const char *name;
        // Differs from file when the source is a folder: the option names "bad" and the file
        // written is "bad/x.dat".
        const char *source; // under home/, as --quotes names it
        const char *file;   // under home/
        // Given with an explicit length where it holds NUL bytes, since these would end a plain C
        // text. "\x7f" stands apart from "ELF" because E is a hexadecimal digit and would become
        // part of the escape.
        QByteArray content;
        const char *err;
    } bad[] = {
        {"a folder with no quote file", "bad", "bad/x.dat", QByteArray("\0\0\0\x02", 4),
         "The folder {work}/home/bad holds no quote file"},
        {"a .dat file alone", "bad.dat", "bad.dat", QByteArray("\0\0\0\x02", 4),
         "Cannot pick from {work}/home/bad.dat: it is an index file of fortune's"},
        {"a binary file", "bad", "bad",
         QByteArray("\x7f"
                    "ELF\x02\0\0",
                    7),
         "Cannot pick from {work}/home/bad: it is not a text file"},
        {"only lines of %", "bad", "bad", QByteArray("%\n%\n%\n"),
         "The quote file {work}/home/bad holds no quotations"},
    };
    // In the signing rows the base and the settings are in order, so the quote file is the one
    // thing that can fail. The old live file has to be unchanged afterwards.
    for (const auto &c : bad) {
        Files files = signing;
        files.insert(QStringLiteral("home/") + QLatin1String(c.file), c.content);
        const QString option = QStringLiteral("--quotes=~/") + QLatin1String(c.source);
        QTest::addRow("sign: %s", c.name)
            << QStringList{QStringLiteral("--sign"), option} << QStringList() << files << 1 << QByteArrayList()
            << QString::fromLatin1(c.err) << Files{{live, "old\r\n"}};
        QTest::addRow("print: %s", c.name) << QStringList{QStringLiteral("--print"), option} << QStringList() << files
                                           << 1 << QByteArrayList() << QString::fromLatin1(c.err) << Files();
    }
    // The user's own quote file or folder gives no pick: the message says
    // it is theirs, and what to do next.
    const QString ownStep = QStringLiteral(
        "; it is your own quote file: mend it, or remove it to pick from the sample, or name another quote file "
        "with --quotes FILE");
    // err may hold the placeholder {own step}, which is filled in below. run() replaces {work}
    // later.
    const struct
    {
        const char *name;
        Files files;
        const char *err;
    } ownBad[] = {
        {"own quotes.txt empty",
         {{own, QByteArray()}},
         "The quote file {work}/data/Tellomir/quotes.txt holds no quotations{own step}"},
        {"a folder in the place of own quotes.txt",
         {{QStringLiteral("data/Tellomir/quotes.txt/mine"), "Mine\n"}},
         "Cannot open file {work}/data/Tellomir/quotes.txt for reading: it is not a regular file; your own quote "
         "file must be a file, and a folder of quote files is {work}/data/Tellomir/quotes: move the folder there, or "
         "name a quote file with --quotes FILE"},
        {"own folder with no quote file",
         {{QStringLiteral("data/Tellomir/quotes/x.dat"), QByteArray("\0\0\0\x02", 4)}},
         "The folder {work}/data/Tellomir/quotes holds no quote file; it is your own folder of quote files: put quote "
         "files or links to them in it, or remove it to pick from the sample, or name a quote file with --quotes "
         "FILE"},
        {"an empty collection in own folder",
         {{QStringLiteral("data/Tellomir/quotes/mine"), "%\n%\n"}},
         "The quote file {work}/data/Tellomir/quotes/mine holds no quotations; it is in your own folder of quote "
         "files {work}/data/Tellomir/quotes: mend it or take it out, or name a quote file with --quotes FILE"},
    };
    // The sample is written for each of these rows and would give a quotation. Exit code 1
    // therefore shows that a broken file of the user's own stops the run instead of being replaced
    // by the sample.
    for (const auto &c : ownBad) {
        Files files = c.files;
        files.insert(app, "sample\r\n");
        QTest::addRow("print: %s", c.name)
            << print << QStringList() << files << 1 << QByteArrayList()
            << QString::fromLatin1(c.err).replace(QLatin1String("{own step}"), ownStep) << Files();
    }
    // Two of the sources could be picked from. The run has to fail whichever source the pick would
    // have reached, so that a wrong name does not go unnoticed most of the time.
    QTest::addRow("print: one missing file among several")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/lf.txt"),
                       QStringLiteral("--quotes=~/gone")}
        << QStringList() << kinds << 1 << QByteArrayList() << QStringLiteral("{work}/home/gone") << Files();

    // --max-lines: only quotations that fit, in every mode.
    const Files lines{{QStringLiteral("home/lines"), "One\ntwo\nthree\n%\nShort\n%\nFour\nlines\nof\ntext\n%\n"}};
    // The collection has quotations of three lines, one line and four lines. A limit of 1 leaves
    // just "Short".
    QTest::addRow("print: --max-lines") << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/lines"),
                                                       QStringLiteral("--max-lines=1")}
                                        << QStringList() << lines << 0 << QByteArrayList{"Short\n"} << QString()
                                        << Files();
    // The limit itself still fits: the quotation of three lines may come up, the one of four may
    // not.
    QTest::addRow("print: --max-lines 3")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/lines"), QStringLiteral("--max-lines"),
                       QStringLiteral("3")}
        << QStringList() << lines << 0 << QByteArrayList{"Short\n", "One\ntwo\nthree\n"} << QString() << Files();
    // A limit that leaves nothing is a failure with code 1, not a usage error, because the command
    // line is in order and it is the file that has nothing to offer.
    QTest::addRow("sign: --max-lines that nothing fits")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--quotes=~/lines"), QStringLiteral("--max-lines=1")}
        << QStringList()
        << Files{{QStringLiteral("home/lines"), "One\ntwo\n%\n"},
                 {base, "XY\r\n"},
                 {live, "old\r\n"},
                 {conf, signingSettings("1", homePaths, homeLive)}}
        << 1 << QByteArrayList()
        << QStringLiteral("No quotation of at most one line (--max-lines) in {work}/home/lines")
        << Files{{live, "old\r\n"}};
    // The limit has to be a whole number from 1 upwards. The last value is an option with an
    // equals sign and nothing behind it. These are usage errors with exit code 2, although the
    // quote file would be usable.
    for (const char *value : {"0", "-1", "two", ""}) {
        QTest::addRow("--max-lines=%s", value)
            << QStringList{QStringLiteral("--print"), QStringLiteral("--max-lines=") + QLatin1String(value)}
            << QStringList() << Files{{app, "Q\r\n"}} << 2 << QByteArrayList() << QStringLiteral("--max-lines")
            << Files();
        QTest::addRow("--max-chars=%s", value)
            << QStringList{QStringLiteral("--print"), QStringLiteral("--max-chars=") + QLatin1String(value)}
            << QStringList() << Files{{app, "Q\r\n"}} << 2 << QByteArrayList() << QStringLiteral("--max-chars")
            << Files();
    }
    // "Short" has five characters, so the limit is met exactly, and its line break is not counted.
    // The other two quotations are longer.
    QTest::addRow("print: --max-chars") << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/lines"),
                                                       QStringLiteral("--max-chars=5")}
                                        << QStringList() << lines << 0 << QByteArrayList{"Short\n"} << QString()
                                        << Files();
    // The rule for every kind: by bytes, the quote file's short one after
    // a long one comes up nearly always; evenly, either may.
    const Files longThenShort{{QStringLiteral("home/q.txt"), QByteArray(200, 'x') + "\r\n \r\nS\r\n"}};
    // Both outputs are allowed, since the rule changes how often each one comes up and not which
    // ones can. The row checks that the value is accepted.
    QTest::addRow("print: --pick bytes") << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/q.txt"),
                                                        QStringLiteral("--pick=bytes")}
                                         << QStringList() << longThenShort << 0
                                         << QByteArrayList{"S\n", QByteArray(200, 'x') + "\n"} << QString() << Files();
    QTest::addRow("print: --pick even") << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=~/lines"),
                                                       QStringLiteral("--pick"), QStringLiteral("even")}
                                        << QStringList() << lines << 0
                                        << QByteArrayList{"Short\n", "One\ntwo\nthree\n", "Four\nlines\nof\ntext\n"}
                                        << QString() << Files();
    // The value is compared exactly: "Even" with a capital is refused like an unknown word.
    for (const char *value : {"random", "", "Even"}) {
        QTest::addRow("--pick=%s", value)
            << QStringList{QStringLiteral("--print"), QStringLiteral("--pick=") + QLatin1String(value)} << QStringList()
            << Files{{app, "Q\r\n"}} << 2 << QByteArrayList() << QStringLiteral("--pick takes even or bytes")
            << Files();
    }

    // Command lines that cannot be used.
    const Files quotes{{app, "Q\r\n"}};
    // The quote file is in order in these rows, so exit code 2 comes from the command line alone.
    QTest::addRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QStringList() << quotes << 2
                                    << QByteArrayList() << QStringLiteral("frobnicate") << Files();
    QTest::addRow("unknown option with --print")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--frobnicate")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("frobnicate") << Files();
    // A mistyped option: the nearest one on a line of its own, and none
    // where nothing is near.
    const struct
    {
        const char *typed;
        const char *meant;
    } typos[] = {{"--prnt", "--print"},          {"--pirnt", "--print"},          {"--Print", "--print"},
                 {"-prnt", "--print"},           {"--max-line=3", "--max-lines"}, {"--fnd=x", "--find"},
                 {"--signatures", "--signature"}};
    // The expected text has two parts, one for each line: the unknown option and the suggestion.
    // With the pointer to --help that makes three lines on stderr, which is what run() counts for
    // exit code 2.
    for (const auto &typo : typos) {
        QTest::addRow("mistyped %s", typo.typed)
            << QStringList{QString::fromLatin1(typo.typed)} << QStringList() << quotes << 2 << QByteArrayList()
            << QStringLiteral("Unknown option\nDid you mean %1?").arg(QLatin1String(typo.meant)) << Files();
    }
    // An option that would have no effect in the chosen mode is refused rather than ignored, so a
    // mistake in a script shows at once. The rows below check the same rule for other options.
    QTest::addRow("--show-file without --print")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--show-file")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("--show-file goes with --print only") << Files();
    QTest::addRow("--ignore-case without --find")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--ignore-case")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("--ignore-case goes with --find only") << Files();
    QTest::addRow("--list and --print") << QStringList{QStringLiteral("--list"), QStringLiteral("--print")}
                                        << QStringList() << quotes << 2 << QByteArrayList()
                                        << QStringLiteral("--list and --find go alone, without another mode")
                                        << Files();
    QTest::addRow("--find and --list") << QStringList{QStringLiteral("--find=x"), QStringLiteral("--list")}
                                       << QStringList() << quotes << 2 << QByteArrayList()
                                       << QStringLiteral("--list and --find go alone, without another mode") << Files();
    // The expression is checked before any file is searched, so a broken one is a usage error.
    QTest::addRow("--find with no regular expression")
        << QStringList{QStringLiteral("--find"), QStringLiteral("(light")} << QStringList() << quotes << 2
        << QByteArrayList()
        << QStringLiteral("--find: \"(light\" is no regular expression: missing closing parenthesis") << Files();

    // Sources as fortune takes them: arguments, each after its share if
    // it has one; a bare name that is nothing here is one of fortune's.
    const Files fortunes{{QStringLiteral("fortunes/riddles"), "Riddle\n%\n"},
                         {QStringLiteral("fortunes/off/riddles"), "Off riddle\n%\n"},
                         {QStringLiteral("fortunes/off/rude"), "Rude\n%\n"},
                         {app, "sample\r\n"}};
    // The four files in fortunes are common to these rows: riddles is in fortune's folder and in
    // off/, rude in off/ alone. The texts differ, so the output tells which file was found.
    const struct
    {
        const char *name;
        QStringList arguments;
        // Added to the common files. This is how a row puts a file of the same name into the
        // working folder, where it has to win.
        Files extra;
        int exitCode;
        // Empty for rows that fail. Where it is not, it may hold {work}, because --show-file
        // prints the path of the file above the quotation.
        QByteArray out;
        const char *err;
    } sources[] = {
        {"an argument is a source",
         {QStringLiteral("--print"), QStringLiteral("mine")},
         {{QStringLiteral("cwd/mine"), "Mine\n%\n"}},
         0,
         "Mine\n",
         ""},
        {"a bare name from fortune's folder",
         {QStringLiteral("--print"), QStringLiteral("riddles")},
         {},
         0,
         "Riddle\n",
         ""},
        {"a bare name from its off/ folder", {QStringLiteral("--print"), QStringLiteral("rude")}, {}, 0, "Rude\n", ""},
        {"the working folder before fortune's",
         {QStringLiteral("--print"), QStringLiteral("riddles")},
         {{QStringLiteral("cwd/riddles"), "Here\n%\n"}},
         0,
         "Here\n",
         ""},
        {"a name with a folder is not looked up",
         {QStringLiteral("--print"), QStringLiteral("./riddles")},
         {},
         1,
         "",
         "{work}/cwd/riddles"},
        {"a bare name found nowhere is named in the working folder",
         {QStringLiteral("--print"), QStringLiteral("none")},
         {},
         1,
         "",
         "{work}/cwd/none"},
        {"--show-file",
         {QStringLiteral("--print"), QStringLiteral("--show-file"), QStringLiteral("rude")},
         {},
         0,
         "({work}/fortunes/off/rude)\n%\nRude\n",
         ""},
        {"--show-file, a file of a folder",
         {QStringLiteral("--print"), QStringLiteral("--show-file"), QStringLiteral("f")},
         {{QStringLiteral("cwd/f/one"), "One\n%\n"}},
         0,
         "({work}/cwd/f/one)\n%\nOne\n",
         ""},
        {"--show-file, the usual quote file",
         {QStringLiteral("--print"), QStringLiteral("--show-file")},
         {},
         0,
         "({work}/app/quotes.txt)\n%\nsample\n",
         ""},
        {"a share", {QStringLiteral("--print"), QStringLiteral("100%"), QStringLiteral("rude")}, {}, 0, "Rude\n", ""},
        {"a share and --quotes",
         {QStringLiteral("--print"), QStringLiteral("--quotes=~/q"), QStringLiteral("0%"), QStringLiteral("rude")},
         {{QStringLiteral("home/q"), "Q\n%\n"}},
         0,
         "Q\n",
         ""},
        {"a share with no source after it",
         {QStringLiteral("--print"), QStringLiteral("riddles"), QStringLiteral("30%")},
         {},
         2,
         "",
         "The share 30% has no source after it"},
        {"a share before a share",
         {QStringLiteral("--print"), QStringLiteral("30%"), QStringLiteral("20.5%"), QStringLiteral("riddles")},
         {},
         2,
         "",
         "The share 30% has no source after it"},
        {"shares over 100%",
         {QStringLiteral("--print"), QStringLiteral("80%"), QStringLiteral("riddles"), QStringLiteral("30%"),
          QStringLiteral("rude")},
         {},
         2,
         "",
         "The shares add up to 110%, more than 100%"},
        {"100% and a source left with nothing",
         {QStringLiteral("--print"), QStringLiteral("100%"), QStringLiteral("riddles"), QStringLiteral("rude")},
         {},
         2,
         "",
         "The shares add up to 100%, leaving nothing for {work}/fortunes/off/rude"},
    };
    // Inserting a map replaces the entries that both have and adds the others.
    for (const auto &c : sources) {
        Files files = fortunes;
        files.insert(c.extra);
        // The stdout of these rows is known exactly, as a source with a choice between files never
        // has two that could be picked. An empty text becomes an empty list, which run() reads as
        // "stdout must be empty".
        QTest::addRow("sources: %s", c.name)
            << c.arguments << QStringList() << files << c.exitCode
            << (c.out.isEmpty() ? QByteArrayList() : QByteArrayList{expand(QString::fromUtf8(c.out)).toUtf8()})
            << QString::fromUtf8(c.err) << Files();
    }
    // Printing and signing are two separate jobs, and a command line that asks for both is refused
    // before either is done.
    QTest::addRow("two modes") << QStringList{QStringLiteral("--print"), QStringLiteral("--sign")} << QStringList()
                               << quotes << 2 << QByteArrayList() << QStringLiteral("one at a time") << Files();
    QTest::addRow("--base without --signature")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--base"), QStringLiteral("x")} << QStringList()
        << quotes << 2 << QByteArrayList() << QStringLiteral("--base") << Files();
    QTest::addRow("--dashes without --signature")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--dashes")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("--dashes goes with --signature only") << Files();
    QTest::addRow("--no-dashes without --signature")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--no-dashes")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("--no-dashes goes with --signature only") << Files();
    QTest::addRow("--dashes with --no-dashes")
        << QStringList{QStringLiteral("--signature"), QStringLiteral("--dashes"), QStringLiteral("--no-dashes")}
        << QStringList() << quotes << 2 << QByteArrayList() << QStringLiteral("one at a time") << Files();
    QTest::addRow("--notify with another mode")
        << QStringList{QStringLiteral("--notify"), QStringLiteral("--list")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("--notify goes alone, without another mode") << Files();
    QTest::addRow("--notify-failure without --sign")
        << QStringList{QStringLiteral("--notify"), QStringLiteral("--notify-failure")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("--notify-failure goes with --sign only") << Files();
    // No test installs a notification library, so --notify gets past the command line and fails
    // while loading it. That is why the code is 1 and not 2.
    QTest::addRow("notify: no notification library")
        << QStringList{QStringLiteral("--notify")} << QStringList() << quotes << 1 << QByteArrayList()
        << QStringLiteral("Cannot load the notification library {work}/app/notify/tellomir-notify.so") << Files();
    QTest::addRow("--quotes without its file")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("quotes") << Files();
    // An empty name is refused by itself. Looked up, it could lead to the working folder.
    QTest::addRow("--quotes with an empty name")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=")} << QStringList() << quotes << 2
        << QByteArrayList() << QStringLiteral("file name") << Files();
}

// The one runner for all rows of run_data: it writes the files, runs the command line in this
// process, and then checks the exit code, stdout, stderr and the files, in that order.
void tst_CommandLine::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environmentChanges);
    QFETCH(Files, files);
    QFETCH(int, exitCode);
    QFETCH(QByteArrayList, out);
    QFETCH(QString, err);
    QFETCH(Files, filesAfter);

    writeFiles(files);
    // Replaced here because run_data writes {work} in its messages.
    err = expand(err);
    const Outcome outcome = runHere(arguments, environmentChanges);

    QCOMPARE(outcome.exitCode, exitCode);
    // An empty list asks for an empty stdout. Otherwise the output has to equal one of the entries
    // as a whole; contains looks for an equal entry, not for a part of a text.
    if (out.isEmpty())
        QCOMPARE(outcome.out, QByteArray());
    else
        QVERIFY2(out.contains(outcome.out), outcome.out.constData());
    const QString &errText = outcome.err;
    if (err.isEmpty()) {
        QCOMPARE(errText, QString());
    } else {
        // Each part between line breaks has to appear somewhere in stderr. The count of lines
        // below then makes sure that nothing else was written: one part with exit code 1 is one
        // line, and with exit code 2 it is two.
        const QStringList parts = err.split(QLatin1Char('\n'));
        for (const QString &part : parts)
            QVERIFY2(errText.contains(part), qPrintable(errText));
        // A failure is one line; a usage error adds the pointer to --help.
        QCOMPARE(errText.count(QLatin1Char('\n')), parts.size() + (exitCode == 2 ? 1 : 0));
        QVERIFY(errText.endsWith(QLatin1Char('\n')));
    }
    // A null value asks that the file does not exist. An empty one that is not null would ask for
    // an existing file without content, which is why isNull is used here and not isEmpty.
    for (auto file = filesAfter.cbegin(); file != filesAfter.cend(); ++file) {
        if (file.value().isNull())
            QVERIFY2(!QFileInfo::exists(path(file.key())), qPrintable(file.key()));
        else
            QCOMPARE(TestFolder::read(path(file.key())), file.value());
    }
    // The signing leaves no temporary file beside the live one.
    const QDir mail(path(QStringLiteral("home/mail")));
    // Hidden files are listed as well, since a temporary file may have a name that starts with a
    // dot. Rows without a home/mail folder pass, because the list is then empty.
    for (const QString &name : mail.entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(name == QLatin1String("base.txt") || name == QLatin1String("sig.txt"), qPrintable(name));
}

void tst_CommandLine::unusableQuoteFile_data()
{
    // The rows are shared through the fixtures. They have to supply the columns kind and message
    // that the test below fetches.
    unusableQuoteFileRows();
}

// Each of --print, --signature and --sign stops with one line naming the
// file, and prints nothing.
void tst_CommandLine::unusableQuoteFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString quotes = path(QStringLiteral("app/quotes.txt"));
    // Puts something unusable in the place of the program's quote file. init removes it again
    // before the next row.
    makeUnusableQuoteFile(kind, quotes);
    // Base file and settings are in order and signing is on, so nothing but the quote file can
    // stop the three modes.
    writeFiles(
        {{QStringLiteral("home/mail/base.txt"), "Jo\r\n"},
         {QStringLiteral("config/Tellomir/Tellomir.conf"), signingSettings("1", "~/mail/base.txt", "~/mail/sig.txt")}});
    for (const char *mode : {"--print", "--signature", "--sign"}) {
        const Outcome outcome = runHere({QString::fromLatin1(mode)});
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.out, QByteArray());
        // message has a %1 for the path of the quote file. The advice that follows names the
        // places where the user could put a file or a folder of their own. The whole line is
        // compared, so a second line would fail as well.
        QCOMPARE(outcome.err, QStringLiteral("tellomir: ") + message.arg(quotes)
                                  + sampleNextStep(path(QStringLiteral("data/Tellomir/quotes.txt")),
                                                   path(QStringLiteral("data/Tellomir/quotes")))
                                  + u'\n');
    }
    // The live file did not exist before, and a run that failed must not have made it.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/mail/sig.txt"))));
}

void tst_CommandLine::unusableSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The path is filled into the messages here, still with {work}, which the test replaces when
    // it compares.
    const QString conf = QStringLiteral("{work}/config/Tellomir/Tellomir.conf");
    // Opened, a FIFO would wait for a writer for good.
    QTest::addRow("a FIFO") << QStringLiteral("fifo")
                            << QStringLiteral("Cannot read settings file %1: it is not a regular file").arg(conf);
    QTest::addRow("a link that leads nowhere")
        << QStringLiteral("dangling")
        << QStringLiteral("Cannot read settings file %1: it is a symbolic link to {work}/home/dotfiles/Tellomir.conf, "
                          "which does not exist")
               .arg(conf);
    QTest::addRow("other text") << QStringLiteral("other text")
                                << QStringLiteral("Cannot use settings file %1: it holds lines that are no settings; "
                                                  "correct them, or remove the file to start from the defaults")
                                       .arg(conf);
    QTest::addRow("NUL bytes") << QStringLiteral("nul")
                               << QStringLiteral("Cannot read settings file %1: it holds NUL bytes, which no text file "
                                                 "holds")
                                      .arg(conf);
}

// --sign and --signature stop with one line naming the settings file and
// why, and sign and print nothing, rather than go on as if nothing were
// stored.
void tst_CommandLine::unusableSettingsFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The file x is there to make the folder home/dotfiles. The dangling link points into it, so a
    // program that wrote through the link could create its target, and the check at the end would
    // see that.
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"},
                {QStringLiteral("home/.signature"), "Jo\n"},
                {QStringLiteral("home/dotfiles/x"), ""}});
    const QString conf = path(QStringLiteral("config/Tellomir/Tellomir.conf"));
    // init makes config/ and nothing inside it, while mkfifo and link need the folder Tellomir to
    // exist.
    QVERIFY(QDir().mkpath(QFileInfo(conf).path()));
    // The FIFO and the link are made once and serve for both modes. The two kinds with content are
    // written in the loop.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(path(QStringLiteral("home/dotfiles/Tellomir.conf")), conf));
    // The text for "nul" is given with its length, 23, so that the NUL at its end is written too:
    // 10 bytes for the line [Default], 12 for SigQuotes=1 and one for the NUL.
    for (const char *mode : {"--sign", "--signature"}) {
        // Written anew for each mode, with a time of its own: the store
        // keeps a file it has read, parse error and all, until it changes.
        if (kind == QLatin1String("other text"))
            writeFiles({{QStringLiteral("config/Tellomir/Tellomir.conf"), QByteArray("\x89PNG\r\n\x1a\n")}});
        else if (kind == QLatin1String("nul"))
            writeFiles(
                {{QStringLiteral("config/Tellomir/Tellomir.conf"), QByteArray("[Default]\nSigQuotes=1\n\0", 23)}});
        const Outcome outcome = runHere({QString::fromLatin1(mode)});
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.out, QByteArray());
        // Compared as a whole: one line, with no note from the run that would have followed.
        QCOMPARE(outcome.err, QStringLiteral("tellomir: ") + expand(message) + u'\n');
    }
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/dotfiles/Tellomir.conf"))));
}

void tst_CommandLine::storedNamesKeepTheirBytes_data()
{
    // base and live are names of files in home/, as bytes. storedBase and storedLive are the ways
    // the settings spell them.
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("live");
    QTest::addColumn<QByteArray>("storedBase");
    QTest::addColumn<QByteArray>("storedLive");
    QTest::addRow("raw, inside the name") << QByteArray("b\xe9se.txt") << QByteArray("s\xefg.txt")
                                          << QByteArray("~/b\xe9se.txt") << QByteArray("~/s\xefg.txt");
    // QSettings reads such a last byte as nothing at all.
    QTest::addRow("raw, last byte") << QByteArray("caf\xe9") << QByteArray("sig\xff") << QByteArray("~/caf\xe9")
                                    << QByteArray("~/sig\xff");
    // QSettings writes a byte array in this form, with the byte as a written escape: \xe9 here is
    // four characters in the file, not one byte. It has to lead to the same file as the raw byte
    // in the row above.
    QTest::addRow("as a save writes them")
        << QByteArray("caf\xe9") << QByteArray("sig\x80") << QByteArray("@ByteArray(~/caf\\xe9)")
        << QByteArray("@ByteArray(~/sig\\x80)");
}

// Names stored in Latin-1: --signature reads, and --sign writes, the files
// of exactly those bytes, never look-alikes with U+FFFD in their place or
// without their last byte.
void tst_CommandLine::storedNamesKeepTheirBytes()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, live);
    QFETCH(QByteArray, storedBase);
    QFETCH(QByteArray, storedLive);
    const QByteArray home = QFile::encodeName(path(QStringLiteral("home")));
    // Opens files by the bytes of their names. A name taken through QString would have to be
    // decoded first, and bytes that are not UTF-8 do not survive that. A failed check leaves this
    // lambda and not the test.
    const auto write = [](const QByteArray &name, const QByteArray &bytes) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    };
    // The settings go in without any conversion, so the odd bytes stand in the file just as the
    // row gives them.
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"},
                {QStringLiteral("config/Tellomir/Tellomir.conf"), signingSettings("1", storedBase, storedLive)}});
    write(home + '/' + base, "Jo\r\n");
    write(home + '/' + live, "old\r\n");

    // Reading comes first: if the base file were not found under its exact name, this would fail
    // before anything is written.
    const Outcome printed = runHere({QStringLiteral("--signature")});
    QCOMPARE(printed.exitCode, 0);
    QCOMPARE(printed.out, QByteArray("Jo\n\nQ\n"));
    const Outcome signedLive = runHere({QStringLiteral("--sign")});
    QCOMPARE(signedLive.exitCode, 0);
    QCOMPARE(signedLive.err, QString());
    // The signature expected is 11 bytes long. The 64 leave room, so that a longer file would show
    // as a difference and not be cut to the right length.
    QByteArray bytes(64, '\0');
    const int fd = ::open((home + '/' + live).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    // read gives -1 when it fails. qMax makes that 0, so the comparison below sees an empty text
    // instead of truncating to a negative length.
    bytes.truncate(qMax<ssize_t>(::read(fd, bytes.data(), size_t(bytes.size())), 0));
    ::close(fd);
    QCOMPARE(bytes, QByteArray("Jo\r\n\r\nQ\r\n\r\n"));
    // The two files made above, and no look-alike beside them.
    QByteArrayList made;
    // Lists the folder through the system's own calls, which give each name as the bytes it has on
    // disk. A look-alike with U+FFFD would show up as a third name.
    DIR *entries = ::opendir(home.constData());
    QVERIFY(entries);
    while (const dirent *entry = ::readdir(entries)) {
        // Leaves out "." and "..", and hidden files with them.
        if (entry->d_name[0] != '.')
            made << QByteArray(entry->d_name);
    }
    ::closedir(entries);
    // readdir gives the names in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(made.begin(), made.end());
    QByteArrayList meant{base, live};
    std::sort(meant.begin(), meant.end());
    QCOMPARE(made, meant);
}

void tst_CommandLine::help()
{
    // The long and the short option have to give the same kind of text, on stdout and with
    // success, since help that was asked for is not an error.
    for (const char *option : {"--help", "-h"}) {
        const Outcome outcome = runHere({QString::fromLatin1(option)});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.err, QString());
        const QString text = QString::fromUtf8(outcome.out);
        QVERIFY2(text.startsWith(QLatin1String("Usage: ")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Shows a random quotation and signs your e-mail with it")));
        // "--sign " is looked for with its space, because "--signature" would otherwise satisfy
        // the search even if --sign were not listed.
        for (const char *listed :
             {"--help", "--version", "--print", "--signature", "--sign ", "--list", "--find <pattern>",
              "--quotes <file>", "--even", "--max-lines <n>", "--max-chars <n>", "--pick <rule>", "--show-file",
              "--ignore-case", "--base <file>", "--dashes", "--no-dashes", "[[N%] source...]"})
            QVERIFY2(text.contains(QLatin1String(listed)), listed);
        // Qt's own window options work, but are not the program's to list.
        QVERIFY(!text.contains(QLatin1String("platform")));
        // The "-- " line is never wrapped at its space.
        QCOMPARE(text.count(QLatin1String("\"-- \" line")), 2);
        // Together with the count above, this shows that both places where a quoted "--" begins go
        // on with a space and the word "line". If the text were wrapped at that space, the first
        // count would drop and this one would not.
        QCOMPARE(text.count(QLatin1String("\"--")), 2);
        // U+E000 has no meaning as text, so finding it in the help would mean that an internal
        // mark was left in.
        QVERIFY(!text.contains(QChar(u'\ue000')));
    }
}

// Names as bytes that are not UTF-8: the file so named is read, and never
// the look-alike whose name has U+FFFD in place of those bytes.
void tst_CommandLine::fileNamesThatAreNotUtf8()
{
    // The look-alike holds U+FFFD where the real file has the byte FF. A program that decoded its
    // argument and encoded it again would open this one and print "look-alike".
    writeFiles({{QStringLiteral("app/quotes.txt"), "sample\r\n"},
                {QStringLiteral("cwd/") + QString::fromUtf8("odd\xef\xbf\xbd.txt"), "look-alike\r\n"}});
    // The odd byte is added after encodeName, as bytes. Put into a QString first, it would be
    // replaced.
    const QByteArray odd = QFile::encodeName(path(QStringLiteral("cwd/odd"))) + "\xff.txt";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "the odd one\r\n", 13), ssize_t(13));
    ::close(fd);
    // Relative to the working folder, and absolute, as the system hands
    // the program its arguments.
    for (QByteArray given : {QByteArray("odd\xff.txt"), odd}) {
        // argv wants text that may be written to, so each argument gets a QByteArray of its own
        // whose data() is passed. They have to live until argumentsOf has read them.
        QByteArray program("tellomir"), print("--print"), quotes("--quotes");
        // As main gets it: four arguments and a null pointer after the last. The 4 passed below
        // does not count the null pointer.
        char *argv[] = {program.data(), print.data(), quotes.data(), given.data(), nullptr};
        const QStringList arguments = cli::argumentsOf(4, argv);
        // The first entry is dropped because runHere puts the program's name in front itself.
        const Outcome outcome = runHere(arguments.mid(1));
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.out, QByteArray("the odd one\n"));
        QCOMPARE(outcome.exitCode, 0);
    }
}

// The window picks from what the command line chose, looked up as the
// modes look it up; a source that cannot be looked up stops it before it
// starts.
void tst_CommandLine::windowTakesTheSources_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("fileOnly");
    // Each source's share; -1 for none.
    QTest::addColumn<QList<double>>("percents");
    QTest::addColumn<bool>("even");

    // With no source named, the window gets the usual quote file, and fileOnly is true. In the
    // rows that name sources it is false.
    QTest::addRow("no options: the usual quote file")
        << QStringList() << QStringList{QStringLiteral("{work}/app/quotes.txt")} << 0 << true << QList<double>{-1}
        << false;
    // "Fusion" belongs to -style. Taken as a source it would replace the usual quote file.
    QTest::addRow("Qt's window options") << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion")}
                                         << QStringList{QStringLiteral("{work}/app/quotes.txt")} << 0 << true
                                         << QList<double>{-1} << false;
    // The order of the sources is that of the command line. Neither file exists, and the window
    // still gets both names, because they are looked up and not opened.
    QTest::addRow("--quotes, in order, and --max-lines")
        << QStringList{QStringLiteral("--quotes=~/b"), QStringLiteral("--quotes"), QStringLiteral("a"),
                       QStringLiteral("--max-lines=3")}
        << QStringList{QStringLiteral("{work}/home/b"), QStringLiteral("{work}/cwd/a")} << 3 << false
        << QList<double>{-1, -1} << false;
    // riddles is not in the working folder and is found in fortune's. "a" is found nowhere and is
    // named in the working folder. The share belongs to the source right after it, and the second
    // source has none.
    QTest::addRow("sources as fortune takes them, and --even")
        << QStringList{QStringLiteral("30%"), QStringLiteral("riddles"), QStringLiteral("--even"), QStringLiteral("a")}
        << QStringList{QStringLiteral("{work}/fortunes/riddles"), QStringLiteral("{work}/cwd/a")} << 0 << false
        << QList<double>{30, -1} << true;
}

void tst_CommandLine::windowTakesTheSources()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, paths);
    QFETCH(int, maxLines);
    QFETCH(bool, fileOnly);
    QFETCH(QList<double>, percents);
    QFETCH(bool, even);
    // The one file that the lookup can find. Every other path in the table comes from the rule for
    // names that do not exist.
    writeFiles({{QStringLiteral("fortunes/riddles"), "R\n%\n"}});
    for (QString &expected : paths)
        expected = expand(expected);
    std::optional<QuoteSources> taken;
    // Stands in for the window library. It copies what it is given, since the reference may not
    // outlive the call, and returns 7, a status that no mode uses, so the check below shows that
    // the window's result is passed on.
    const Outcome outcome = runHere(arguments, {}, [&taken](const QuoteSources &sources) {
        taken = sources;
        return 7;
    });
    QCOMPARE(outcome.exitCode, 7);
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.err, QString());
    QVERIFY(taken);
    QCOMPARE(taken->paths(), paths);
    QCOMPARE(taken->maxLines(), maxLines);
    QCOMPARE(taken->fileOnly(), fileOnly);
    // The shares are turned into plain numbers for the comparison. -1 cannot be a real share, as
    // those go from 0 to 100.
    QList<double> takenPercents;
    for (const QuoteSources::Source &source : taken->sources())
        takenPercents << source.percent.value_or(-1);
    QCOMPARE(takenPercents, percents);
    QCOMPARE(taken->evenShares(), even);

    // What the window would fail on is no affair of the command line's:
    // the sources are looked up, not read.
    QCOMPARE(runHere(arguments, {}, [](const QuoteSources &) { return 0; }).exitCode, 0);
}

// --list: the shares as fortune's -f gives them, exactly.
void tst_CommandLine::list_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");

    // Shares that are given are shown as they are, and the number of quotations in the files plays
    // no part: "three" gets 70 although it holds three of the four.
    QTest::addRow("shares given") << QStringList{QStringLiteral("30%"), QStringLiteral("one"), QStringLiteral("70%"),
                                                 QStringLiteral("three")}
                                  << QByteArray("30.00% {work}/cwd/one\n70.00% {work}/cwd/three\n");
    // "one" holds one quotation and "three" holds three, so they get 1/4 and 3/4.
    QTest::addRow("no shares: by quotations") << QStringList{QStringLiteral("one"), QStringLiteral("three")}
                                              << QByteArray("25.00% {work}/cwd/one\n75.00% {work}/cwd/three\n");
    // The same two files, split by source and not by quotation.
    QTest::addRow("--even") << QStringList{QStringLiteral("--even"), QStringLiteral("one"), QStringLiteral("three")}
                            << QByteArray("50.00% {work}/cwd/one\n50.00% {work}/cwd/three\n");
    // f takes its 20% and shares it inside by quotations, 1 to 3: 5 and 15. The 80% left go to the
    // other two in the same proportion, 20 and 60.
    QTest::addRow("the rest by quotations")
        << QStringList{QStringLiteral("20%"), QStringLiteral("f"), QStringLiteral("one"), QStringLiteral("three")}
        << QByteArray("20.00% {work}/cwd/f\n     5.00% one\n    15.00% three\n20.00% {work}/cwd/one\n"
                      "60.00% {work}/cwd/three\n");
    // The share given is 40%, and the 60% left are split evenly between the two other sources, 30
    // each. Inside f the split is even as well, so its two files get 15 each, whatever number of
    // quotations they hold.
    QTest::addRow("the rest even")
        << QStringList{QStringLiteral("--even"), QStringLiteral("40%"), QStringLiteral("one"), QStringLiteral("three"),
                       QStringLiteral("f")}
        << QByteArray("40.00% {work}/cwd/one\n30.00% {work}/cwd/three\n30.00% {work}/cwd/f\n    15.00% one\n"
                      "    15.00% three\n");
    // Sources from --quotes come first in the list although the option stands last on the command
    // line. The share keeps to "three", and "one" gets the rest.
    QTest::addRow("--quotes, then the arguments")
        << QStringList{QStringLiteral("50%"), QStringLiteral("three"), QStringLiteral("--quotes=one")}
        << QByteArray("50.00% {work}/cwd/one\n50.00% {work}/cwd/three\n");
    QTest::addRow("the usual quote file") << QStringList() << QByteArray("100.00% {work}/app/quotes.txt\n");
}

void tst_CommandLine::list()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    // The quantities are chosen for round shares: one and three quotations, both as single files
    // and again inside the folder f.
    const Files files{{QStringLiteral("app/quotes.txt"), "A\r\n \r\nB\r\n"},
                      {QStringLiteral("cwd/one"), "One\n%\n"},
                      {QStringLiteral("cwd/three"), "1\n%\n2\n%\n3\n%\n"},
                      {QStringLiteral("cwd/f/one"), "One\n%\n"},
                      {QStringLiteral("cwd/f/three"), "1\n%\n2\n%\n3\n%\n"}};
    writeFiles(files);
    const Outcome outcome = runHere(QStringList{QStringLiteral("--list")} + arguments);
    QCOMPARE(outcome.err, QString());
    // The whole listing is compared, with order, indentation and decimals.
    QCOMPARE(outcome.out, expand(QString::fromUtf8(out)).toUtf8());
    QCOMPARE(outcome.exitCode, 0);

    // A source that cannot be read fails the listing, all of it.
    const Outcome missing = runHere({QStringLiteral("--list"), QStringLiteral("one"), QStringLiteral("gone")});
    QCOMPARE(missing.exitCode, 1);
    // The first source can be read, and still nothing is printed, so a caller does not take half a
    // listing for a whole one.
    QCOMPARE(missing.out, QByteArray());
    QVERIFY2(missing.err.contains(path(QStringLiteral("cwd/gone"))), qPrintable(missing.err));
}

// --find: every quotation that matches, as fortune's -m gives them.
void tst_CommandLine::find_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");

    // The files a, b and c hold two matches, none and one. b is there to show that a file without
    // a match gets no heading.
    const QStringList all{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Headings go to stderr and quotations to stdout, so the matches can be sent on to a file
    // without the names in between.
    const QString headersAC = QStringLiteral("({work}/cwd/a)\n%\n({work}/cwd/c)\n%\n");
    QTest::addRow("matches in two files of three")
        << (QStringList{QStringLiteral("--find"), QStringLiteral("light bulb")} + all) << 0
        << QByteArray("One light bulb\n%\nA light bulb again\n%\n") << headersAC;
    // The second quotation of a now matches as well. Its heading is still printed once for the
    // file.
    QTest::addRow("--ignore-case") << (QStringList{QStringLiteral("--find=light bulb"), QStringLiteral("--ignore-case")}
                                       + all)
                                   << 0
                                   << QByteArray("One light bulb\n%\nTwo LIGHT BULBS\nhere\n%\nA light bulb again\n%\n")
                                   << headersAC;
    // The limits hold for the search too: the match in capitals has two lines and is left out.
    QTest::addRow("--ignore-case and --max-lines")
        << (QStringList{QStringLiteral("--find=light bulb"), QStringLiteral("--ignore-case"),
                        QStringLiteral("--max-lines=1")}
            + all)
        << 0 << QByteArray("One light bulb\n%\nA light bulb again\n%\n") << headersAC;
    // "One light bulb" has exactly 14 characters and fits. "A light bulb again" has 18, so c has
    // no match left and its heading goes too.
    QTest::addRow("--ignore-case and --max-chars")
        << (QStringList{QStringLiteral("--find=light bulb"), QStringLiteral("--ignore-case"),
                        QStringLiteral("--max-chars=14")}
            + all)
        << 0 << QByteArray("One light bulb\n%\n") << QStringLiteral("({work}/cwd/a)\n%\n");
    // The file itself holds "Ebg yvtug ohyo". The search has to go over the decoded text and print
    // that.
    QTest::addRow("a collection its index marks rot13, decoded")
        << QStringList{QStringLiteral("--find=light bulb"), QStringLiteral("r")} << 0
        << QByteArray("Rot light bulb\n%\n") << QStringLiteral("({work}/cwd/r)\n%\n");
    // The \n inside the expression is written as two characters and matches the line break between
    // the quotation's two lines.
    QTest::addRow("a regular expression across lines")
        << (QStringList{QStringLiteral("--find=BULBS\\nhere$")} + all) << 0 << QByteArray("Two LIGHT BULBS\nhere\n%\n")
        << QStringLiteral("({work}/cwd/a)\n%\n");
    // The file holds the single byte E9. The expression is compared with the decoded text, and the
    // output is UTF-8.
    QTest::addRow("the quote format, decoded as --print gives it")
        << QStringList{QStringLiteral("--find=caf\u00e9"), QStringLiteral("q.txt")} << 0
        << QByteArray("caf\xc3\xa9 noir\n%\n") << QStringLiteral("({work}/cwd/q.txt)\n%\n");
    QTest::addRow("^ and $ at every line, as fortune's")
        << (QStringList{QStringLiteral("--find=^here$")} + all) << 0 << QByteArray("Two LIGHT BULBS\nhere\n%\n")
        << QStringLiteral("({work}/cwd/a)\n%\n");
    QTest::addRow("a quotation's empty lines at its end, as fortune prints them")
        << QStringList{QStringLiteral("--find=^Art"), QStringLiteral("art")} << 0 << QByteArray("Art\n\n\n%\n")
        << QStringLiteral("({work}/cwd/art)\n%\n");
    // Matches found before are printed; the search stops there.
    QTest::addRow("an expression the engine gives up on")
        << QStringList{QStringLiteral("--find=^(a|aa)+$"), QStringLiteral("many-a")} << 2 << QByteArray("aa\n%\n")
        << QStringLiteral("({work}/cwd/many-a)\n%\ntellomir: Cannot tell whether the regular expression "
                          "\"^(a|aa)+$\" matches the quotation at byte 6 of {work}/cwd/many-a: the expression engine "
                          "gave up on it, as it takes more backtracking than the engine allows; a simpler expression "
                          "can tell\n");
    // The quotation contains a line of %, which is text here. The separator printed after it and
    // under the heading is the # that the index names.
    QTest::addRow("each followed by the separator its index names")
        << QStringList{QStringLiteral("--find=alpha"), QStringLiteral("hash")} << 0
        << QByteArray("alpha\n%\nstill alpha\n#\n") << QStringLiteral("({work}/cwd/hash)\n#\n");
    // No match gives exit code 1 and silence, so a script can tell it from a success, and it tells
    // it from a failure by the empty stderr.
    QTest::addRow("none matches") << (QStringList{QStringLiteral("--find=zebra")} + all) << 1 << QByteArray()
                                  << QString();
    // The name holds a slash, so it means this one path and is not looked for in fortune's folder.
    // The message is that of opening a file.
    QTest::addRow("a file that cannot be read")
        << QStringList{QStringLiteral("--find=zebra"), QStringLiteral("a"), QStringLiteral("./gone")} << 1
        << QByteArray()
        << QStringLiteral("tellomir: Cannot open file {work}/cwd/gone for reading: No such file or directory\n");
    // A bare name is looked for in three places, and the message lists them in the order of the
    // search.
    QTest::addRow("a name found nowhere, and the places looked in")
        << QStringList{QStringLiteral("--find=zebra"), QStringLiteral("a"), QStringLiteral("gone")} << 1 << QByteArray()
        << QStringLiteral("tellomir: No quote file or folder named gone: looked for {work}/cwd/gone, "
                          "{work}/fortunes/gone, {work}/fortunes/off/gone\n");
}

void tst_CommandLine::find()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    // In many-a the first quotation and its separator take 3 + 2 = 5 bytes, so the long one begins
    // at byte 6, counted from 1. Its 20000 letters give the expression ^(a|aa)+$ more ways to try
    // than the engine allows.
    writeFiles({{QStringLiteral("cwd/a"), "One light bulb\n%\nNothing\n%\nTwo LIGHT BULBS\nhere\n%\n"},
                {QStringLiteral("cwd/b"), "No match\n%\n"},
                {QStringLiteral("cwd/c"), "A light bulb again\n%\n"},
                {QStringLiteral("cwd/q.txt"), "caf\xe9 noir\r\n \r\nth\xe9\r\n"},
                {QStringLiteral("cwd/r"), "Ebg yvtug ohyo\n%\n"},
                {QStringLiteral("cwd/art"), "Art\n\n\n%\nNo art\n%\n"},
                {QStringLiteral("cwd/many-a"), "aa\n%\n" + QByteArray(20000, 'a') + "\n%\n"}});
    // strfile's header: version, count, longest, shortest, flags (0x4:
    // rotated), the delimiter; each word big-endian.
    static const char rotatedIndex[] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 15, 0, 0, 0, 15, 0, 0, 0, 4, '%', 0, 0, 0};
    // The array has no ending zero of its own, so sizeof gives its 24 bytes exactly. Without the
    // length, the text would end at the first zero byte.
    writeFiles({{QStringLiteral("cwd/r.dat"), QByteArray(rotatedIndex, sizeof rotatedIndex)}});
    // strfile -c '#'.
    static const char hashIndex[] = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 18, 0, 0, 0, 4, 0, 0, 0, 0, '#', 0, 0, 0};
    writeFiles({{QStringLiteral("cwd/hash"), "alpha\n%\nstill alpha\n#\nbeta\n#\n"},
                {QStringLiteral("cwd/hash.dat"), QByteArray(hashIndex, sizeof hashIndex)}});
    const Outcome outcome = runHere(arguments);
    // stderr is compared first, because its message explains a wrong exit code best.
    QCOMPARE(outcome.err, expand(err));
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.exitCode, exitCode);
}

// The same quotations, and the same lines on stderr, as fortune's own -m
// finds in Debian's collections.
void tst_CommandLine::findFindsWhatFortuneFinds_data()
{
    // Each row gives the options for fortune itself. The expression has to be the last of them,
    // since the test takes it from there.
    QTest::addColumn<QStringList>("options");
    // The expressions keep to what means the same in fortune's basic syntax and in the program's
    // own. One with a | or a + would make the two differ without either being wrong.
    QTest::addRow("a word") << QStringList{QStringLiteral("-m"), QStringLiteral("light bulb")};
    QTest::addRow("any case") << QStringList{QStringLiteral("-i"), QStringLiteral("-m"), QStringLiteral("LIGHT BULB")};
    // fortune's expressions are POSIX's basic ones: no alternatives.
    QTest::addRow("a name") << QStringList{QStringLiteral("-m"), QStringLiteral("Twain")};
    QTest::addRow("a class of letters") << QStringList{QStringLiteral("-m"), QStringLiteral("[Ss]hakespeare")};
    QTest::addRow("a class") << QStringList{QStringLiteral("-m"), QStringLiteral("[0-9][0-9][0-9][0-9]")};
    QTest::addRow("^ at every line") << QStringList{QStringLiteral("-m"), QStringLiteral("^Q:")};
    QTest::addRow("a quotation that ends in an empty line")
        << QStringList{QStringLiteral("-m"), QStringLiteral("Minas Tirith")};
}

void tst_CommandLine::findFindsWhatFortuneFinds()
{
    QFETCH(QStringList, options);
    const QString fortune = QStringLiteral("/usr/games/fortune");
    const QStringList collections{QStringLiteral("/usr/share/games/fortunes/riddles"),
                                  QStringLiteral("/usr/share/games/fortunes/literature")};
    // Program and collections belong to the system and may not be installed. The test is then
    // skipped, with the name of what it needs, instead of failing.
    for (const QString &needed : QStringList{fortune} + collections) {
        if (!QFileInfo::exists(needed))
            QSKIP(qPrintable(needed + QStringLiteral(" is missing: scripts/install-deps.sh --test installs it")));
    }
    QProcess process;
    process.setProcessEnvironment(environment({}));
    process.start(fortune, options + collections);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray fortuneOut = process.readAllStandardOutput();
    const QString fortuneErr = QString::fromLocal8Bit(process.readAllStandardError());
    // Makes sure that fortune found something. Two empty outputs would also be equal, and the
    // comparison below would then prove nothing.
    QVERIFY(fortuneOut.count("\n%\n") > 0);

    // Puts fortune's options into the program's own words: -m and its expression become --find,
    // and -i becomes --ignore-case.
    QStringList arguments{QStringLiteral("--find"), options.constLast()};
    if (options.contains(QStringLiteral("-i")))
        arguments << QStringLiteral("--ignore-case");
    const Outcome outcome = runHere(arguments + collections);
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.err, fortuneErr);
    // The number of matches is compared before the text, because a difference there is easier to
    // read than two long outputs.
    QCOMPARE(outcome.out.count("\n%\n"), fortuneOut.count("\n%\n"));
    QCOMPARE(outcome.out, fortuneOut);
}

// The memory of recent picks lasts across runs and modes: of two
// quotations, the short one after a long one takes nearly every byte, yet
// runs of --print and --signature take turns, and the memory holds no text.
void tst_CommandLine::runsKeepAwayFromTheRecentPicks()
{
    // The long quotation takes 402 of the file's bytes, so picks by bytes alone would nearly all
    // give the short one after it. Alternating results can only come from the memory.
    writeFiles({{QStringLiteral("app/quotes.txt"), QByteArray(400, 'x') + "\r\n \r\nS\r\n"},
                {QStringLiteral("home/.signature"), "Sig\n"}});
    QByteArray last;
    // Even runs print and odd ones make a signature. Each is a process of its own, so whatever
    // they remember has to have gone through a file.
    for (int run = 0; run < 6; ++run) {
        const Outcome outcome = runProgram({run % 2 ? QStringLiteral("--signature") : QStringLiteral("--print")});
        QCOMPARE(outcome.exitCode, 0);
        // The short quotation ends in "S\n" in both modes. The long one ends in x, and the "Sig"
        // of the signature stands above the quotation, so it does not disturb the test.
        const QByteArray shown = outcome.out.endsWith("S\n") ? "S" : "long";
        QVERIFY2(shown != last, qPrintable(QStringLiteral("run %1").arg(run)));
        last = shown;
    }
    // The heading of the file has no capital S, so finding one would mean that the text of the
    // short quotation, or of the signature, was stored.
    const QByteArray memory = TestFolder::read(path(QStringLiteral("state/Tellomir/recent-picks")));
    QVERIFY2(memory.startsWith("Tellomir recent picks") && !memory.contains("xxx") && !memory.contains('S'),
             memory.constData());
}

// Each quotation comes up for the stretch of byte positions that gives it:
// of the worked example's 19 bytes, 3 give the second, 8 the third and 8
// the first. Every start is walked once.
void tst_CommandLine::printSharesFollowBytePositions()
{
    writeFiles({{QStringLiteral("app/quotes.txt"), workedExample}});
    QMap<QByteArray, int> counts;
    // The 19 bytes are 4 for AB, 3 for a separator, 5 for CDE, 3 for a separator and 4 for FG,
    // with CR LF counted as two.
    for (int start = 0; start < 19; ++start) {
        // Without this the memory of recent picks would turn down a quotation that came up in the
        // run before, and the counts would no longer follow the positions.
        QVERIFY(QDir(path(QStringLiteral("state"))).removeRecursively());
        // Aims at the middle of a byte's stretch, so that rounding cannot move it to a neighbour:
        // start 0 gives 0.5 / 19, and start 18 gives 18.5 / 19. The chosen number holds while this
        // object lives, so it has to stand before the run.
        const runtime::Random::Chosen chosen({(start + 0.5) / 19});
        const Outcome outcome = runHere({QStringLiteral("--print")});
        QCOMPARE(outcome.exitCode, 0);
        ++counts[outcome.out];
    }
    // The counts add up to 19, one for each start. The quotation after the shortest stretch is the
    // rarest one.
    const QMap<QByteArray, int> expected{{"AB\n", 8}, {"CDE\n", 3}, {"FG\n", 8}};
    QCOMPARE(counts, expected);
}

// A folder of fortune's collections, with their .dat and .u8 neighbours, as
// a user meets it: named with --quotes, and linked into the data folder's
// quotes/, where a link to a folder is a subfolder and is left out. Every
// quotation printed is one of fortune's, whole.
void tst_CommandLine::fortuneCollections()
{
    const QString fortunes = fixturePath(QStringLiteral("fortunes"));
    // Cuts a collection into its quotations without using the program's own reading, so that the
    // test does not check the program against itself.
    const auto fortunesOf = [](const QString &collection) {
        // Each ends in "\n%\n", as fortune's files do.
        QByteArrayList printed;
        const QByteArray text = TestFolder::read(collection);
        // at + 3 steps over the line break, the % and the second line break. The mid leaves the
        // first line break out, so one is added back for the quotation's last line. Text after the
        // last separator would not be listed.
        for (qsizetype from = 0, at; (at = text.indexOf("\n%\n", from)) >= 0; from = at + 3)
            printed << text.mid(from, at - from) + '\n';
        return printed;
    };
    const QByteArrayList riddles = fortunesOf(fortunes + QStringLiteral("/riddles"));
    const QByteArrayList all = riddles + fortunesOf(fortunes + QStringLiteral("/fortunes"));

    QVERIFY(QDir().mkpath(path(QStringLiteral("data/Tellomir/quotes"))));
    // A link to a single file counts as a quote file, so the riddles are what the program can pick
    // from.
    QVERIFY(QFile::link(fortunes + QStringLiteral("/riddles"), path(QStringLiteral("data/Tellomir/quotes/riddles"))));
    // A link to the folder with all collections. If it were followed, quotations from other files
    // than riddles would come up in the loop below.
    QVERIFY(QFile::link(fortunes, path(QStringLiteral("data/Tellomir/quotes/all"))));
    // A pick is random, so one run could be right by chance. Ten make it likely that a wrong
    // source shows.
    for (int run = 0; run < 10; ++run) {
        const Outcome own = runHere({QStringLiteral("--print")});
        QCOMPARE(own.exitCode, 0);
        QVERIFY2(riddles.contains(own.out), own.out.constData());
        const Outcome named =
            runHere({QStringLiteral("--print"), QStringLiteral("--quotes"), fortunes, QStringLiteral("--max-lines=2")});
        QCOMPARE(named.exitCode, 0);
        QVERIFY2(all.contains(named.out), named.out.constData());
        // Each line of the quotation ends in a line break, so counting those counts the lines.
        QVERIFY2(named.out.count('\n') <= 2, named.out.constData());
    }
}

// fortune's letters and names, each beside what it stands for, on a
// fortune's folder of the test's own: a collection of a short and a long
// quotation, its offensive twin in off/, and de/ as Debian leaves it, with
// an index only beside the collection chosen.
void tst_CommandLine::fortuneLetters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");
    // The seconds waited after the quotation; -1: no wait.
    QTest::addColumn<int>("waited");

    // 201 bytes with its line break, which puts it above the 160 bytes up to which a quotation
    // counts as short.
    const QByteArray longOne = QByteArray(200, 'x') + '\n';
    const QString help = QStringLiteral("\nTry \"tellomir --help\" for the options.\n");
    // Builds the whole of stderr for a usage error: the problem on one line and the pointer to
    // --help on the next. These rows compare the full text, where run() looks for parts of it.
    const auto usage = [&help](const char *problem) {
        return QStringLiteral("tellomir: ") + QString::fromUtf8(problem) + help;
    };
    const QString print = QStringLiteral("--print");
    // In these rows "two" holds two quotations and its twin in off/ one. That is where the shares
    // of -a come from: 2 of 3 is 66.67% and 1 of 3 is 33.33%.
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QByteArray out;
        QString err;
        // The wait grows by a second for every 20 bytes and is at least six: the long quotation's
        // 201 bytes give 10, while the 5 bytes of "Tiny" would give 0 and get 6.
        int waited;
    } rows[] = {
        {"-s: the short ones", {print, QStringLiteral("-s"), QStringLiteral("two")}, 0, "Tiny\n", {}, -1},
        {"--short", {print, QStringLiteral("--short"), QStringLiteral("two")}, 0, "Tiny\n", {}, -1},
        {"-l: the long ones", {print, QStringLiteral("-l"), QStringLiteral("two")}, 0, longOne, {}, -1},
        {"--long", {print, QStringLiteral("--long"), QStringLiteral("two")}, 0, longOne, {}, -1},
        // "Tiny" is 5 bytes with its line break: short up to -n 5.
        {"-n: at most that many bytes",
         {print, QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("5"), QStringLiteral("two")},
         0,
         "Tiny\n",
         {},
         -1},
        {"-n: none so short",
         {print, QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("4"), QStringLiteral("two")},
         1,
         {},
         QStringLiteral("tellomir: No short quotation (at most 4 bytes, --short) in {work}/fortunes/two\n"),
         -1},
        {"-l -n: more than that many bytes, and --max-chars holds too",
         {print, QStringLiteral("-l"), QStringLiteral("-n"), QStringLiteral("4"), QStringLiteral("--max-chars=10"),
          QStringLiteral("two")},
         0,
         "Tiny\n",
         {},
         -1},
        {"-n glued to its letter, letters together",
         {print, QStringLiteral("-sn5"), QStringLiteral("two")},
         0,
         "Tiny\n",
         {},
         -1},
        {"-o: the offensive one of the name",
         {print, QStringLiteral("-o"), QStringLiteral("two")},
         0,
         "Rude\n",
         {},
         -1},
        {"--offensive without sources: fortune's off/",
         {print, QStringLiteral("--offensive"), QStringLiteral("-c")},
         0,
         "({work}/fortunes/off/two)\n%\nRude\n",
         {},
         -1},
        {"-o: a source named by its path is taken as it is",
         {print, QStringLiteral("-o"), QStringLiteral("./here")},
         0,
         "Here\n",
         {},
         -1},
        {"-a: the name and its offensive one",
         {QStringLiteral("--list"), QStringLiteral("-a"), QStringLiteral("two")},
         0,
         "66.67% {work}/fortunes/two\n33.33% {work}/fortunes/off/two\n",
         {},
         -1},
        {"--all without sources: both folders",
         {QStringLiteral("--list"), QStringLiteral("--all")},
         0,
         "66.67% {work}/fortunes\n    66.67% two\n33.33% {work}/fortunes/off\n    33.33% two\n",
         {},
         -1},
        {"-a and a share",
         {print, QStringLiteral("-a"), QStringLiteral("50%"), QStringLiteral("two"), QStringLiteral("here")},
         2,
         {},
         usage("--all makes two two collections, {work}/fortunes/two and {work}/fortunes/off/two: give each its "
               "own share"),
         -1},
        {"-o and -a", {print, QStringLiteral("-oa")}, 2, {}, usage("--offensive and --all go one at a time"), -1},
        {"-c: --show-file",
         {print, QStringLiteral("-c"), QStringLiteral("-s"), QStringLiteral("two")},
         0,
         "({work}/fortunes/two)\n%\nTiny\n",
         {},
         -1},
        {"-e: --even",
         {QStringLiteral("-e"), QStringLiteral("-f"), QStringLiteral("two"), QStringLiteral("off/two")},
         0,
         "50.00% {work}/fortunes/two\n50.00% {work}/fortunes/off/two\n",
         {},
         -1},
        {"-f: --list", {QStringLiteral("-f"), QStringLiteral("two")}, 0, "100.00% {work}/fortunes/two\n", {}, -1},
        {"-m: --find",
         {QStringLiteral("-m"), QStringLiteral("Tiny"), QStringLiteral("two")},
         0,
         "Tiny\n%\n",
         QStringLiteral("({work}/fortunes/two)\n%\n"),
         -1},
        {"-i: --ignore-case, and -m's value glued to it",
         {QStringLiteral("-imtINY"), QStringLiteral("two")},
         0,
         "Tiny\n%\n",
         QStringLiteral("({work}/fortunes/two)\n%\n"),
         -1},
        {"-w: six seconds at least", {print, QStringLiteral("-ws"), QStringLiteral("two")}, 0, "Tiny\n", {}, 6},
        {"--wait: a second for every 20 bytes",
         {print, QStringLiteral("--wait"), QStringLiteral("-l"), QStringLiteral("two")},
         0,
         longOne,
         {},
         10},
        {"-u", {print, QStringLiteral("-u"), QStringLiteral("-s"), QStringLiteral("two")}, 0, "Tiny\n", {}, -1},
        {"-w without --print",
         {QStringLiteral("--sign"), QStringLiteral("-w")},
         2,
         {},
         usage("--wait goes with --print only"),
         -1},
        {"-u without --print or --find",
         {QStringLiteral("-f"), QStringLiteral("-u")},
         2,
         {},
         usage("-u goes with --print or --find only"),
         -1},
        {"-s and -l", {print, QStringLiteral("-sl")}, 2, {}, usage("--short and --long go one at a time"), -1},
        {"-n alone",
         {print, QStringLiteral("-n"), QStringLiteral("80")},
         2,
         {},
         usage("-n goes with --short or --long only"),
         -1},
        {"-n not a number",
         {print, QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("eighty")},
         2,
         {},
         usage("-n needs a whole number of bytes, 0 or more"),
         -1},
        {"a letter that is none of fortune's",
         {print, QStringLiteral("-sx")},
         2,
         {},
         usage("Unknown option 'sx'."),
         -1},
        {"a name under fortune's folder", {print, QStringLiteral("de/zitate")}, 0, "Zitat\n", {}, -1},
        {"a folder: only the files with an index, no .u8",
         {QStringLiteral("-f"), QStringLiteral("de")},
         0,
         "100.00% {work}/fortunes/de\n    100.00% zitate\n",
         {},
         -1},
        {"a folder without indexes: fortune's endings left out",
         {QStringLiteral("-f"), QStringLiteral("mine")},
         0,
         "100.00% {work}/cwd/mine\n    100.00% one\n",
         {},
         -1},
        {"a share glued to its name",
         {QStringLiteral("-f"), QStringLiteral("30%two"), QStringLiteral("70%"), QStringLiteral("off/two")},
         0,
         "30.00% {work}/fortunes/two\n70.00% {work}/fortunes/off/two\n",
         {},
         -1},
        {"all: fortune's whole folder",
         {QStringLiteral("-f"), QStringLiteral("all")},
         0,
         "100.00% {work}/fortunes\n    100.00% two\n",
         {},
         -1},
        {"a share too large to be a number",
         {print, QStringLiteral("999999999999999%"), QStringLiteral("two")},
         2,
         {},
         usage("The share 999999999999999% is too large to be a number; a share is from 0% to 100%"),
         -1},
        {"a name found nowhere: the places looked in",
         {print, QStringLiteral("riddle")},
         1,
         {},
         QStringLiteral("tellomir: No quote file or folder named riddle: looked for {work}/cwd/riddle, "
                        "{work}/fortunes/riddle, {work}/fortunes/off/riddle\n"),
         -1},
        {"a point without decimals makes a name, no share",
         {print, QStringLiteral("5.%two")},
         1,
         {},
         QStringLiteral("tellomir: No quote file or folder named 5.%two: looked for {work}/cwd/5.%two, "
                        "{work}/fortunes/5.%two, {work}/fortunes/off/5.%two\n"),
         -1},
        {"-o, a name found nowhere",
         {print, QStringLiteral("-o"), QStringLiteral("de/zitate")},
         1,
         {},
         QStringLiteral("tellomir: No quote file or folder named de/zitate: looked for {work}/cwd/de/zitate, "
                        "{work}/fortunes/off/de/zitate\n"),
         -1},
    };
    // The name is passed as an argument to "%s", because addRow reads its first text as a format,
    // and a percent sign in a name would be taken for a conversion.
    for (const auto &row : rows)
        QTest::addRow("%s", row.name) << row.arguments << row.exitCode << row.out << row.err << row.waited;
}

void tst_CommandLine::fortuneLetters()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(int, waited);
    // de/zitate has a .dat file beside it and de/brot has none, so the folder de counts as one
    // with indexes and lists zitate alone. cwd/mine has no index anywhere; there the files ending
    // in .u8, .c and .pos are left out by their names, and "one" remains.
    writeFiles({{QStringLiteral("fortunes/two"), "Tiny\n%\n" + QByteArray(200, 'x') + "\n%\n"},
                {QStringLiteral("fortunes/off/two"), "Rude\n%\n"},
                {QStringLiteral("fortunes/de/zitate"), "Zitat\n%\n"},
                {QStringLiteral("fortunes/de/zitate.dat"), QByteArray(24, '\0')},
                {QStringLiteral("fortunes/de/brot"), "Rezept\n%\n"},
                {QStringLiteral("fortunes/de/zitate.u8"), "Zitat\n%\n"},
                {QStringLiteral("cwd/here"), "Here\n%\n"},
                {QStringLiteral("cwd/mine/one"), "One\n%\n"},
                {QStringLiteral("cwd/mine/one.u8"), ""},
                {QStringLiteral("cwd/mine/notes.c"), "int x;\n"},
                {QStringLiteral("cwd/mine/old.pos"), "0\n"}});
    QList<int> waits;
    // Notes how long the program would wait instead of waiting, so rows with -w take no time.
    runtime::Pause::setHook([&waits](int seconds) { waits << seconds; });
    // cleanup does not take this hook away, and it refers to waits, which ends with this test. The
    // guard is made after waits and therefore runs before waits is gone.
    const auto restore = qScopeGuard([] { runtime::Pause::setHook({}); });
    const Outcome outcome = runHere(arguments);
    QCOMPARE(outcome.err, expand(err));
    QCOMPARE(outcome.out, expand(QString::fromUtf8(out)).toUtf8());
    QCOMPARE(outcome.exitCode, exitCode);
    // Compares the list and not just the number, so a second pause, or one where none belongs,
    // fails too.
    QCOMPARE(waits, waited < 0 ? QList<int>() : QList<int>{waited});
}

namespace {

// Every quotation of the collections directly in fortune's folder that
// fortune reads (those with their index, FILE.dat), as --print gives it,
// with fortune's length of it: from its place in strfile's table (which
// need not be in file order) to the line of the delimiter after it.
QMap<QByteArray, qint64> fortunesWithLengths(const QString &folder)
{
    // The key is the printed text, so that an output of the program can be looked up directly. Two
    // quotations with the same text share one entry.
    QMap<QByteArray, qint64> lengths;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        // Passes over the index files themselves and the files that have none.
        if (name.endsWith(QLatin1String(".dat")) || !QFileInfo::exists(folder + u'/' + name + QStringLiteral(".dat")))
            continue;
        const QByteArray text = TestFolder::read(folder + u'/' + name);
        const QByteArray index = TestFolder::read(folder + u'/' + name + QStringLiteral(".dat"));
        // Reads four bytes as one number, the highest byte first. The bytes go through quint8
        // because char may be signed, and a byte from 0x80 upwards would otherwise spoil the sum.
        // The wider type keeps the first shift from overflowing.
        const auto word = [&index](qsizetype at) {
            return qint64(quint8(index.at(at))) << 24 | qint64(quint8(index.at(at + 1))) << 16
                   | qint64(quint8(index.at(at + 2))) << 8 | qint64(quint8(index.at(at + 3)));
        };
        // The number of quotations is the second word of the header, which begins at byte 4.
        const qint64 count = word(4);
        // The separating character is at byte 20. It counts as a separator only when it has a line
        // to itself, hence the line breaks around it.
        const QByteArray delimiter = '\n' + index.mid(20, 1) + '\n';
        for (qint64 i = 0; i < count; ++i) {
            // The table follows the 24 bytes of the header, with four bytes for the place of each
            // quotation.
            const qint64 begin = word(24 + 4 * i);
            // The search starts one byte early, at the line break that ends the separator before,
            // so that an empty quotation directly followed by the next separator is found too. For
            // a quotation at the very beginning there is no such byte, and qMax keeps the start at
            // 0.
            const qsizetype end = text.indexOf(delimiter, qMax<qint64>(begin - 1, 0));
            // end is the place of the last line break of the quotation, and the + 1 counts that
            // byte in. For "Tiny\n%\n" begin is 0 and end is 4, so the length is 5. Without a
            // separator after it the quotation goes on to the end of the file.
            const qint64 length = (end < 0 ? text.size() : end + 1) - begin;
            // Printed as the file holds it, trailing empty lines too, and
            // a last line without its line break gets one.
            QByteArray printed = text.mid(begin, length);
            // Matches what --print does, while the length entered below stays that of the file,
            // without the line break that was added.
            if (!printed.endsWith('\n'))
                printed += '\n';
            lengths.insert(printed, length);
        }
    }
    return lengths;
}

const QString debianFortunes = QStringLiteral("/usr/share/games/fortunes");

} // namespace

// fortune's short and long sets, from its own folder: every pick of -s is
// one that fortune's -s may give (at most 160 bytes, or -n), every pick of
// -l one of its -l; -o picks from off/ alone, and -a lists both folders as
// fortune's -a does.
void tst_CommandLine::lengthClassesAsFortunes()
{
    // The test needs the collections of the system. It looks for an index file, since collections
    // without one are not read here.
    if (!QFileInfo::exists(debianFortunes + QStringLiteral("/fortunes.dat")))
        QSKIP("Debian's fortunes-min is not installed: scripts/install-deps.sh --test installs it");
    // Takes away the folder that init has set, so that names are looked up where fortune's own
    // collections are installed. cleanup runs after this in any case.
    cli::FortuneFolder::setOverride(QString());
    const QMap<QByteArray, qint64> lengths = fortunesWithLengths(debianFortunes);
    const struct
    {
        QStringList options;
        // Says whether a length, line break included, belongs to the class under test. The bound
        // itself is short: 160 passes for -s, and 161 is the first for -l.
        std::function<bool(qint64)> belongs;
    } classes[] = {
        {{QStringLiteral("-s")}, [](qint64 length) { return length <= 160; }},
        {{QStringLiteral("-l")}, [](qint64 length) { return length > 160; }},
        {{QStringLiteral("-n"), QStringLiteral("60"), QStringLiteral("-s")},
         [](qint64 length) { return length <= 60; }},
    };
    for (const auto &lengthClass : classes) {
        // The picks are random, so the rule is tried many times over. A wrong bound shows as soon
        // as a quotation from the wrong side comes up.
        for (int run = 0; run < 200; ++run) {
            const Outcome outcome = runHere(QStringList{QStringLiteral("--print")} + lengthClass.options
                                            + QStringList{QStringLiteral("all")});
            QCOMPARE(outcome.exitCode, 0);
            // Checked before the length, because value() gives 0 for a text it does not know, and
            // 0 would pass as short.
            QVERIFY2(lengths.contains(outcome.out), outcome.out.constData());
            QVERIFY2(lengthClass.belongs(lengths.value(outcome.out)), outcome.out.constData());
        }
    }
    // fortune's -a also takes /usr/local/share/games/fortunes, where it is.
    if (QFileInfo(debianFortunes + QStringLiteral("/off")).isDir()
        && !QFileInfo::exists(QStringLiteral("/usr/local/share/games/fortunes"))) {
        for (int run = 0; run < 50; ++run) {
            // -c prints the file's path above the quotation, which shows the folder it came from
            // without comparing any text.
            const Outcome outcome = runHere({QStringLiteral("--print"), QStringLiteral("-o"), QStringLiteral("-c")});
            QCOMPARE(outcome.exitCode, 0);
            QVERIFY2(outcome.out.startsWith(QFile::encodeName(u'(' + debianFortunes + QStringLiteral("/off/"))),
                     outcome.out.constData());
        }
        QProcess fortune;
        // A fixed locale, since fortune chooses folders by language and would list others under
        // the settings of another machine.
        fortune.setProcessEnvironment(environment({QStringLiteral("LC_ALL=C.UTF-8")}));
        fortune.start(QStringLiteral("/usr/games/fortune"), {QStringLiteral("-a"), QStringLiteral("-f")});
        // If fortune itself is not installed the start fails, and the comparison is left out while
        // the checks above still count.
        if (fortune.waitForFinished(60000)) {
            QByteArrayList topLines;
            // fortune writes its listing to stderr, the program writes its own to stdout.
            for (const QByteArray &line : fortune.readAllStandardError().split('\n')) {
                // The lines for whole folders have a full path after the percentage, so "% /"
                // finds them. The indented lines for single files have just a name there and are
                // left out.
                if (line.contains("% /"))
                    topLines << line + '\n';
            }
            QByteArrayList ours;
            for (const QByteArray &line : runHere({QStringLiteral("--list"), QStringLiteral("-a")}).out.split('\n')) {
                if (line.contains("% /"))
                    ours << line + '\n';
            }
            // Compares order, percentages and paths of the folders together.
            QCOMPARE(ours, topLines);
        }
    }
}

// A folder's file whose name is not UTF-8 (an old Latin-1 "café") is
// picked from and named by its bytes, as fortune names it.
void tst_CommandLine::folderFileNamedInEightBits()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("cwd/latin"))));
    // The name is put together as bytes, since E9 alone is not valid UTF-8 and would not come
    // through a QString.
    const QByteArray file = QFile::encodeName(path(QStringLiteral("cwd/latin"))) + "/caf\xe9";
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "One\n%\n", 6), ssize_t(6));
    ::close(fd);
    // Deletes the file by its bytes as soon as the test ends, also when a check fails.
    const auto removeFile = qScopeGuard([&file] { ::unlink(file.constData()); });

    const Outcome shown = runHere({QStringLiteral("--print"), QStringLiteral("-c"), QStringLiteral("latin")});
    QCOMPARE(shown.err, QString());
    // The path is compared as bytes: the byte E9 has to come out as it is, neither replaced nor
    // turned into the two bytes of UTF-8.
    QCOMPARE(shown.out, "(" + file + ")\n%\nOne\n");
    QCOMPARE(shown.exitCode, 0);
    const Outcome listed = runHere({QStringLiteral("--list"), QStringLiteral("latin")});
    QCOMPARE(listed.err, QString());
    // With a single quotation in a single file, both lines say 100%.
    QCOMPARE(listed.out, "100.00% " + QFile::encodeName(path(QStringLiteral("cwd/latin"))) + "\n    100.00% caf\xe9\n");
    QCOMPARE(listed.exitCode, 0);
}

// fortune's names and folders: a name under its folder, and a language's
// folder listing just the files that fortune's -f lists, no .u8 among them.
void tst_CommandLine::namesAndFoldersAsFortunes()
{
    const QString fortune = QStringLiteral("/usr/games/fortune");
    const QString german = debianFortunes + QStringLiteral("/de");
    if (!QFileInfo::exists(fortune) || !QFileInfo::exists(german + QStringLiteral("/zitate.dat")))
        QSKIP("fortune-mod or Debian's fortunes-de is not installed: scripts/install-deps.sh --test installs them");
    // Looks at the installed collections instead of those under the suite's folder, as fortune
    // does.
    cli::FortuneFolder::setOverride(QString());
    const Outcome picked = runHere({QStringLiteral("--print"), QStringLiteral("-c"), QStringLiteral("de/zitate")});
    QCOMPARE(picked.exitCode, 0);
    // The name de/zitate has to be found below fortune's folder, and the heading shows the full
    // path that it led to.
    QVERIFY2(picked.out.startsWith(QFile::encodeName(QLatin1Char('(') + german + QStringLiteral("/zitate)\n%\n"))),
             picked.out.constData());

    // "all" is the program's word for fortune's whole folder. fortune is given the path of that
    // folder instead, so that both list the same place.
    for (const QString &folder : {QStringLiteral("de"), QStringLiteral("all")}) {
        // fortune looks a name up in the language's folder first.
        QProcess process;
        process.setProcessEnvironment(environment({QStringLiteral("LC_ALL=C.UTF-8")}));
        process.start(fortune, {QStringLiteral("-f"), folder == QLatin1String("all") ? debianFortunes : folder});
        QVERIFY(process.waitForFinished(60000));
        // Takes the names of the files out of a listing: from "    100.00% zitate" it takes what
        // follows the percent sign and the space. Lines that are not indented stand for folders
        // and are passed over.
        const auto children = [](const QByteArray &listing) {
            QByteArrayList names;
            for (const QByteArray &line : listing.split('\n')) {
                if (line.startsWith("    "))
                    names << line.mid(line.indexOf("% ") + 2);
            }
            // The two programs may list a folder in different orders. What is compared is which
            // files they take.
            std::sort(names.begin(), names.end());
            return names;
        };
        const Outcome listed = runHere({QStringLiteral("--list"), folder});
        QCOMPARE(listed.exitCode, 0);
        const QByteArrayList ours = children(listed.out);
        // Comparing names and not percentages keeps the test to one question, which files count.
        QCOMPARE(ours, children(process.readAllStandardError()));
        for (const QByteArray &name : ours)
            QVERIFY2(!name.endsWith(".u8"), name.constData());
    }
}

// Mail programs that run their signature program without arguments (Alpine)
// run this name of the program, which is "tellomir --signature".

// Mail programs that run their signature program without arguments (Alpine)
// run this name of the program, which is "tellomir --signature".
void tst_CommandLine::signatureName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // The base brings its own "-- " line, and without options that line is kept.
    QTest::addRow("no arguments") << QStringList() << 0 << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("with the options of --signature")
        << QStringList{QStringLiteral("--no-dashes")} << 0 << QByteArray("Jo\n\nQ\n");
    // The name already stands for --signature. Saying it again has to be allowed, for users who
    // add the option out of habit.
    QTest::addRow("--signature said again")
        << QStringList{QStringLiteral("--signature")} << 0 << QByteArray("-- \nJo\n\nQ\n");
    // The name has chosen a mode, so --print makes two, which is refused like any two modes.
    QTest::addRow("another mode is one too many") << QStringList{QStringLiteral("--print")} << 2 << QByteArray();
}

void tst_CommandLine::signatureName()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}, {QStringLiteral("home/.signature"), "-- \nJo\n"}});
    // As installed: a link in bin/ to the program in its own folder.
    const Outcome outcome = runHere(arguments, {}, {}, QStringLiteral("bin/tellomir-signature"));
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, out);
    // For the row that fails only the exit code and the empty stdout are checked, as the wording
    // belongs to other tests.
    if (exitCode == 0)
        QCOMPARE(outcome.err, QString());
}

// The statuses that main returns to the shell.
void tst_CommandLine::programExitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // One row for each status: success, a failure, a usage error. The modes themselves are tested
    // in run(); these rows show that main passes the result on to the process.
    QTest::addRow("--print") << QStringList{QStringLiteral("--print")} << 0 << QByteArray("Q\n");
    QTest::addRow("--version") << QStringList{QStringLiteral("--version")} << 0 << QByteArray("tellomir 1.51\n");
    QTest::addRow("a failure") << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=none")} << 1
                               << QByteArray();
    QTest::addRow("a command line that cannot be used")
        << QStringList{QStringLiteral("--frobnicate")} << 2 << QByteArray();
}

void tst_CommandLine::programExitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}});
    const Outcome outcome = runProgram(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, out);
    // The number of lines on stderr happens to equal the status: none for 0, one line for a
    // failure, and for 2 the problem and the pointer to --help.
    QCOMPARE(outcome.err.count(u'\n'), exitCode == 0 ? 0 : exitCode);
}

// The installed link itself: the program finds its own folder through it,
// and takes the link's name.
void tst_CommandLine::programUnderItsSignatureName()
{
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}, {QStringLiteral("home/.signature"), "-- \nJo\n"}});
    QVERIFY(QDir().mkpath(path(QStringLiteral("bin"))));
    // The link is relative to bin/, as an installation would make it. It leads nowhere until runAs
    // has installed the program, which it does before the start.
    QVERIFY(QFile::link(QStringLiteral("../app/tellomir"), path(QStringLiteral("bin/tellomir-signature"))));
    // Finding app/quotes.txt shows that the program follows the link to its own folder: there is
    // no quote file in bin/.
    const Outcome outcome = runAs(QStringLiteral("bin/tellomir-signature"), {});
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.out, QByteArray("-- \nJo\n\nQ\n"));
    QCOMPARE(outcome.exitCode, 0);
}

void tst_CommandLine::stdoutThatCannotBeWritten()
{
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}});
    // Every write to /dev/full fails as on a full disk. Opening it works, so the program can
    // notice the failure only by checking its writes.
    const Outcome outcome = runProgram({QStringLiteral("--print")}, {}, QStringLiteral("/dev/full"));
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.contains(QLatin1String("Cannot write to standard output")), qPrintable(outcome.err));
}

void tst_CommandLine::stdoutClosed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("--print") << QStringList{QStringLiteral("--print")};
    // The second row names its base file, so that it needs no settings and the closed stdout is
    // what makes it fail.
    QTest::addRow("--signature") << QStringList{QStringLiteral("--signature"), QStringLiteral("--base=~/base.txt")};
}

// Started with standard output closed, as a careless script may start it:
// a failure, never success with the text gone into a file of its own.
void tst_CommandLine::stdoutClosed()
{
    QFETCH(QStringList, arguments);
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}, {QStringLiteral("home/base.txt"), "B\r\n"}});
    // ">&-" closes descriptor 1 before the program starts. The system gives a newly opened file
    // the lowest free number, so the quote file could become descriptor 1 and the quotation could
    // be written into it.
    const Outcome outcome = runShell(QStringLiteral("exec \"$0\" \"$@\" >&-"), arguments);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.err, QStringLiteral("tellomir: Cannot write to standard output: Bad file descriptor\n"));
    // The quote file has to be unchanged after the run, which rules out that the output went
    // there.
    QCOMPARE(TestFolder::read(path(QStringLiteral("app/quotes.txt"))), QByteArray("Q\r\n"));
}

// --signature with a base file of 128 MiB under a heap of 96 MiB: the base
// goes out in pieces, never held whole, let alone in several copies.
void tst_CommandLine::signatureOfALargeBaseInLittleMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's own memory does not fit a limit on the heap");
#endif
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}});
    {
        // The block around this closes the file, so everything is on disk before the program reads
        // it.
        QFile base(path(QStringLiteral("home/base.txt")));
        QVERIFY(base.open(QIODevice::WriteOnly));
        // A line of 78 bytes: 76 letters, CR and LF.
        const QByteArray line = QByteArray(76, 'b') + "\r\n";
        // Written a mebibyte of lines at a time.
        const qsizetype lines = (128 << 20) / line.size();
        // 13443 whole lines fit into a mebibyte. Writing them in one go keeps the test quick,
        // where line by line it would take 1720740 writes.
        const qsizetype linesAtOnce = (1 << 20) / line.size();
        const QByteArray block = line.repeated(linesAtOnce);
        for (qsizetype i = 0; i < lines / linesAtOnce; ++i)
            QCOMPARE(base.write(block), block.size());
        // The lines that do not fill another block, so that the total is exactly the number that
        // the expected size is worked out from.
        QCOMPARE(base.write(line.repeated(lines % linesAtOnce)), qint64(lines % linesAtOnce) * line.size());
    }
    // ulimit counts in KiB: 98304 is 96 MiB. The output goes to wc, so that the test need not hold
    // it either. The status would be that of wc and says nothing about the program, which is why
    // stderr and the count are checked instead.
    const Outcome outcome = runShell(QStringLiteral("ulimit -d 98304 && exec \"$0\" \"$@\" | wc -c"),
                                     {QStringLiteral("--signature"), QStringLiteral("--base=~/base.txt")});
    QCOMPARE(outcome.err, QString());
    // Each line of 78 bytes is printed with 77, as CR LF becomes LF. The 3 are the empty line and
    // "Q" with its line break. The division comes first and drops the remainder, which gives the
    // number of whole lines.
    QCOMPARE(outcome.out.trimmed().toLongLong(), qint64((128 << 20) / 78 * 77 + 3));
}

// --find through a collection of 128 MiB under a heap of 96 MiB: the walk
// holds one quotation at a time, never the file.
void tst_CommandLine::findInLittleMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's own memory does not fit a limit on the heap");
#endif
    {
        QFile collection(path(QStringLiteral("home/big")));
        QVERIFY(collection.open(QIODevice::WriteOnly));
        // Ten lines of 77 bytes and the separator make 772 bytes. No quotation of this kind
        // contains the word searched for.
        const QByteArray quotation = (QByteArray(76, 'b') + '\n').repeated(10) + "%\n";
        // As many whole quotations as fit into a mebibyte, so a block never ends within one.
        const QByteArray block = quotation.repeated((1 << 20) / quotation.size());
        for (int i = 0; i < 128; ++i)
            QCOMPARE(collection.write(block), block.size());
        // The match stands at the very end, so the search has to go through the whole file to
        // reach it.
        QCOMPARE(collection.write("The needle\n%\n"), qint64(13));
    }
    // No pipe this time: exec replaces the shell, so the exit code checked below is that of the
    // program.
    const Outcome outcome = runShell(QStringLiteral("ulimit -d 98304 && exec \"$0\" \"$@\""),
                                     {QStringLiteral("--find=needle"), QStringLiteral("--quotes=~/big")});
    QCOMPARE(outcome.err, QStringLiteral("(%1)\n%\n").arg(path(QStringLiteral("home/big"))));
    QCOMPARE(outcome.out, QByteArray("The needle\n%\n"));
    QCOMPARE(outcome.exitCode, 0);
}

// Ten signers at once on a live file with a second name, the in-place
// path: each takes the lock in turn, so the file is always one whole
// signature, never cut off or padded.
void tst_CommandLine::concurrentSignersOfAHardLinkedFile()
{
    // Large enough that the writes overlap in time.
    const QByteArray base = QByteArray(16 << 20, 'b') + "\r\n";
    writeFiles(
        {{QStringLiteral("app/quotes.txt"), "First\r\n \r\nSecond one, longer\r\n \r\n"},
         {QStringLiteral("home/mail/base.txt"), base},
         {QStringLiteral("home/mail/sig.txt"), "old\r\n"},
         {QStringLiteral("config/Tellomir/Tellomir.conf"), signingSettings("1", "~/mail/base.txt", "~/mail/sig.txt")}});
    // A second name for the same file. If the program put a new file in the place of sig.txt,
    // alias.txt would keep the old content, which is why the check below reads the alias.
    QCOMPARE(::link(QFile::encodeName(path(QStringLiteral("home/mail/sig.txt"))).constData(),
                    QFile::encodeName(path(QStringLiteral("home/alias.txt"))).constData()),
             0);
    // The two signatures that can be right, one for each quotation. They differ in length, so a
    // shorter one written over a longer one without cutting the file would leave a tail and match
    // neither.
    const QList<QByteArray> whole{base + "\r\nFirst\r\n \r\n\r\n", base + "\r\nSecond one, longer\r\n \r\n\r\n"};
    // Repeated, because whether writers meet depends on timing. From the second round on the file
    // already holds a signature.
    for (int round = 0; round < 5; ++round) {
        // Held by pointer, since a QProcess cannot be copied or moved when the vector grows.
        std::vector<std::unique_ptr<QProcess>> signers;
        // All ten are started before any is waited for. Waiting inside this loop would make them
        // run one after another.
        for (int i = 0; i < 10; ++i) {
            signers.push_back(std::make_unique<QProcess>());
            startProgram(*signers.back(), {QStringLiteral("--sign")});
        }
        for (const auto &signer : signers) {
            QVERIFY(signer->waitForFinished(60000));
            QCOMPARE(signer->exitCode(), 0);
            QCOMPARE(signer->readAllStandardError(), QByteArray());
        }
        // Read after all signers have ended, so what counts is the last of the ten.
        const QByteArray signedFile = TestFolder::read(path(QStringLiteral("home/alias.txt")));
        QVERIFY2(whole.contains(signedFile),
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(signedFile.size())));
    }
}

// A relative XDG_CONFIG_HOME is ignored, as the base directory rules say:
// the settings and the lock are the home's, wherever the program starts.
// A relative HOME gives way to the account's home for "~/" files too.
void tst_CommandLine::oneHomeForEverything()
{
    // The settings in the home folder turn signing on. Those in cwd/config, where a relative
    // XDG_CONFIG_HOME would lead, turn it off and name another live file, so using them would
    // leave home/mail/sig.txt unwritten.
    writeFiles(
        {{QStringLiteral("app/quotes.txt"), "Q\r\n"},
         {QStringLiteral("home/base.txt"), "XY\r\n"},
         {QStringLiteral("home/.config/Tellomir/Tellomir.conf"), signingSettings("1", "~/base.txt", "~/mail/sig.txt")},
         {QStringLiteral("cwd/config/Tellomir/Tellomir.conf"), signingSettings("0", "~/base.txt", "~/sig.txt")}});
    QVERIFY(QDir().mkpath(path(QStringLiteral("home/mail"))));
    // A started program and not runHere, because the settings store of this process has long fixed
    // its folder.
    const Outcome signedHere = runProgram({QStringLiteral("--sign")}, {QStringLiteral("XDG_CONFIG_HOME=config")});
    QCOMPARE(signedHere.err, QString());
    QCOMPARE(signedHere.exitCode, 0);
    QCOMPARE(TestFolder::read(path(QStringLiteral("home/mail/sig.txt"))), QByteArray("XY\r\n\r\nQ\r\n\r\n"));
    // The lock has to be in the same place for all runs, otherwise two programs started in
    // different folders would not keep out of each other's way.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("home/.config/Tellomir/signature.lock"))));
    // Nothing may have been added beside the settings file that was put there, neither a lock nor
    // a temporary file.
    QCOMPARE(QDir(path(QStringLiteral("cwd/config/Tellomir"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Tellomir.conf")});

    // Only read: the account's home is no file of the test's.
    const passwd *account = ::getpwuid(::getuid());
    QVERIFY(account);
    // A relative home, an empty one and none at all. In each case the home folder has to come from
    // the system's list of accounts.
    for (const QString &home : {QStringLiteral("HOME=home"), QStringLiteral("HOME="), QStringLiteral("-HOME")}) {
        const Outcome outcome =
            runProgram({QStringLiteral("--signature"), QStringLiteral("--base=~/tellomir-none.txt")}, {home});
        QCOMPARE(outcome.exitCode, 1);
        // The base file named does not exist, so the error message tells the full path that "~/"
        // was turned into, without any file of the account being touched.
        QVERIFY2(outcome.err.contains(QString::fromLocal8Bit(account->pw_dir) + QStringLiteral("/tellomir-none.txt")),
                 qPrintable(outcome.err));
    }
}

void tst_CommandLine::endingSignalsLeaveNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::addRow("SIGTERM") << int(SIGTERM);
    QTest::addRow("SIGINT") << int(SIGINT);
    QTest::addRow("SIGHUP") << int(SIGHUP);
}

// A signal while --sign writes its temporary file: the file goes, the live
// file stays whole, and the program ends by that signal as it would have.
void tst_CommandLine::endingSignalsLeaveNoTemporaryFile()
{
    QFETCH(int, signal);
    writeFiles(
        {{QStringLiteral("app/quotes.txt"), "Q\r\n"},
         {QStringLiteral("home/mail/sig.txt"), "old\r\n"},
         {QStringLiteral("config/Tellomir/Tellomir.conf"), signingSettings("1", "~/base.txt", "~/mail/sig.txt")}});
    // Large and sparse: the copy takes a while, and costs no disk until it
    // is written.
    {
        // resize makes the file long without writing to it. Its 512 MiB are read as zeros, and
        // copying them gives the test time to step in.
        QFile base(path(QStringLiteral("home/base.txt")));
        QVERIFY(base.open(QIODevice::WriteOnly));
        QVERIFY(base.resize(qint64(512) << 20));
    }
    const QByteArray mail = QFile::encodeName(path(QStringLiteral("home/mail")));
    // The watch is set up before the program starts, so the creation of the temporary file cannot
    // be missed.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(::inotify_add_watch(watch, mail.constData(), IN_CREATE) >= 0);

    QProcess signer;
    startProgram(signer, {QStringLiteral("--sign")});
    // Stopped as soon as its temporary file appears, then sent the signal.
    pollfd ready{watch, POLLIN, 0};
    // Waits up to 20 seconds for a new file in home/mail. sig.txt exists already, so the first
    // event is the temporary file.
    QCOMPARE(::poll(&ready, 1, 20000), 1);
    ::kill(pid_t(signer.processId()), SIGSTOP);
    // Listed while the program is stopped, so both files are there. The signal is sent before
    // SIGCONT: it stays pending while the process is stopped and arrives when it goes on, still in
    // the middle of its copying.
    QStringList during = QDir(path(QStringLiteral("home/mail"))).entryList(QDir::Files | QDir::Hidden);
    ::kill(pid_t(signer.processId()), signal);
    ::kill(pid_t(signer.processId()), SIGCONT);
    QVERIFY(signer.waitForFinished(60000));

    // The live file and the temporary one. Without this check the test would also pass if no
    // temporary file had ever been there.
    QCOMPARE(during.size(), 2);
    // QProcess reports a process that was ended by a signal as a crash and gives the signal's
    // number as its exit code. A program that caught the signal and simply left would show
    // NormalExit here.
    QCOMPARE(signer.exitStatus(), QProcess::CrashExit);
    QCOMPARE(signer.exitCode(), signal);
    QCOMPARE(QDir(path(QStringLiteral("home/mail"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("sig.txt")});
    QCOMPARE(TestFolder::read(path(QStringLiteral("home/mail/sig.txt"))), QByteArray("old\r\n"));
}

// What keeps the command line fast and free of a display: it loads no Qt
// library but Core. The dynamic loader lists every library it loads.
void tst_CommandLine::commandLineLoadsQtCoreOnly_data()
{
    QTest::addColumn<QStringList>("arguments");
    // --sign has no settings in this test, so it finds signing switched off and ends with success.
    // What counts is which libraries were loaded on the way.
    QTest::addRow("--print") << QStringList{QStringLiteral("--print")};
    QTest::addRow("--signature") << QStringList{QStringLiteral("--signature"), QStringLiteral("--base=~/base.txt")};
    QTest::addRow("--sign") << QStringList{QStringLiteral("--sign")};
    QTest::addRow("--sign --notify-failure, nothing failing")
        << QStringList{QStringLiteral("--sign"), QStringLiteral("--notify-failure")};
    QTest::addRow("--help") << QStringList{QStringLiteral("--help")};
}

void tst_CommandLine::commandLineLoadsQtCoreOnly()
{
    QFETCH(QStringList, arguments);
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}, {QStringLiteral("home/base.txt"), "B\r\n"}});
    // LD_DEBUG=files makes the dynamic loader write each file it loads to stderr, so stderr holds
    // the loader's report here and is not expected to be empty.
    const Outcome outcome = runProgram(arguments, {QStringLiteral("LD_DEBUG=files")});
    QCOMPARE(outcome.exitCode, 0);
    const QString loaded = outcome.err;
    // Shows that the report is there and that it names libraries in this way. With an empty report
    // the checks below would pass without meaning anything.
    QVERIFY2(loaded.contains(QLatin1String("libQt6Core.so")), qPrintable(loaded.left(2000)));
    for (const char *library : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libQt6XcbQpa", "tellomir-window"})
        QVERIFY2(!loaded.contains(QLatin1String(library)), library);
}

void tst_CommandLine::windowWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("environmentChanges");
    // environment() has already removed the display variables, so this row needs no changes.
    QTest::addRow("no DISPLAY, no WAYLAND_DISPLAY") << QStringList();
    // No X server answers on this display.
    QTest::addRow("X display that does not answer")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:4711")};
    // The runtime folder is set to cwd/, where no socket of a Wayland server exists.
    QTest::addRow("Wayland display that does not answer")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("WAYLAND_DISPLAY=tellomir-none"),
                       QStringLiteral("XDG_RUNTIME_DIR={work}/cwd")};
}

void tst_CommandLine::windowWithoutDisplay()
{
    QFETCH(QStringList, environmentChanges);
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}});
    // Started without arguments, the program wants its window.
    const Outcome outcome = runProgram({}, environmentChanges);
    // Not Qt's abort (134), and not a crash.
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.out, QByteArray());
    const QString err = outcome.err;
    QVERIFY2(err.startsWith(QLatin1String("No display could be opened")), qPrintable(err));
    // The message has to point to the part of the program that works without a display.
    QVERIFY2(err.contains(QLatin1String("tellomir --print")), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
}

void tst_CommandLine::windowLibraryMissing()
{
    // Installed here so that there is a library to delete. The later starts find the program in
    // place and do not copy again.
    installProgram();
    writeFiles({{QStringLiteral("app/quotes.txt"), "Q\r\n"}});
    QVERIFY(QFile::remove(path(QStringLiteral("app/window/tellomir-window.so"))));
    // The offscreen platform needs no display, so the library that is gone is the one reason left
    // for a failure.
    const Outcome outcome = runProgram({}, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    QCOMPARE(outcome.exitCode, 1);
    const QString err = outcome.err;
    QVERIFY2(err.contains(path(QStringLiteral("app/window/tellomir-window.so"))), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    // The command line does without it.
    QCOMPARE(runProgram({QStringLiteral("--print")}).out, QByteArray("Q\n"));
}

// Every run of the program is a fresh process whose generator the system
// seeds: runs started one after another do not all pick alike. Of ten
// quotations of one size, eight runs that all print one have a chance of
// 1 in 10^7.
void tst_CommandLine::freshProcessesPickAfresh()
{
    QByteArray quotes;
    // Ten quotations of one digit each, all of the same length, so none is favoured by its size.
    for (char c = '0'; c <= '9'; ++c)
        quotes += QByteArray(1, c) + "\r\n \r\n";
    writeFiles({{QStringLiteral("app/quotes.txt"), quotes}});
    QSet<QByteArray> printed;
    // A started program for each run: inside this process all runs would share one generator, and
    // its seed would be tested once.
    for (int run = 0; run < 8; ++run) {
        const Outcome outcome = runProgram({QStringLiteral("--print")});
        QCOMPARE(outcome.exitCode, 0);
        // A set keeps equal outputs once, so its size is the number of different quotations that
        // came up.
        printed << outcome.out;
    }
    QVERIFY2(printed.size() > 1, printed.cbegin()->constData());
}

// Starts the tests with a QCoreApplication and no window system, so this suite can run on a
// machine without a display.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
