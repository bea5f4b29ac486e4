// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ChildProcess.h"
#include "tests/TestFiles.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/FileIdentity.h"
#include "runtime/KeptFiles.h"
#include "runtime/Files.h"
#include "runtime/ProgramFolder.h"
#include "runtime/TextCodec.h"
#include "runtime/UserPaths.h"
#include "runtime/WriteTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the runtime helpers for text decoding, paths, environment settling, file identity,
// reading, writing and locking against real files and real environment variables. Qt Test runs a
// slot once for each row that the slot of the same name ending in _data adds, and QFETCH takes the
// row's columns by name. File tests build their fixture in a TestFolder of their own and turn the
// row's relative names into paths inside it. Environment, working folder and program folder
// override belong to the whole process, so a test that changes them either puts them back or does
// its work in runInChild. A child reports through its ChildOutcome: a Failure thrown there comes
// back as text for the parent to check.
class TestRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptFileLockThatIsNoFile_data();
    void keptFileLockThatIsNoFile();
    void decodeForDisplay_data();
    void decodeForDisplay();
    void displayText_data();
    void displayText();
    void byteFileReports();
    void programFolderResolves();
    void userPaths_data();
    void userPaths();
    void settledEnvironment_data();
    void settledEnvironment();
    void homeFolderWithoutHome();
    void userDataFolder_data();
    void userDataFolder();
    void lookup_data();
    void lookup();
    void sameFile_data();
    void sameFile();
    void replaceFileContents();
    void replaceFileContentsThroughLinks();
    void replaceFileContentsReports();
    void writeTargetIsWhatTheKernelReaches_data();
    void writeTargetIsWhatTheKernelReaches();
    void readsRefuseWhatIsNoRegularFile_data();
    void readsRefuseWhatIsNoRegularFile();
};

namespace {
// Hidden and System matter here: without them dot files, FIFOs and links that lead nowhere would
// be left out, and a stray file could go unnoticed. Sorting by name lets callers compare with a
// fixed list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

void TestRuntime::decodeForDisplay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    // The line end comes through untouched; turning CR LF into LF is the work of displayText, not
    // of this function.
    QTest::addRow("ASCII") << QByteArray("plain\r\n") << QStringLiteral("plain\r\n");
    QTest::addRow("valid UTF-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00e9");
    // A lone 0xE9 opens a three-byte UTF-8 sequence that never follows, so the bytes are not valid
    // UTF-8 and must be read as 8-bit text.
    QTest::addRow("8-bit Latin letters") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
    // This row tells Windows-1252 from Latin-1: 0x93, 0x94, 0x96 and 0x80 are control codes in
    // Latin-1, but curly quotes, a dash and the euro sign in Windows-1252.
    QTest::addRow("Windows quotation marks")
        << QByteArray("\x93quoted\x94 \x96 \x80") << QStringLiteral("\u201cquoted\u201d \u2013 \u20ac");
}

void TestRuntime::decodeForDisplay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(runtime::decodeForDisplay(bytes), shown);
}

void TestRuntime::displayText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::addRow("lone CR") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
    QTest::addRow("LF alone stays") << QByteArray("a\nb") << QStringLiteral("a\nb");
    // The first CR stands alone and the second pairs with the LF, so three bytes give two breaks,
    // neither one nor three.
    QTest::addRow("CR CR LF: two breaks") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
    // Only CR followed by LF is a pair. In the reverse order each byte is a break of its own.
    QTest::addRow("LF CR: two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, \x93 and the letter a would be read as a single escape.
    QTest::addRow("8-bit, decoded first") << QByteArray("\x93"
                                                        "a\x94\r\n")
                                          << QStringLiteral("\u201ca\u201d\n");
}

void TestRuntime::displayText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(runtime::displayText(bytes), shown);
}

