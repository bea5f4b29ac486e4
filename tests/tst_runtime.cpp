// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Files.h"
#include "runtime/ProgramFolder.h"
#include "runtime/TextCodec.h"
#include "runtime/UserPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

class TestRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeForDisplay_data();
    void decodeForDisplay();
    void displayText_data();
    void displayText();
    void byteFileReports();
    void programFolderResolves();
    void userPaths_data();
    void userPaths();
    void userDataFolder_data();
    void userDataFolder();
    void lookup_data();
    void lookup();
    void sameFile_data();
    void sameFile();
    void replaceFileContents();
    void replaceFileContentsThroughLinks();
    void replaceFileContentsReports();
};

namespace {
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

void TestRuntime::decodeForDisplay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::addRow("ASCII") << QByteArray("plain\r\n") << QStringLiteral("plain\r\n");
    QTest::addRow("valid UTF-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00e9");
    QTest::addRow("8-bit Latin letters") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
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
    QTest::addRow("CR CR LF: two breaks") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::addRow("LF CR: two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::addRow("8-bit, decoded first") << QByteArray("\x93" "a\x94\r\n") << QStringLiteral("\u201ca\u201d\n");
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
        QFAIL("opened a missing file");
    } catch (const runtime::Failure &failure) {
        QVERIFY2(failure.message().startsWith(QStringLiteral("Cannot open file ") + missing), qPrintable(failure.message()));
    }

    runtime::ByteFile file(folder.write(QStringLiteral("short.txt"), "abc"));
    QCOMPARE(file.size(), qint64(3));
    QCOMPARE(file.readExactly(1, 2), QByteArray("bc"));
    QVERIFY_THROWS_EXCEPTION(runtime::Failure, file.readExactly(2, 2));
}

void TestRuntime::programFolderResolves()
{
    TestFolder folder;
    runtime::ProgramFolder::setOverride(folder.path());
    QCOMPARE(runtime::ProgramFolder::resolve(QStringLiteral("quotes.txt")), folder.filePath(QStringLiteral("quotes.txt")));
    QCOMPARE(runtime::ProgramFolder::resolve(QStringLiteral("/elsewhere/sig.txt")), QStringLiteral("/elsewhere/sig.txt"));
    runtime::ProgramFolder::setOverride(QString());
    QCOMPARE(runtime::ProgramFolder::path(), QCoreApplication::applicationDirPath());
}

// "~/" is the home folder, in the settings' path boxes (relative names are
// the program folder's) and on the command line (relative names are the
// working folder's). Nothing else about "~" is special.
void TestRuntime::userPaths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("setting");     // under {program}, {home}
    QTest::addColumn<QString>("commandLine"); // under {working}, {home}

    QTest::addRow("~/file") << QStringLiteral("~/mail/sig.txt") << QStringLiteral("{home}/mail/sig.txt")
                            << QStringLiteral("{home}/mail/sig.txt");
    QTest::addRow("~/ alone") << QStringLiteral("~/") << QStringLiteral("{home}") << QStringLiteral("{home}");
    QTest::addRow("~ alone is a name") << QStringLiteral("~") << QStringLiteral("{program}/~")
                                       << QStringLiteral("{working}/~");
    QTest::addRow("~user/ is a name") << QStringLiteral("~jo/sig.txt") << QStringLiteral("{program}/~jo/sig.txt")
                                      << QStringLiteral("{working}/~jo/sig.txt");
    QTest::addRow("~ inside a path") << QStringLiteral("mail/~/sig.txt") << QStringLiteral("{program}/mail/~/sig.txt")
                                     << QStringLiteral("{working}/mail/~/sig.txt");
    QTest::addRow("relative") << QStringLiteral("sig.txt") << QStringLiteral("{program}/sig.txt")
                              << QStringLiteral("{working}/sig.txt");
    QTest::addRow("absolute") << QStringLiteral("/etc/sig.txt") << QStringLiteral("/etc/sig.txt")
                              << QStringLiteral("/etc/sig.txt");
    QTest::addRow("Windows path: a name") << QStringLiteral("C:\\Mail\\sig.txt")
                                          << QStringLiteral("{program}/C:\\Mail\\sig.txt")
                                          << QStringLiteral("{working}/C:\\Mail\\sig.txt");
}

