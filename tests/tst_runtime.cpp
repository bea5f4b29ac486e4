#include "TestFiles.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/ProgramFolder.h"
#include "runtime/TextCodec.h"

#include <QTest>

class TestRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeForDisplay_data();
    void decodeForDisplay();
    void byteFileReports();
    void programFolderResolves();
};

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

QTEST_GUILESS_MAIN(TestRuntime)
#include "tst_runtime.moc"