void TestRuntime::byteFileReports()
{
    TestFolder folder;
    const QString missing = folder.filePath(QStringLiteral("absent.txt"));
    try {
        runtime::ByteFile file(missing);
        // QFAIL leaves the function, so a constructor that accepts the missing file cannot slip
        // past the catch below unnoticed.
        QFAIL("opened a missing file");
    } catch (const runtime::Failure &failure) {
        // Only the start of the message is compared, since the rest may carry more detail than
        // this test wants to pin down.
        QVERIFY2(failure.message().startsWith(QStringLiteral("Cannot open file ") + missing),
                 qPrintable(failure.message()));
    }

    runtime::ByteFile file(folder.write(QStringLiteral("short.txt"), "abc"));
    QCOMPARE(file.size(), qint64(3));
    // The arguments are offset and count: from offset 1 of "abc", two bytes are "bc".
    QCOMPARE(file.readExactly(1, 2), QByteArray("bc"));
    // At offset 2 only the "c" is left, so two bytes cannot be had. The read must throw rather
    // than hand back a short result.
    QVERIFY_THROWS_EXCEPTION(runtime::Failure, file.readExactly(2, 2));
}

void TestRuntime::programFolderResolves()
{
    TestFolder folder;
    // The override is static state, seen by later calls anywhere in the process, which is why it
    // is cleared again below.
    runtime::ProgramFolder::setOverride(folder.path());
    QCOMPARE(runtime::ProgramFolder::resolve(QStringLiteral("quotes.txt")),
             folder.filePath(QStringLiteral("quotes.txt")));
    // An absolute name is returned as it is; the program folder is put only before relative ones.
    QCOMPARE(runtime::ProgramFolder::resolve(QStringLiteral("/elsewhere/sig.txt")),
             QStringLiteral("/elsewhere/sig.txt"));
    // An empty string takes the override away, and path() falls back to the folder of the running
    // executable.
    runtime::ProgramFolder::setOverride(QString());
    QCOMPARE(runtime::ProgramFolder::path(), QCoreApplication::applicationDirPath());
}

// "~/" is the home folder on the command line, where relative names are the
// working folder's. Nothing else about "~" is special.
void TestRuntime::userPaths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("commandLine"); // under {working}, {home}

    QTest::addRow("~/file") << QStringLiteral("~/mail/sig.txt") << QStringLiteral("{home}/mail/sig.txt");
    // Both sides are passed through cleanPath before the comparison, so this row does not settle
    // whether a trailing slash is kept.
    QTest::addRow("~/ alone") << QStringLiteral("~/") << QStringLiteral("{home}");
    QTest::addRow("~ alone is a name") << QStringLiteral("~") << QStringLiteral("{working}/~");
    QTest::addRow("~user/ is a name") << QStringLiteral("~jo/sig.txt") << QStringLiteral("{working}/~jo/sig.txt");
    QTest::addRow("~ inside a path") << QStringLiteral("mail/~/sig.txt") << QStringLiteral("{working}/mail/~/sig.txt");
    QTest::addRow("relative") << QStringLiteral("sig.txt") << QStringLiteral("{working}/sig.txt");
    QTest::addRow("absolute") << QStringLiteral("/etc/sig.txt") << QStringLiteral("/etc/sig.txt");
    // On this platform a backslash is an ordinary character in a name and a drive letter means
    // nothing, so the whole text is one relative file name.
    QTest::addRow("Windows path: a name")
        << QStringLiteral("C:\\Mail\\sig.txt") << QStringLiteral("{working}/C:\\Mail\\sig.txt");
}

void TestRuntime::userPaths()
{
    QFETCH(QString, text);
    QFETCH(QString, commandLine);

    // Home and working folder are two different folders, so that a path resolved against the wrong
    // one cannot match by chance.
    TestFolder home;
    TestFolder working;
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldWorking = QDir::currentPath();
    // The guard also runs when a failed check returns early. Being declared after the two folders,
    // it is destroyed before them, so the process has left the working folder by the time that
    // object goes.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        QDir::setCurrent(oldWorking);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir::setCurrent(working.path()));

    // The text is taken by value because replace changes it in place. {working} becomes
    // QDir::currentPath() rather than working.path(), since the system may report the folder with
    // symbolic links resolved.
    const auto expanded = [&](QString expected) {
        return QDir::cleanPath(expected.replace(QLatin1String("{home}"), home.path())
                                   .replace(QLatin1String("{working}"), QDir::currentPath()));
    };
    QCOMPARE(QDir::cleanPath(runtime::resolveCommandLinePath(text)), expanded(commandLine));
}