void TestRuntime::userPaths()
{
    QFETCH(QString, text);
    QFETCH(QString, setting);
    QFETCH(QString, commandLine);

    TestFolder home;
    TestFolder program;
    TestFolder working;
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldWorking = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        QDir::setCurrent(oldWorking);
        runtime::ProgramFolder::setOverride(QString());
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir::setCurrent(working.path()));
    runtime::ProgramFolder::setOverride(program.path());

    const auto expanded = [&](QString expected) {
        return QDir::cleanPath(expected.replace(QLatin1String("{home}"), home.path())
                                   .replace(QLatin1String("{program}"), program.path())
                                   .replace(QLatin1String("{working}"), QDir::currentPath()));
    };
    QCOMPARE(QDir::cleanPath(runtime::resolveSettingPath(text)), expanded(setting));
    QCOMPARE(QDir::cleanPath(runtime::resolveCommandLinePath(text)), expanded(commandLine));
}

void TestRuntime::userDataFolder_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("folder");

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
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", oldDataHome);
        qputenv("HOME", oldHome);
    });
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
    QTest::addRow("a folder") << QStringLiteral("d.txt") << QString();
    QTest::addRow("a link to a file") << QStringLiteral("link.txt") << QStringLiteral("link.txt");
    QTest::addRow("a broken link") << QStringLiteral("broken.txt") << QString();
    QTest::addRow("* takes the first by name") << QStringLiteral("sig*.txt") << QStringLiteral("sig1.txt");
    QTest::addRow("* matches no character too") << QStringLiteral("sig1*.txt") << QStringLiteral("sig1.txt");
    QTest::addRow("? matches one character") << QStringLiteral("s?g2.txt") << QStringLiteral("sig2.txt");
    QTest::addRow("? needs a character") << QStringLiteral("sig1?.txt") << QString();
    QTest::addRow("wildcards pass over folders") << QStringLiteral("d*") << QString();
    QTest::addRow("wildcards pass over broken links") << QStringLiteral("brok*") << QString();
    QTest::addRow("wildcards find hidden files") << QStringLiteral(".hid*") << QStringLiteral(".hidden.txt");
    QTest::addRow("a name holding ? literally comes first") << QStringLiteral("a?b.txt") << QStringLiteral("a?b.txt");
    QTest::addRow("brackets stand for themselves") << QStringLiteral("[s]ig1.txt") << QString();
    QTest::addRow("no wildcards in the folder part") << QStringLiteral("s*/sig1.txt") << QString();
    QTest::addRow("a missing folder") << QStringLiteral("nowhere/sig*.txt") << QString();
    QTest::addRow("no name at all") << QString() << QString();
}

void TestRuntime::lookup()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    TestFolder folder;
    for (const char *name : {"sig2.txt", "sig1.txt", "a!b.txt", "a?b.txt", ".hidden.txt"})
        folder.write(QString::fromLatin1(name), "x");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("d.txt")));
    QVERIFY(QFile::link(QStringLiteral("sig1.txt"), folder.filePath(QStringLiteral("link.txt"))));
    QVERIFY(QFile::link(QStringLiteral("absent.txt"), folder.filePath(QStringLiteral("broken.txt"))));

    QCOMPARE(runtime::lookup(folder.filePath(path)), found.isEmpty() ? QString() : folder.filePath(found));
}

void TestRuntime::sameFile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    QTest::addRow("one path") << QStringLiteral("base.txt") << QStringLiteral("base.txt") << true;
    QTest::addRow("two files") << QStringLiteral("base.txt") << QStringLiteral("other.txt") << false;
    QTest::addRow("a detour through a folder") << QStringLiteral("base.txt") << QStringLiteral("sub/../base.txt") << true;
    QTest::addRow("a symbolic link") << QStringLiteral("base.txt") << QStringLiteral("link.txt") << true;
    QTest::addRow("a hard link") << QStringLiteral("hard.txt") << QStringLiteral("base.txt") << true;
    QTest::addRow("one missing") << QStringLiteral("base.txt") << QStringLiteral("absent.txt") << false;
    QTest::addRow("both missing") << QStringLiteral("absent.txt") << QStringLiteral("absent.txt") << false;
}