void TestRuntime::settledEnvironment_data()
{
    QTest::addColumn<QByteArray>("name");
    // Null and empty differ here: QByteArray() means the variable is removed, QByteArray("") that
    // it is set to nothing.
    QTest::addColumn<QByteArray>("value");   // null: unset
    QTest::addColumn<QByteArray>("settled"); // null: unset; {account}: the password database's home

    QTest::addRow("HOME absolute") << QByteArray("HOME") << QByteArray("/home/jo") << QByteArray("/home/jo");
    QTest::addRow("HOME unset") << QByteArray("HOME") << QByteArray() << QByteArray("{account}");
    QTest::addRow("HOME empty") << QByteArray("HOME") << QByteArray("") << QByteArray("{account}");
    // A relative HOME counts as none at all, just like an unset or empty one, and the account's
    // home takes its place.
    QTest::addRow("HOME relative") << QByteArray("HOME") << QByteArray("home/jo") << QByteArray("{account}");
    // These variables hold one folder each. A relative or empty value is not repaired but removed,
    // so that readers fall back to their defaults.
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        QTest::addRow("%s absolute", name) << QByteArray(name) << QByteArray("/srv/x") << QByteArray("/srv/x");
        QTest::addRow("%s relative", name) << QByteArray(name) << QByteArray("cfg") << QByteArray();
        QTest::addRow("%s ./relative", name) << QByteArray(name) << QByteArray("./cfg") << QByteArray();
        QTest::addRow("%s empty", name) << QByteArray(name) << QByteArray("") << QByteArray();
    }
    for (const char *name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        QTest::addRow("%s absolute", name) << QByteArray(name) << QByteArray("/a:/b") << QByteArray("/a:/b");
        // The list splits at the colons into "rel", "/a", "", "b/c" and "/b". Only the absolute
        // entries stay, in their old order, which gives "/a:/b".
        QTest::addRow("%s with relative entries", name)
            << QByteArray(name) << QByteArray("rel:/a::b/c:/b") << QByteArray("/a:/b");
        // When no entry is left the variable is unset, not set to an empty list.
        QTest::addRow("%s relative only", name) << QByteArray(name) << QByteArray("rel:x") << QByteArray();
    }
}

// The environment as every part of the program then reads it, Qt's settings
// among them, and the home that "~/" paths and the data folder take.
void TestRuntime::settledEnvironment()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, settled);
    const passwd *account = ::getpwuid(::getuid());
    // The rows with {account} expect an absolute home, so the test means something only if the
    // password database holds one.
    QVERIFY(account && account->pw_dir[0] == '/');
    // Copied at once, because getpwuid returns storage that a later call may overwrite.
    const QByteArray accountHome(account->pw_dir);
    // Rows without the placeholder pass through unchanged; a null value stays null and still means
    // unset.
    settled.replace("{account}", accountHome);

    // The child changes its own environment, so neither the row's value nor the settling reaches
    // the tests that follow.
    const ChildOutcome outcome = runInChild([&] {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
        // Throws instead of using QVERIFY: the parent learns of a failed check in the child
        // through the outcome's failure text.
        const auto check = [](bool holds, const QString &what) {
            if (!holds)
                throw runtime::Failure(what);
        };
        runtime::settleEnvironment();
        // Needed beside the comparison below, because a null and an empty QByteArray compare
        // equal: a variable left set but empty would pass there.
        check(qEnvironmentVariableIsSet(name.constData()) == !settled.isNull(), QStringLiteral("set or unset"));
        check(qgetenv(name.constData()) == settled, QString::fromLocal8Bit(qgetenv(name.constData())));
        // Only HOME feeds these two functions, and both must agree with the settled value, whether
        // it was kept or replaced.
        if (name == "HOME") {
            check(runtime::homeFolder() == QString::fromLocal8Bit(settled), runtime::homeFolder());
            check(runtime::expandHome(QStringLiteral("~/a")) == QString::fromLocal8Bit(settled + "/a"),
                  runtime::expandHome(QStringLiteral("~/a")));
        }
    });
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));
}

// Without the settling, the home still comes from the same place.
void TestRuntime::homeFolderWithoutHome()
{
    const passwd *account = ::getpwuid(::getuid());
    QVERIFY(account);
    // The three values are unset, empty and relative. settleEnvironment is deliberately not
    // called, so homeFolder has to turn each of them down by itself.
    for (const QByteArray &home : {QByteArray(), QByteArray(""), QByteArray("rel")}) {
        const ChildOutcome outcome = runInChild([&] {
            if (home.isNull())
                qunsetenv("HOME");
            else
                qputenv("HOME", home);
            if (runtime::homeFolder() != QString::fromLocal8Bit(account->pw_dir))
                throw runtime::Failure(runtime::homeFolder());
        });
        QVERIFY2(outcome.finished, qPrintable(outcome.failure));
    }
}

void TestRuntime::userDataFolder_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("folder");

    // The trailing slash is dropped, so callers can append "/name" without doubling it.
    QTest::addRow("set") << QByteArray("/srv/data/") << QStringLiteral("/srv/data");
    QTest::addRow("unset") << QByteArray() << QStringLiteral("{home}/.local/share");
    QTest::addRow("relative: ignored") << QByteArray("data") << QStringLiteral("{home}/.local/share");
}

void TestRuntime::userDataFolder()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, folder);

    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    // Both variables are put back on every way out, including the early return of a failed
    // comparison.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", oldDataHome);
        qputenv("HOME", oldHome);
    });
    // A fixed home makes the expected fallback a plain string, whatever account runs the tests.
    qputenv("HOME", "/home/jo");
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    QCOMPARE(runtime::userDataFolder(), folder.replace(QLatin1String("{home}"), QLatin1String("/home/jo")));
}

void TestRuntime::lookup_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");

    QTest::addRow("a plain name") << QStringLiteral("sig1.txt") << QStringLiteral("sig1.txt");
    QTest::addRow("a missing name") << QStringLiteral("absent.txt") << QString();
    // A folder, though it exists and is named like a text file, is not found: the lookup answers
    // only with regular files.
    QTest::addRow("a folder") << QStringLiteral("d.txt") << QString();
    QTest::addRow("a FIFO") << QStringLiteral("fifo") << QString();
    // The link's own path is returned, not that of the file it leads to.
    QTest::addRow("a link to a file") << QStringLiteral("link.txt") << QStringLiteral("link.txt");
    QTest::addRow("a broken link") << QStringLiteral("broken.txt") << QString();
    // The path comes back as it was given, with the detour still in it; the lookup does not tidy
    // it up.
    QTest::addRow("a detour through a folder")
        << QStringLiteral("d.txt/../sig2.txt") << QStringLiteral("d.txt/../sig2.txt");
    // The writes take * and ? as they stand, so the lookup does too.
    QTest::addRow("* matches nothing") << QStringLiteral("sig*.txt") << QString();
    QTest::addRow("? matches nothing") << QStringLiteral("s?g2.txt") << QString();
    QTest::addRow("hidden files are not matched") << QStringLiteral(".hid*") << QString();
    QTest::addRow("a name holding ? itself") << QStringLiteral("a?b.txt") << QStringLiteral("a?b.txt");
    QTest::addRow("a name holding * itself") << QStringLiteral("a*b.txt") << QStringLiteral("a*b.txt");
    // Read as a pattern this would match sig1.txt, which exists, so an empty answer shows that
    // brackets are taken literally.
    QTest::addRow("brackets stand for themselves") << QStringLiteral("[s]ig1.txt") << QString();
    QTest::addRow("a missing folder") << QStringLiteral("nowhere/sig1.txt") << QString();
    QTest::addRow("no name at all") << QString() << QString();
}

void TestRuntime::lookup()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    TestFolder folder;
    // a!b.txt is a decoy. It sorts before a*b.txt and a?b.txt, so a lookup that treated * or ? as
    // a wildcard and took the first match by name would return it instead.
    for (const char *name : {"sig2.txt", "sig1.txt", "a!b.txt", "a?b.txt", "a*b.txt", ".hidden.txt"})
        folder.write(QString::fromLatin1(name), "x");
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("d.txt")));
    QVERIFY(QFile::link(QStringLiteral("sig1.txt"), folder.filePath(QStringLiteral("link.txt"))));
    // absent.txt is never created, so this link leads nowhere, and the same name serves the row
    // for a missing file.
    QVERIFY(QFile::link(QStringLiteral("absent.txt"), folder.filePath(QStringLiteral("broken.txt"))));

    // An empty path goes in as it is. Joined to the folder it would name the folder itself and
    // test something else.
    QCOMPARE(runtime::lookup(path.isEmpty() ? path : folder.filePath(path)),
             found.isEmpty() ? QString() : folder.filePath(found));
}