void TestRuntime::sameFile()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    TestFolder folder;
    const QString base = folder.write(QStringLiteral("base.txt"), "base");
    folder.write(QStringLiteral("other.txt"), "base");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(QStringLiteral("base.txt"), folder.filePath(QStringLiteral("link.txt"))));
    QCOMPARE(::link(QFile::encodeName(base).constData(), QFile::encodeName(folder.filePath(QStringLiteral("hard.txt"))).constData()), 0);

    QCOMPARE(runtime::sameFile(folder.filePath(first), folder.filePath(second)), same);
}

void TestRuntime::replaceFileContents()
{
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("sig.txt"));
    runtime::replaceFileContents(path, "new file");
    QCOMPARE(TestFolder::read(path), QByteArray("new file"));

    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, kept));
    const QFile::Permissions before = QFileInfo(path).permissions();
    runtime::replaceFileContents(path, QByteArray("shorter\0and\xff", 12));
    QCOMPARE(TestFolder::read(path), QByteArray("shorter\0and\xff", 12));
    QCOMPARE(QFileInfo(path).permissions(), before);
    runtime::replaceFileContents(path, QByteArray());
    QCOMPARE(QFileInfo(path).size(), qint64(0));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("sig.txt")});
}

void TestRuntime::replaceFileContentsThroughLinks()
{
    TestFolder folder;
    const QString target = folder.write(QStringLiteral("target.txt"), "old");
    QVERIFY(QFile::link(QStringLiteral("target.txt"), folder.filePath(QStringLiteral("second"))));
    QVERIFY(QFile::link(QStringLiteral("second"), folder.filePath(QStringLiteral("first"))));
    QVERIFY(QFile::link(QStringLiteral("made.txt"), folder.filePath(QStringLiteral("dangling"))));

    runtime::replaceFileContents(folder.filePath(QStringLiteral("first")), "through two links");
    runtime::replaceFileContents(folder.filePath(QStringLiteral("dangling")), "made through a link");

    QCOMPARE(TestFolder::read(target), QByteArray("through two links"));
    QCOMPARE(TestFolder::read(folder.filePath(QStringLiteral("made.txt"))), QByteArray("made through a link"));
    for (const char *link : {"first", "second", "dangling"})
        QVERIFY2(QFileInfo(folder.filePath(QString::fromLatin1(link))).isSymLink(), link);
    QCOMPARE(entries(folder.path()), (QStringList{QStringLiteral("dangling"), QStringLiteral("first"),
                                                  QStringLiteral("made.txt"), QStringLiteral("second"),
                                                  QStringLiteral("target.txt")}));
}

void TestRuntime::replaceFileContentsReports()
{
    TestFolder folder;
    const QString dir = folder.filePath(QStringLiteral("d"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("d")));
    QVERIFY(QFile::link(QStringLiteral("loop2"), folder.filePath(QStringLiteral("loop1"))));
    QVERIFY(QFile::link(QStringLiteral("loop1"), folder.filePath(QStringLiteral("loop2"))));
    // Each failure names the file and gives the platform's reason.
    const QString cases[][2] = {
        {dir, QString()},
        {folder.filePath(QStringLiteral("loop1")), QStringLiteral("Too many levels of symbolic links")},
        {folder.filePath(QStringLiteral("nowhere/sig.txt")), QString()},
    };
    for (const auto &[path, reason] : cases) {
        try {
            runtime::replaceFileContents(path, "x");
            QFAIL(qPrintable(QStringLiteral("wrote ") + path));
        } catch (const runtime::Failure &failure) {
            const QString named = QStringLiteral("Cannot write file ") + path + QStringLiteral(": ");
            QVERIFY2(failure.message().startsWith(named), qPrintable(failure.message()));
            QVERIFY2(failure.message().size() > named.size(), qPrintable(failure.message()));
            QVERIFY2(failure.message().endsWith(reason), qPrintable(failure.message()));
        }
    }
    QCOMPARE(entries(folder.path()),
             (QStringList{QStringLiteral("d"), QStringLiteral("loop1"), QStringLiteral("loop2")}));
    QVERIFY(entries(dir).isEmpty());
}

QTEST_GUILESS_MAIN(TestRuntime)
#include "tst_runtime.moc"