void TestRuntime::sameFile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    QTest::addRow("one path") << QStringLiteral("base.txt") << QStringLiteral("base.txt") << true;
    QTest::addRow("two files") << QStringLiteral("base.txt") << QStringLiteral("other.txt") << false;
    // The texts differ but the file is one, so comparing path strings is not enough.
    QTest::addRow("a detour through a folder")
        << QStringLiteral("base.txt") << QStringLiteral("sub/../base.txt") << true;
    QTest::addRow("a symbolic link") << QStringLiteral("base.txt") << QStringLiteral("link.txt") << true;
    // A hard link has no target to follow: both names are equal entries for one inode, so
    // comparing resolved paths would wrongly say false.
    QTest::addRow("a hard link") << QStringLiteral("hard.txt") << QStringLiteral("base.txt") << true;
    QTest::addRow("one missing") << QStringLiteral("base.txt") << QStringLiteral("absent.txt") << false;
    // Even the same text twice is not the same file when nothing exists there, as there is no
    // identity to compare.
    QTest::addRow("both missing") << QStringLiteral("absent.txt") << QStringLiteral("absent.txt") << false;
}

void TestRuntime::sameFile()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    TestFolder folder;
    const QString base = folder.write(QStringLiteral("base.txt"), "base");
    // The contents equal those of base.txt on purpose, so a comparison by content would fail the
    // "two files" row.
    folder.write(QStringLiteral("other.txt"), "base");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(QStringLiteral("base.txt"), folder.filePath(QStringLiteral("link.txt"))));
    QCOMPARE(::link(QFile::encodeName(base).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("hard.txt"))).constData()),
             0);

    QCOMPARE(runtime::sameFile(folder.filePath(first), folder.filePath(second)), same);
}

void TestRuntime::replaceFileContents()
{
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("sig.txt"));
    // The file does not exist yet; replacing the contents of a missing file creates it.
    runtime::replaceFileContents(path, "new file");
    QCOMPARE(TestFolder::read(path), QByteArray("new file"));

    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, kept));
    // Read back rather than compared with kept, because QFileInfo also reports flags for the
    // current user that were not in the set passed in.
    const QFile::Permissions before = QFileInfo(path).permissions();
    // The length is given because the data holds a NUL: 7 letters, the NUL, 3 letters and 0xFF
    // make 12 bytes, where a plain C string would end after 7.
    runtime::replaceFileContents(path, QByteArray("shorter\0and\xff", 12));
    QCOMPARE(TestFolder::read(path), QByteArray("shorter\0and\xff", 12));
    QCOMPARE(QFileInfo(path).permissions(), before);
    // A null array is valid input and leaves an empty file, not the old contents and not a missing
    // file.
    runtime::replaceFileContents(path, QByteArray());
    QCOMPARE(QFileInfo(path).size(), qint64(0));
    // After three writes the file is alone in its folder, so whatever helper file a write may use
    // must be gone when it returns.
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("sig.txt")});
}

void TestRuntime::replaceFileContentsThroughLinks()
{
    TestFolder folder;
    const QString target = folder.write(QStringLiteral("target.txt"), "old");
    QVERIFY(QFile::link(QStringLiteral("target.txt"), folder.filePath(QStringLiteral("second"))));
    QVERIFY(QFile::link(QStringLiteral("second"), folder.filePath(QStringLiteral("first"))));
    // made.txt does not exist when the link is made. Writing through the link has to create the
    // file it points to.
    QVERIFY(QFile::link(QStringLiteral("made.txt"), folder.filePath(QStringLiteral("dangling"))));

    runtime::replaceFileContents(folder.filePath(QStringLiteral("first")), "through two links");
    runtime::replaceFileContents(folder.filePath(QStringLiteral("dangling")), "made through a link");

    QCOMPARE(TestFolder::read(target), QByteArray("through two links"));
    QCOMPARE(TestFolder::read(folder.filePath(QStringLiteral("made.txt"))), QByteArray("made through a link"));
    // A write that put a new file in the place of the link would still read back correctly, so the
    // links themselves are checked.
    for (const char *link : {"first", "second", "dangling"})
        QVERIFY2(QFileInfo(folder.filePath(QString::fromLatin1(link))).isSymLink(), link);
    QCOMPARE(entries(folder.path()),
             (QStringList{QStringLiteral("dangling"), QStringLiteral("first"), QStringLiteral("made.txt"),
                          QStringLiteral("second"), QStringLiteral("target.txt")}));
}

void TestRuntime::replaceFileContentsReports()
{
    TestFolder folder;
    const QString dir = folder.filePath(QStringLiteral("d"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("d")));
    // The two links point at each other, so following either one never reaches a file and the
    // system gives up with an error.
    QVERIFY(QFile::link(QStringLiteral("loop2"), folder.filePath(QStringLiteral("loop1"))));
    QVERIFY(QFile::link(QStringLiteral("loop1"), folder.filePath(QStringLiteral("loop2"))));
    // Each failure names the file and gives the platform's reason.
    const QString cases[][2] = {
        {dir, QStringLiteral("it is not a regular file")},
        {dir + QStringLiteral("/"), QStringLiteral("it is not a regular file")},
        {folder.filePath(QStringLiteral("loop1")), QStringLiteral("Too many levels of symbolic links")},
        {folder.filePath(QStringLiteral("nowhere/sig.txt")), QStringLiteral("No such file or directory")},
    };
    // The path with a trailing slash must appear in the message as the caller wrote it, since the
    // expected start is built from the same text.
    for (const auto &[path, reason] : cases) {
        try {
            runtime::replaceFileContents(path, "x");
            QFAIL(qPrintable(QStringLiteral("wrote ") + path));
        } catch (const runtime::Failure &failure) {
            const QString named = QStringLiteral("Cannot write file ") + path + QStringLiteral(": ");
            QVERIFY2(failure.message().startsWith(named), qPrintable(failure.message()));
            // Something has to follow the colon; a message that only names the file tells the user
            // no reason.
            QVERIFY2(failure.message().size() > named.size(), qPrintable(failure.message()));
            QVERIFY2(failure.message().endsWith(reason), qPrintable(failure.message()));
        }
    }
    // A refused write leaves no trace: no helper file appears and both links keep their names. The
    // folder d is checked for the same below.
    QCOMPARE(entries(folder.path()),
             (QStringList{QStringLiteral("d"), QStringLiteral("loop1"), QStringLiteral("loop2")}));
    QVERIFY(entries(dir).isEmpty());
}

void TestRuntime::writeTargetIsWhatTheKernelReaches_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reached");
    QTest::addColumn<bool>("exists");

    // d is a link to elsewhere/sub, so d/.. is elsewhere, not the folder
    // that holds d.
    QTest::addRow("a plain file") << QStringLiteral("base.txt") << QStringLiteral("base.txt") << true;
    // A target that does not exist yet still resolves to the path where it would be created, with
    // exists false.
    QTest::addRow("a missing file") << QStringLiteral("new.txt") << QStringLiteral("new.txt") << false;
    // Shortening the text first would turn d/../base.txt into base.txt in the outer folder. The
    // kernel enters elsewhere/sub through d and only then goes up, so it reaches
    // elsewhere/base.txt.
    QTest::addRow(".. after a linked folder")
        << QStringLiteral("d/../base.txt") << QStringLiteral("elsewhere/base.txt") << true;
    QTest::addRow("a link whose target climbs out of a linked folder")
        << QStringLiteral("sig.txt") << QStringLiteral("elsewhere/base.txt") << true;
    // The link's text ../base.txt counts from elsewhere/sub, where the link really lies, not from
    // the folder that holds d.
    QTest::addRow("a relative link inside a linked folder")
        << QStringLiteral("d/up") << QStringLiteral("elsewhere/base.txt") << true;
    QTest::addRow("a dangling link") << QStringLiteral("dangling") << QStringLiteral("elsewhere/made.txt") << false;
    QTest::addRow("an absolute link") << QStringLiteral("absolute") << QStringLiteral("base.txt") << true;
}

void TestRuntime::writeTargetIsWhatTheKernelReaches()
{
    QFETCH(QString, path);
    QFETCH(QString, reached);
    QFETCH(bool, exists);
    TestFolder folder;
    // The test folder may itself lie behind a symbolic link. The resolved target would then not
    // start with folder.path(), so the expected path is built on the canonical one.
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    // Two files named base.txt exist, here and in elsewhere, so a wrong resolution lands on a real
    // file and is caught by its path and identity.
    folder.write(QStringLiteral("base.txt"), "text resolution");
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("elsewhere/sub")));
    folder.write(QStringLiteral("elsewhere/base.txt"), "kernel resolution");
    QVERIFY(QFile::link(QStringLiteral("elsewhere/sub"), folder.filePath(QStringLiteral("d"))));
    // Links made with ::symlink: QFile::link makes targets absolute.
    const auto symlink = [&](const char *target, const char *name) {
        return ::symlink(target, QFile::encodeName(folder.filePath(QString::fromLatin1(name))).constData()) == 0;
    };
    QVERIFY(symlink("d/../base.txt", "sig.txt"));
    QVERIFY(symlink("../base.txt", "elsewhere/sub/up"));
    QVERIFY(symlink("d/../made.txt", "dangling"));
    QVERIFY(symlink(QFile::encodeName(folder.filePath(QStringLiteral("base.txt"))).constData(), "absolute"));

    const runtime::WriteTarget target = runtime::WriteTarget::resolve(folder.filePath(path));
    // file() holds the name in the file system's encoding, ready for system calls, and is decoded
    // for the comparison.
    QCOMPARE(QFile::decodeName(target.file()), root + QLatin1Char('/') + reached);
    QCOMPARE(target.exists(), exists);
    // FileIdentity::of is dereferenced here, which needs an existing file; the rows for missing
    // and dangling targets have no identity to compare.
    if (exists)
        QCOMPARE(target.identity(), *runtime::FileIdentity::of(folder.filePath(reached)));
}

void TestRuntime::readsRefuseWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("path");
    // Opening a FIFO for reading normally waits until some process opens it for writing, and here
    // none ever does.
    QTest::addRow("a FIFO without a writer") << QStringLiteral("fifo");
    // Reads from this device succeed without end, so a reader that went on until end of file would
    // never return.
    QTest::addRow("a device without an end") << QStringLiteral("/dev/zero");
    QTest::addRow("a folder") << QStringLiteral("folder");
}

void TestRuntime::readsRefuseWhatIsNoRegularFile()
{
    QFETCH(QString, path);
    TestFolder folder;
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    // The device path is absolute and used as it stands; the other rows name entries made in the
    // test folder.
    const QString named = path.startsWith(QLatin1Char('/')) ? path : folder.filePath(path);

    // In a child with a deadline: a read that blocked would hang the run.
    const ChildOutcome outcome = runInChild([&] { runtime::ByteFile file(named); }, 1000);
    // Checked in this order to tell the cases apart: the child was not cut off at the deadline, it
    // ended, and yet its body did not finish, because the constructor threw.
    QVERIFY(!outcome.timedOut);
    QVERIFY(outcome.ended);
    QVERIFY(!outcome.finished);
    QCOMPARE(outcome.failure, QStringLiteral("Cannot open file %1 for reading: it is not a regular file").arg(named));
}

void TestRuntime::keptFileLockThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("a FIFO") << QStringLiteral("fifo");
    QTest::addRow("a folder") << QStringLiteral("folder");
    QTest::addRow("a regular file: held") << QStringLiteral("file");
}

// A kept file's lock that is no regular file is no lock: it is gone
// without at once, never waited for.
void TestRuntime::keptFileLockThatIsNoFile()
{
    QFETCH(QString, kind);
    TestFolder folder;
    const QString lock = folder.filePath(QStringLiteral("kept.lock"));
    // For the kind "file" neither branch runs: nothing exists at the path beforehand, and taking
    // the lock must still succeed.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(lock));
    const ChildOutcome outcome = runInChild(
        [&] {
            // The lock is a temporary that lives until the condition has been evaluated, so isHeld
            // is asked while the object still exists. Only the row for a regular file may answer
            // true.
            if (runtime::KeptFileLock(lock).isHeld() != (kind == QLatin1String("file")))
                throw runtime::Failure(QStringLiteral("held wrongly"));
        },
        1000);
    // A wait on the FIFO would run into the deadline and leave finished false, so this one check
    // covers both a wrong answer and a hang.
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));
}

// Provides a main with a QCoreApplication, which applicationDirPath needs, and no graphical
// session. The moc output is included after it because a class with Q_OBJECT is defined in this
// source file rather than in a header.
QTEST_GUILESS_MAIN(TestRuntime)
#include "tst_runtime.moc"
