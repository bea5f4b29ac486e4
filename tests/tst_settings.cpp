// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ChildProcess.h"
#include "tests/TestFiles.h"

#include "runtime/Conversions.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/SettingsStore.h"
#include "runtime/StandardError.h"
#include "settings/QuoteBoxLook.h"
#include "settings/StoredSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Texts = QMap<QString, QString>;

// A store that keeps its texts in memory and logs every access.
class MemoryStore : public runtime::SettingsStore
{
public:
    // Without an argument the store starts empty, so each get falls back to its default, as on a
    // first run.
    explicit MemoryStore(Texts stored = {})
        : texts(std::move(stored))
    {
    }

    // Logs the key and the default that the caller asked with, not the value given back. With "12"
    // stored under Size, a get with the default "10" still logs "get Size [10]", so the log shows
    // the order of the reads and the caller's defaults whatever is stored.
    QString get(const QString &key, const QString &defaultText) override
    {
        log << QStringLiteral("get %1 [%2]").arg(key, defaultText);
        // QMap gives the default only where the key is absent. A key stored with an empty text
        // gives that empty text, and the rows with empty values in loadConverts depend on this.
        return texts.value(key, defaultText);
    }

    // Logs one line per entry, in the order the entries come. The log therefore shows which key is
    // written before which, but not whether they came in one call or in several.
    void saveAll(const runtime::SettingsStore::Entries &saved) override
    {
        for (const auto &[key, text] : saved) {
            log << QStringLiteral("save %1 [%2]").arg(key, text);
            // A key saved twice keeps the later text here, while the log keeps both writes.
            texts[key] = text;
        }
    }

    // Open to the tests, which compare it with what they put in to see that a load changed
    // nothing.
    Texts texts;
    QStringList log;
};

// The quote box as plain values, with a font that takes whatever it is
// given, and a log of the steps that touch it.
class FakeQuoteBox : public QuoteBoxLook
{
public:
    QString fontName;
    // No row of loadConverts expects -99, so a load that never sets the font fails the comparison
    // of sizes instead of passing by chance.
    double size = -99;
    // These start at false, which many rows also expect. Only the rows that expect true show that
    // the flags reach the font.
    bool bold = false, italic = false;
    QStringList steps;

    // Keeps no colour of its own. The index goes into the step's text, so one comparison checks
    // both that the colour was set and which one.
    void colourQuoteBox(qint16 index) override { steps << QStringLiteral("Text1, Picture2 colour %1").arg(index); }
    // Name, size and both flags arrive in one call and log one step. A load that set them one
    // after the other would leave several "font" steps, and loadReadsEachKeyBeforeItsUse would
    // fail.
    void setFont(const QString &name, double points, bool boldFlag, bool italicFlag) override
    {
        fontName = name;
        size = points;
        bold = boldFlag;
        italic = italicFlag;
        steps << QStringLiteral("font");
    }
    // Gives back the very number that setFont was given, so 10.33333 stays 10.33333. Any
    // shortening seen in a test then comes from the settings code and not from a font.
    double fontSize() const override { return size; }
    bool fontBold() const override { return bold; }
    bool fontItalic() const override { return italic; }
};

} // namespace

// Checks the way of a setting from stored text to working value and back. Conversions run against
// MemoryStore and FakeQuoteBox, while whatever concerns the file runs against the real
// SettingsStore and the bytes on disk. Tests that drop root's rights, limit the file size or might
// block run the store in a child process and compare the message of the Failure that comes back.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before and cleanup after each test function, and for a test with a table
    // around each of its rows, so no row sees the file or the lines of the one before.
    void init();
    void cleanup();

    void loadReadsEachKeyBeforeItsUse();
    void loadConverts_data();
    void loadConverts();
    void loadPassesTextsUnchanged();
    void saveWritesEveryKey_data();
    void saveWritesEveryKey();
    void eachSettingGoesRoundTheStore_data();
    void eachSettingGoesRoundTheStore();
    void commandLineReadsOnlyTheKeysItNames();
    void storeKeepsTextsExactly_data();
    void storeKeepsTextsExactly();
    void storeUnderTheApplicationName();
    void unusableValueStaysStored();
    void failingWriteNamesTheFile_data();
    void failingWriteNamesTheFile();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void echoedValuesAreCut_data();
    void echoedValuesAreCut();
    void failingWriteIsSeenWhateverTheFileHeld_data();
    void failingWriteIsSeenWhateverTheFileHeld();
    void fileWithAFormatErrorIsWrittenAfresh();
    void nearlyFullDisk_data();
    void nearlyFullDisk();
    void otherTextIsSaidOnce();
    void saveKeepsTheFilesLinks_data();
    void saveKeepsTheFilesLinks();
    void fifoIsNeverOpened();
    void staleNewFilesGoAtTheNextSave();
    void storedNamesKeepTheirBytes_data();
    void storedNamesKeepTheirBytes();
    void namesWithKeptBytesAreSaved_data();
    void namesWithKeptBytesAreSaved();
    void storedForms_data();
    void storedForms();
    void everyLastByteIsKept();

private:
    // The lines said on standard error in this process since init. A test that runs the store in a
    // child sets a hook of its own there and sends the lines back inside a Failure.
    QStringList m_lines;
    // The path of the real settings file, set by init. It is not yet set for the first test when
    // QtTest calls a _data function, so tables must not build paths from it.
    QString m_settingsFile;
};

void TestSettings::init()
{
    m_lines.clear();
    // The hook holds a pointer to this object, so cleanup has to take it away again.
    runtime::StandardError::setHook([this](const QString &line) { m_lines << line; });
    // Asked of the store itself, so that the tests write, read and remove the same file that the
    // store uses.
    m_settingsFile = runtime::SettingsStore().fileName();
    QFile::remove(m_settingsFile);
}

// QtTest runs this after a failed check too, so what a broken row left at the settings path does
// not reach the next one.
void TestSettings::cleanup()
{
    runtime::StandardError::setHook({});
    // Some tests put a folder where the file should be, which QFile::remove cannot delete. Where
    // the path is no folder this call does nothing, and the next line removes the file, link or
    // FIFO.
    QDir(m_settingsFile).removeRecursively();
    QFile::remove(m_settingsFile);
}

// Loads from an empty store and compares the whole log, so a changed order, a changed default or
// an extra read each fail.
void TestSettings::loadReadsEachKeyBeforeItsUse()
{
    MemoryStore store;
    FakeQuoteBox quoteBox;
    StoredSettings::load(store, quoteBox);

    const QStringList reads{
        QStringLiteral("get SigQuotes [0]"),
        QStringLiteral("get Base File [C:\\Mail\\sigbase.txt]"),
        QStringLiteral("get Sig File [C:\\Mail\\sig.txt]"),
        QStringLiteral("get BackColour [16]"),
        QStringLiteral("get Font [MS Sans Serif]"),
        QStringLiteral("get Size [10]"),
        QStringLiteral("get Bold [0]"),
        QStringLiteral("get Italic [0]"),
    };
    QCOMPARE(store.log, reads);
    // The colour once "BackColour" is read, then the font in one change
    // once its four keys are.
    QCOMPARE(quoteBox.steps, (QStringList{QStringLiteral("Text1, Picture2 colour 16"), QStringLiteral("font")}));
    // A key that is merely absent takes its default without a word. Only a value that is stored
    // and unusable is worth a line.
    QVERIFY(m_lines.isEmpty());
}

// Each row gives the stored texts and all that a load should make of them. Rows with one key also
// show that the other settings keep their defaults: not enabled, colour 16, size 10, neither bold
// nor italic.
void TestSettings::loadConverts_data()
{
    QTest::addColumn<Texts>("stored");
    // Two flags come from the one key SigQuotes. Any usable number but 0 gives enabled, while
    // enabledAtStart needs exactly 1 after rounding, so "2" gives true and false.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("enabledAtStart");
    QTest::addColumn<int>("colour");
    QTest::addColumn<double>("size");
    // The size as text in the working copy, with six significant digits: 10.33333 becomes
    // "10.3333", while the font itself gets the unshortened number.
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // The keys whose stored value gave way to the default.
    QTest::addColumn<QStringList>("refused");

    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    const auto one = [&](const char *name, const char *text) { return Texts{{key(name), QString::fromUtf8(text)}}; };

    QTest::addRow("nothing stored") << Texts() << false << false << 16 << 10.0 << "10" << false << false
                                    << QStringList();
    QTest::addRow("all stored") << Texts{{key("SigQuotes"), key("1")},
                                         {key("BackColour"), key("4")},
                                         {key("Size"), key("12")},
                                         {key("Bold"), key("1")},
                                         {key("Italic"), key("1")}}
                                << true << true << 4 << 12.0 << "12" << true << true << QStringList();
    QTest::addRow("SigQuotes 0") << one("SigQuotes", "0") << false << false << 16 << 10.0 << "10" << false << false
                                 << QStringList();
    QTest::addRow("SigQuotes 2: ticked, not enabled at start")
        << one("SigQuotes", "2") << true << false << 16 << 10.0 << "10" << false << false << QStringList();
    // Rounding comes before the test for 1: 1.4 becomes 1, so both flags are true.
    QTest::addRow("SigQuotes 1.4 rounds to 1")
        << one("SigQuotes", "1.4") << true << true << 16 << 10.0 << "10" << false << false << QStringList();
    QTest::addRow("BackColour 0") << one("BackColour", "0") << false << false << 0 << 10.0 << "10" << false << false
                                  << QStringList();
    QTest::addRow("BackColour 15") << one("BackColour", "15") << false << false << 15 << 10.0 << "10" << false << false
                                   << QStringList();
    // The result 16 is also the default, so the colour alone does not show that the text was
    // taken. The empty list of refused keys does.
    QTest::addRow("BackColour 15.5 rounds to 16")
        << one("BackColour", "15.5") << false << false << 16 << 10.0 << "10" << false << false << QStringList();
    QTest::addRow("fractional size") << one("Size", "10.33333") << false << false << 16 << 10.33333 << "10.3333"
                                     << false << false << QStringList();
    QTest::addRow("size 9.75") << one("Size", "9.75") << false << false << 16 << 9.75 << "9.75" << false << false
                               << QStringList();
    // Size has no lower limit here: 0 reaches setFont as it is and is not swapped for the default
    // 10.
    QTest::addRow("size 0 handed on") << one("Size", "0") << false << false << 16 << 0.0 << "0" << false << false
                                      << QStringList();
    QTest::addRow("Bold -1 is true") << one("Bold", "-1") << false << false << 16 << 10.0 << "10" << true << false
                                     << QStringList();
    // A fraction below 1 still counts as true, so a flag must not be cut down to a whole number
    // before it is compared with 0.
    QTest::addRow("Italic 0.5 is true") << one("Italic", "0.5") << false << false << 16 << 10.0 << "10" << false << true
                                        << QStringList();
    // The flags are not bound to 16 bits. 1e9 is accepted here, although 40000 is refused for
    // SigQuotes and 1e6 for Size.
    QTest::addRow("Bold 1e9 is true") << one("Bold", "1e9") << false << false << 16 << 10.0 << "10" << true << false
                                      << QStringList();

    // Values that cannot be used give way to the default for this run.
    QTest::addRow("SigQuotes letters") << one("SigQuotes", "yes") << false << false << 16 << 10.0 << "10" << false
                                       << false << QStringList{key("SigQuotes")};
    // An empty text differs from an absent key: it is stored but is no number, so it is refused
    // and reported.
    QTest::addRow("SigQuotes empty") << one("SigQuotes", "") << false << false << 16 << 10.0 << "10" << false << false
                                     << QStringList{key("SigQuotes")};
    // 40000 is above 32767, the largest signed 16-bit number.
    QTest::addRow("SigQuotes beyond 16 bits") << one("SigQuotes", "40000") << false << false << 16 << 10.0 << "10"
                                              << false << false << QStringList{key("SigQuotes")};
    // The colours run from 0 to 16, so 17 is the first one above the range and -1, in the next
    // row, the first one below.
    QTest::addRow("BackColour 17") << one("BackColour", "17") << false << false << 16 << 10.0 << "10" << false << false
                                   << QStringList{key("BackColour")};
    QTest::addRow("BackColour -1") << one("BackColour", "-1") << false << false << 16 << 10.0 << "10" << false << false
                                   << QStringList{key("BackColour")};
    // The range is checked after rounding: 16.6 becomes 17 and is refused, where 15.5 becomes 16
    // and is taken.
    QTest::addRow("BackColour 16.6 rounds to 17") << one("BackColour", "16.6") << false << false << 16 << 10.0 << "10"
                                                  << false << false << QStringList{key("BackColour")};
    QTest::addRow("BackColour letters") << one("BackColour", "red") << false << false << 16 << 10.0 << "10" << false
                                        << false << QStringList{key("BackColour")};
    QTest::addRow("Size letters") << one("Size", "big") << false << false << 16 << 10.0 << "10" << false << false
                                  << QStringList{key("Size")};
    // A load wants the whole text to be a number. A save is more lenient with what was typed and
    // keeps the leading number, so "12abc" is saved as "12" in saveWritesEveryKey.
    QTest::addRow("Size number then letters")
        << one("Size", "12pt") << false << false << 16 << 10.0 << "10" << false << false << QStringList{key("Size")};
    QTest::addRow("Size beyond 16 bits") << one("Size", "1e6") << false << false << 16 << 10.0 << "10" << false << false
                                         << QStringList{key("Size")};
    QTest::addRow("Bold letters") << one("Bold", "True") << false << false << 16 << 10.0 << "10" << false << false
                                  << QStringList{key("Bold")};
    QTest::addRow("Italic empty") << one("Italic", "") << false << false << 16 << 10.0 << "10" << false << false
                                  << QStringList{key("Italic")};
    // The refused keys stand in the order in which the load reads them, because loadConverts
    // compares the lines with them one by one.
    QTest::addRow("all five unusable") << Texts{{key("SigQuotes"), key("x")},
                                                {key("BackColour"), key("99")},
                                                {key("Size"), QString()},
                                                {key("Bold"), key("?")},
                                                {key("Italic"), key("no")}}
                                       << false << false << 16 << 10.0 << "10" << false << false
                                       << QStringList{key("SigQuotes"), key("BackColour"), key("Size"), key("Bold"),
                                                      key("Italic")};
}

// Runs one row through a load and checks three things: the working copy, the quote box, and the
// lines said about refused values.
void TestSettings::loadConverts()
{
    QFETCH(Texts, stored);
    QFETCH(bool, enabled);
    QFETCH(bool, enabledAtStart);
    QFETCH(int, colour);
    QFETCH(double, size);
    QFETCH(QString, sizeText);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QStringList, refused);

    MemoryStore store(stored);
    FakeQuoteBox quoteBox;
    const WorkingSettings values = StoredSettings::load(store, quoteBox);

    QCOMPARE(values.enabled, enabled);
    QCOMPARE(values.enabledAtStart, enabledAtStart);
    // Cast to int so that both sides of QCOMPARE have the type of the table's column.
    QCOMPARE(int(values.chosenColour), colour);
    // QStringList::value gives an empty text when no step was logged, so a missing colour step
    // fails the comparison, where operator[] would stop the program.
    QCOMPARE(quoteBox.steps.value(0), QStringLiteral("Text1, Picture2 colour %1").arg(colour));
    QCOMPARE(quoteBox.size, size);
    QCOMPARE(values.sizeText, sizeText);
    QCOMPARE(quoteBox.bold, bold);
    QCOMPARE(quoteBox.italic, italic);
    QCOMPARE(values.bold, bold);
    QCOMPARE(values.italic, italic);

    // One line for each refused key, naming it and the value found; the
    // store is not written.
    QCOMPARE(m_lines.size(), refused.size());
    // The check of the sizes above returns from the test when it fails, so m_lines[i] is within
    // range in this loop.
    for (int i = 0; i < refused.size(); ++i) {
        // The value is looked for with its quotes. An empty stored value thus has to show up as ""
        // in the line, and not merely be missing.
        const QString quoted = QLatin1Char('"') + stored.value(refused[i]) + QLatin1Char('"');
        QVERIFY2(m_lines[i].contains(QLatin1Char('"') + refused[i] + QLatin1Char('"')), qPrintable(m_lines[i]));
        QVERIFY2(m_lines[i].contains(quoted), qPrintable(m_lines[i]));
    }
    QCOMPARE(store.texts, stored);
    // Equal texts alone would not reveal a save that wrote back the same values, so the log is
    // searched as well.
    QVERIFY(!store.log.join(QLatin1Char('\n')).contains(QLatin1String("save")));
}

// Paths and font names are not judged at load. Blanks at either end stay, an empty Sig File stays
// empty instead of becoming the default path, and an unknown font name goes to setFont as it is,
// all without a line on standard error.
void TestSettings::loadPassesTextsUnchanged()
{
    const Texts stored{{QStringLiteral("Base File"), QStringLiteral(" D:\\sig base.txt ")},
                       {QStringLiteral("Sig File"), QString()},
                       {QStringLiteral("Font"), QStringLiteral("no such font")}};
    MemoryStore store(stored);
    FakeQuoteBox quoteBox;
    const WorkingSettings values = StoredSettings::load(store, quoteBox);
    QCOMPARE(values.baseFile, QStringLiteral(" D:\\sig base.txt "));
    QCOMPARE(values.sigFile, QString());
    QCOMPARE(quoteBox.fontName, QStringLiteral("no such font"));
    QVERIFY(m_lines.isEmpty());
}

void TestSettings::saveWritesEveryKey_data()
{
    QTest::addColumn<int>("enable");
    QTest::addColumn<QString>("fontList");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("savedSize");

    // The size as typed, and as saved: its leading number, else 0.
    const struct
    {
        const char *name;
        // A number and not a bool, because it also goes into the expected text "save SigQuotes
        // [1]" or "[0]".
        int enable;
        const char *fontList;
        const char *sizeText;
        const char *savedSize;
    } rows[] = {
        {"ticked, whole size", 1, "DejaVu Sans", "12", "12"},
        {"unticked, fractional size", 0, "DejaVu Sans", "10.5", "10.5"},
        {"no font selected", 0, "", "10", "10"},
        {"size with letters after", 0, "A", "12abc", "12"},
        {"size with blanks", 0, "A", " 9.75 pt", "9.75"},
        {"size of letters", 0, "A", "abc", "0"},
        {"empty size", 0, "A", "", "0"},
        {"negative size", 0, "A", "-3", "-3"},
    };
    for (const auto &row : rows) {
        // addRow takes a printf format, hence "%s" for the name.
        QTest::addRow("%s", row.name) << row.enable << QString::fromLatin1(row.fontList)
                                      << QString::fromLatin1(row.sizeText) << QString::fromLatin1(row.savedSize);
    }
}

// Fills a working copy by hand, saves it, and compares the log with all eight keys in the order of
// the load.
void TestSettings::saveWritesEveryKey()
{
    QFETCH(int, enable);
    QFETCH(QString, fontList);
    QFETCH(QString, sizeText);
    QFETCH(QString, savedSize);

    WorkingSettings values;
    values.enabled = enable == 1;
    values.baseFile = QStringLiteral(" C:\\My Mail\\base.txt");
    // An empty path is still written, as "save Sig File []". Left out, the next load would put the
    // default path in its place.
    values.sigFile = QString();
    values.chosenColour = 4;
    values.fontName = fontList;
    values.sizeText = sizeText;
    values.bold = true;
    values.italic = false;
    MemoryStore store;
    StoredSettings::save(store, values);

    // Booleans are written as 1 and 0, numbers that the load's rules accept. A word such as "True"
    // would be refused at the next load.
    const QStringList writes{
        QStringLiteral("save SigQuotes [%1]").arg(enable),
        QStringLiteral("save Base File [ C:\\My Mail\\base.txt]"),
        QStringLiteral("save Sig File []"),
        QStringLiteral("save BackColour [4]"),
        QStringLiteral("save Font [%1]").arg(fontList),
        QStringLiteral("save Size [%1]").arg(savedSize),
        QStringLiteral("save Bold [1]"),
        QStringLiteral("save Italic [0]"),
    };
    QCOMPARE(store.log, writes);
}

// Each row of the table, with a value away from its default: saved from the
// working copy and loaded again it gives that value back, and only its own
// key differs from the defaults' file. A row whose text the save writes in
// another form than its read takes would fail here.
void TestSettings::eachSettingGoesRoundTheStore_data()
{
    QTest::addColumn<QString>("key");
    // The rows come from the program's own table, so a setting added there gets a row without a
    // change here. That row then fails until the map in the test knows the new key.
    for (const StoredSettings::Setting &setting : StoredSettings::table())
        QTest::addRow("%s", setting.key.data()) << QString(setting.key);
}

void TestSettings::eachSettingGoesRoundTheStore()
{
    QFETCH(QString, key);
    // The starting point is what a load makes of an empty store, so this test repeats none of the
    // defaults.
    WorkingSettings defaults;
    {
        MemoryStore empty;
        FakeQuoteBox quoteBox;
        defaults = StoredSettings::load(empty, quoteBox);
    }
    WorkingSettings changed = defaults;
    // Maps each key to a change of the one member that belongs to it. Each new value must differ
    // from the default, or a setting that is never saved would go unnoticed. The comma in
    // "/tmp/sig, live" also tries a character that separates list items in the INI format.
    const std::map<QString, std::function<void(WorkingSettings &)>> change{
        {QStringLiteral("SigQuotes"), [](WorkingSettings &s) { s.enabled = true; }},
        {QStringLiteral("Base File"), [](WorkingSettings &s) { s.baseFile = QStringLiteral("~/.signature"); }},
        {QStringLiteral("Sig File"), [](WorkingSettings &s) { s.sigFile = QStringLiteral("/tmp/sig, live"); }},
        {QStringLiteral("BackColour"), [](WorkingSettings &s) { s.chosenColour = 0; }},
        {QStringLiteral("Font"), [](WorkingSettings &s) { s.fontName = QStringLiteral("DejaVu Sans"); }},
        {QStringLiteral("Size"), [](WorkingSettings &s) { s.sizeText = QStringLiteral("10.5"); }},
        {QStringLiteral("Bold"), [](WorkingSettings &s) { s.bold = true; }},
        {QStringLiteral("Italic"), [](WorkingSettings &s) { s.italic = true; }},
    };
    // Checked before at(), which would throw for an unknown key and end the test without naming
    // the cause.
    QVERIFY2(change.count(key), "a setting that this test does not know");
    change.at(key)(changed);

    {
        // This store is gone before the next one is made, so the load below has to read the file
        // and cannot be served from the memory of the store that saved.
        runtime::SettingsStore saving;
        StoredSettings::save(saving, changed);
    }
    runtime::SettingsStore store;
    FakeQuoteBox quoteBox;
    const WorkingSettings loaded = StoredSettings::load(store, quoteBox);
    QCOMPARE(loaded.enabled, changed.enabled);
    QCOMPARE(loaded.baseFile, changed.baseFile);
    QCOMPARE(loaded.sigFile, changed.sigFile);
    QCOMPARE(int(loaded.chosenColour), int(changed.chosenColour));
    QCOMPARE(quoteBox.fontName, changed.fontName);
    // The working copy holds the size as text and the quote box as a number, so the number is
    // turned to text first: 10.5 gives "10.5".
    QCOMPARE(runtime::textOfNumber(quoteBox.size), changed.sizeText);
    QCOMPARE(quoteBox.bold, changed.bold);
    QCOMPARE(quoteBox.italic, changed.italic);
    // A text that the save writes and the load refuses would be reported here, even where the
    // default happened to hide the difference.
    QVERIFY(m_lines.isEmpty());
}

// The command line reads the keys it needs, under the load's rules, and no
// other: an unusable colour is none of --sign's business.
void TestSettings::commandLineReadsOnlyTheKeysItNames()
{
    MemoryStore store({{QStringLiteral("SigQuotes"), QStringLiteral("yes")},
                       {QStringLiteral("Sig File"), QStringLiteral("live.txt")},
                       {QStringLiteral("BackColour"), QStringLiteral("99")}});
    // The keys are named out of a set of eight, and the log below shows that just these three were
    // read.
    const StoredValues values =
        StoredSettings::read(store, {StoredSettings::SigQuotes, StoredSettings::BaseFile, StoredSettings::SigFile});
    QCOMPARE(store.log,
             (QStringList{QStringLiteral("get SigQuotes [0]"), QStringLiteral("get Base File [C:\\Mail\\sigbase.txt]"),
                          QStringLiteral("get Sig File [C:\\Mail\\sig.txt]")}));
    QCOMPARE(int(values.sigQuotes), 0);
    QCOMPARE(values.baseFile, QStringLiteral("C:\\Mail\\sigbase.txt"));
    QCOMPARE(values.sigFile, QStringLiteral("live.txt"));
    // A setting that was not asked for holds its default. The stored 99 was not looked at, so it
    // gives neither a value nor a second line.
    QCOMPARE(int(values.backColour), 16);
    // The one line is for SigQuotes, whose "yes" gives way to 0. The count is checked first so
    // that m_lines[0] exists.
    QCOMPARE(m_lines.size(), 1);
    QVERIFY2(m_lines[0].contains(QLatin1String("\"SigQuotes\"")), qPrintable(m_lines[0]));
}

void TestSettings::storeKeepsTextsExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("Windows path") << QStringLiteral("C:\\Mail\\sigbase.txt");
    QTest::addRow("blanks around") << QStringLiteral("  spaced out  ");
    // Must come back as an empty text and not as the default, so the file has to tell an empty
    // value from a missing key.
    QTest::addRow("empty") << QString();
    QTest::addRow("commas") << QStringLiteral("a,b, c");
    // These characters have a meaning of their own in an INI file: quotes enclose a value, the
    // equals sign ends a key and a semicolon can begin a comment.
    QTest::addRow("quotes and equals") << QStringLiteral("\"x\" = 'y'; #z");
    QTest::addRow("non-ASCII") << QStringLiteral("/home/j\u00fcrgen/sig\u00e9.txt");
    // Texts are not read as numbers on the way: 010.50 must not come back as 10.5.
    QTest::addRow("looks like a number") << QStringLiteral("010.50");
}

void TestSettings::storeKeepsTextsExactly()
{
    QFETCH(QString, text);
    {
        // The block ends this store before the next one reads, so the text has to make the way
        // through the file.
        runtime::SettingsStore store;
        store.save(QStringLiteral("Base File"), text);
    }
    runtime::SettingsStore store;
    QCOMPARE(store.get(QStringLiteral("Base File"), QStringLiteral("default")), text);
    // Saving one key must not make another one appear: a key that was not saved still gives the
    // caller's default.
    QCOMPARE(store.get(QStringLiteral("Sig File"), QStringLiteral("default")), QStringLiteral("default"));
}

void TestSettings::storeUnderTheApplicationName()
{
    QVERIFY2(m_settingsFile.endsWith(QLatin1String("/Tellomir/Tellomir.conf")), qPrintable(m_settingsFile));
    // The test deletes and overwrites the settings file, so the path has to lie below the
    // configuration folder that the environment names.
    QVERIFY(m_settingsFile.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    runtime::SettingsStore().save(QStringLiteral("BackColour"), QStringLiteral("4"));
    const QByteArray file = TestFolder::read(m_settingsFile);
    // Compares the raw text, as the group's name and the form of the lines are what existing
    // settings files depend on.
    QVERIFY2(file.contains("[Default]\nBackColour=4\n"), file.constData());
}

// An unusable value is replaced for the run only. The load works with 16, but the file keeps its
// 17 byte for byte, so the user can still find and correct it.
void TestSettings::unusableValueStaysStored()
{
    runtime::SettingsStore().save(QStringLiteral("BackColour"), QStringLiteral("17"));
    const QByteArray before = TestFolder::read(m_settingsFile);
    {
        runtime::SettingsStore store;
        FakeQuoteBox quoteBox;
        QCOMPARE(int(StoredSettings::load(store, quoteBox).chosenColour), 16);
    }
    // The line begins as every line of the program's own does.
    QCOMPARE(m_lines, QStringList{QStringLiteral("tellomir: Setting \"BackColour\" in %1 holds \"17\", which cannot be "
                                                 "used; using 16 for this run")
                                      .arg(m_settingsFile)});
    QCOMPARE(TestFolder::read(m_settingsFile), before);
}

void TestSettings::failingWriteNamesTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // The system's own words for an error depend on its language, so the expected texts are asked
    // from the same function and not spelled out.
    const auto system = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    // A folder where the file should be cannot be replaced by a file, even
    // for root; the other cases run as an unprivileged user.
    QTest::addRow("the file is a folder") << QStringLiteral("folder") << system(EISDIR);
    QTest::addRow("the file is read-only") << QStringLiteral("read-only") << system(EACCES);
    // The %1 stays open here, because the folder's path comes from m_settingsFile, which init sets
    // after the table is built. The test fills it in.
    QTest::addRow("the folder may not be written")
        << QStringLiteral("folder unwritable") << QStringLiteral("folder %1: ") + system(EACCES);
    // The reason is ENOTDIR because a plain file stands where the folder should be.
    QTest::addRow("the folder is missing and cannot be made")
        << QStringLiteral("folder missing") << QStringLiteral("%1: ") + system(ENOTDIR);
}

// Sets up one obstacle per row, saves in a child process and compares the whole message, with the
// path and the system's reason.
void TestSettings::failingWriteNamesTheFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString folder = QFileInfo(m_settingsFile).path();
    QVERIFY(QDir().mkpath(folder));
    // Root passes over file permissions, so the rows about permissions need the child to give up
    // its rights. The folder row fails for root as well and keeps them.
    bool asUser = true;
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(m_settingsFile));
        asUser = false;
    } else if (kind == QLatin1String("read-only")) {
        TestFolder::writeFile(m_settingsFile, "[Default]\nSize=12\n");
        // The folder goes to the unprivileged user, so that only the file's own mode stands in the
        // way. Replacing a file by a rename needs write permission on the folder alone, so this
        // row shows that the store respects a read-only file too. A group of -1 leaves the group
        // as it is.
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), unprivilegedUser(), gid_t(-1)), 0);
        QCOMPARE(::chown(QFile::encodeName(m_settingsFile).constData(), unprivilegedUser(), gid_t(-1)), 0);
        QVERIFY(QFile::setPermissions(m_settingsFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (kind == QLatin1String("folder unwritable")) {
        // The user may read the folder but not add the new file that the
        // store writes before it takes the old one's place.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
        reason = reason.arg(folder);
    } else if (kind == QLatin1String("folder missing")) {
        // A file where the settings folder should be.
        QVERIFY(QDir(folder).removeRecursively());
        // Creating the folder fails now, and nothing can be opened below this path.
        TestFolder::writeFile(folder, "in the way");
        reason = reason.arg(folder);
    }
    const ChildOutcome outcome = runInChild([&] {
        if (asUser)
            dropRootPrivileges();
        runtime::SettingsStore store;
        store.save(QStringLiteral("SigQuotes"), QStringLiteral("1"));
    });
    // The permissions are put back before the first check, because a failing check leaves the
    // function at once and would hand the locked folder on to the next row. The results are not
    // looked at, as not every row has each path.
    QFile::setPermissions(m_settingsFile, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), ::geteuid(), gid_t(-1)), 0);
    // Here "folder" is the plain file made above. Left in place, it would keep the later tests
    // from making the settings folder.
    if (kind == QLatin1String("folder missing"))
        QFile::remove(folder);
    QVERIFY(outcome.ended);
    // outcome.finished would mean that save returned normally, which no row allows.
    QVERIFY2(!outcome.finished, "the write did not fail");
    QCOMPARE(outcome.failure,
             QStringLiteral("Cannot write settings file ") + m_settingsFile + QStringLiteral(": ") + reason);
}

void TestSettings::unreadableFileIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addRow("unreadable") << QStringLiteral("unreadable") << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::addRow("a folder") << QStringLiteral("folder") << QString::fromLocal8Bit(std::strerror(EISDIR));
}

// Loads in a child from a file that cannot be read, and expects one line with the reason and the
// defaults as values.
void TestSettings::unreadableFileIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(m_settingsFile));
    } else {
        TestFolder::writeFile(m_settingsFile, "[Default]\nSigQuotes=1\n");
        // The owner keeps only the right to write. The child runs as another user and has no
        // rights to the file at all.
        QVERIFY(QFile::setPermissions(m_settingsFile, QFile::WriteOwner));
    }
    // The line goes through a pipe from the child, which runs as an
    // unprivileged user so that permissions hold.
    const ChildOutcome outcome = runInChild([] {
        dropRootPrivileges();
        QStringList lines;
        // A hook of the child's own, since lines added to the child's copy of m_lines would not
        // reach this process.
        runtime::StandardError::setHook([&](const QString &line) { lines << line; });
        runtime::SettingsStore store;
        FakeQuoteBox quoteBox;
        const WorkingSettings values = StoredSettings::load(store, quoteBox);
        // This Failure is no error but the way back: its message carries the collected lines and
        // the loaded flag to the parent in outcome.failure.
        throw runtime::Failure(lines.join(u'|') + QStringLiteral("|enabled %1").arg(values.enabled ? 1 : 0));
    });
    QFile::setPermissions(m_settingsFile, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(outcome.ended);
    // The ending "enabled 0" shows that the default was used, although the unreadable file says
    // SigQuotes=1.
    QCOMPARE(outcome.failure,
             QStringLiteral("tellomir: Cannot read settings file %1: %2; using the defaults for this run|enabled 0")
                 .arg(m_settingsFile, reason));
}

// A refused value is echoed with at most 200 UTF-16 units, and an ellipsis follows where something
// was cut. In the row with the surrogates, 199 letters and a pair make 201 units, so the whole
// pair goes and 199 letters stay.
void TestSettings::echoedValuesAreCut_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("echoed");

    const QString ellipsis(QChar(0x2026));
    // Exactly at the limit nothing is cut and no ellipsis is added. The next row, one character
    // longer, shows the other side of the limit.
    QTest::addRow("200 characters, whole") << QString(200, u'x') << QString(200, u'x');
    QTest::addRow("201 characters, cut") << QString(201, u'x') << QString(200, u'x') + ellipsis;
    QTest::addRow("10 MB, cut") << QString(10'000'000, u'y') << QString(200, u'y') + ellipsis;
    // A character outside the basic plane is not cut in half.
    QTest::addRow("a pair of surrogates at the cut")
        << QString(199, u'z') + QStringLiteral("\U0001F600") + QStringLiteral("zz") << QString(199, u'z') + ellipsis;
    // Line breaks are made visible before the cut, and their longer form counts: "a" and the four
    // characters of \r\n make 5, so 195 letters fill up the 200.
    QTest::addRow("line breaks shown, then cut")
        << QStringLiteral("a\r\n") + QString(300, u'b') << QStringLiteral("a\\r\\n") + QString(195, u'b') + ellipsis;
}

void TestSettings::echoedValuesAreCut()
{
    QFETCH(QString, stored);
    QFETCH(QString, echoed);
    runtime::SettingsStore().save(QStringLiteral("BackColour"), stored);
    runtime::SettingsStore store;
    FakeQuoteBox quoteBox;
    StoredSettings::load(store, quoteBox);
    QCOMPARE(m_lines.size(), 1);
    // The words on both sides of the value are part of the comparison, so an echo that is longer
    // or shorter than expected fails. Only 400 characters go into the test's own message, as one
    // row stores ten million.
    QVERIFY2(m_lines[0].contains(QStringLiteral("holds \"") + echoed + QStringLiteral("\", which")),
             qPrintable(m_lines[0].left(400)));
}

// A section header without its closing bracket is a format error to
// QSettings, which still reads the keys below it.
const QByteArray formatError("[Default\nSize=12\n");

void TestSettings::failingWriteIsSeenWhateverTheFileHeld_data()
{
    QTest::addColumn<QByteArray>("stored");
    // A null array stands for no file at all. The test asks isNull and not isEmpty, so an empty
    // file would be a case of its own.
    QTest::addRow("no file") << QByteArray();
    QTest::addRow("well-formed file") << QByteArray("[Default]\nSize=12\n");
    QTest::addRow("file with a format error") << formatError;
}

// The three starting states must end alike: save throws with the system's reason, and an earlier
// file keeps its bytes, whether or not it was well formed.
void TestSettings::failingWriteIsSeenWhateverTheFileHeld()
{
    QFETCH(QByteArray, stored);
    if (!stored.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
        TestFolder::writeFile(m_settingsFile, stored);
    }
    // Writes that would take the new file past a few bytes fail.
    const ChildOutcome outcome = runInChild([] {
        runtime::SettingsStore store;
        // Set only after the store has been made, so the limit meets the save. Four bytes do not
        // even hold the "[Default]" header.
        limitFileSize(4);
        store.save(QStringLiteral("SigQuotes"), QStringLiteral("1"));
    });
    QVERIFY(outcome.ended);
    QVERIFY2(!outcome.finished, "the write did not fail");
    QCOMPARE(outcome.failure, QStringLiteral("Cannot write settings file ") + m_settingsFile + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(std::strerror(EFBIG)));
    if (!stored.isNull())
        QCOMPARE(TestFolder::read(m_settingsFile), stored);
}

void TestSettings::fileWithAFormatErrorIsWrittenAfresh()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    TestFolder::writeFile(m_settingsFile, formatError);
    runtime::SettingsStore store;
    // The missing bracket does not cost the settings: the key below the broken header can still be
    // read.
    QCOMPARE(store.get(QStringLiteral("Size"), QString()), QStringLiteral("12"));
    // The same texts again leave a well-formed file as it was: no failure.
    for (int round = 0; round < 2; ++round) {
        // The first round has to repair the broken file. The second saves the same texts into a
        // file that is already in order and must pass without a failure.
        store.save(QStringLiteral("Size"), QStringLiteral("12"));
        store.save(QStringLiteral("Bold"), QStringLiteral("1"));
    }
    // The whole file is compared: the header has its bracket again, each key stands there once,
    // and the keys are sorted.
    QCOMPARE(TestFolder::read(m_settingsFile), QByteArray("[Default]\nBold=1\nSize=12\n"));
}

void TestSettings::nearlyFullDisk_data()
{
    QTest::addColumn<QByteArray>("stored");
    // Which value is too long for the room left: the paths, the second and
    // third key saved; or only the font, the fifth, after four that fit.
    QTest::addColumn<bool>("onlyFontLong");
    QTest::addRow("no settings file yet") << QByteArray() << false;
    QTest::addRow("an earlier settings file") << QByteArray("[Default]\nSize=12\n") << false;
    QTest::addRow("an earlier settings file, the font too long") << QByteArray("[Default]\nSize=12\n") << true;
}

// A few KiB left on the disk: the save fails with the disk's reason and
// leaves the earlier file, or none, never a short or empty one.
void TestSettings::nearlyFullDisk()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, onlyFontLong);
    const QString folder = QFileInfo(m_settingsFile).path();
    QVERIFY(QDir().mkpath(folder));
    // The small disk is mounted over the settings folder. The earlier file is written after that,
    // since a mount hides what the folder held before.
    SmallDisk disk(folder, 64);
    if (!disk.mounted())
        QSKIP("this test cannot mount a small disk");
    if (!stored.isNull())
        TestFolder::writeFile(m_settingsFile, stored);
    // Room for a few small files: the keys before the font would each fit.
    disk.leaveFree(onlyFontLong ? 24 * 1024 : 4096);

    WorkingSettings values;
    // Each path of 3000 characters would fit into 4096 bytes, but both together, 6000, do not. A
    // store that saved key by key would get the first one written before it failed.
    values.baseFile = onlyFontLong ? QStringLiteral("base.txt") : QString(3000, u'b');
    values.sigFile = onlyFontLong ? QStringLiteral("sig.txt") : QString(3000, u's');
    // 30000 characters are more than the 24 KiB left free in this row, while the four keys before
    // the font need only a few bytes. The save has to fail as a whole and not leave those four in
    // the file.
    values.fontName = onlyFontLong ? QString(30000, u'f') : QStringLiteral("Sans");
    values.sizeText = QStringLiteral("10");
    QString failure;
    // No child is needed here, as the full disk affects only this folder. If save does not throw,
    // failure stays empty and the comparison below fails.
    try {
        runtime::SettingsStore store;
        StoredSettings::save(store, values);
    } catch (const runtime::Failure &error) {
        failure = error.message();
    }
    QCOMPARE(failure, QStringLiteral("Cannot write settings file ") + m_settingsFile + QStringLiteral(": ")
                          + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    // Without an earlier file none may appear; with one it must still be there, and the next check
    // compares its bytes.
    QCOMPARE(QFileInfo::exists(m_settingsFile), !stored.isNull());
    if (!stored.isNull())
        QCOMPARE(TestFolder::read(m_settingsFile), stored);
    // Hidden files are listed too, so a half-written new file left beside the settings file would
    // show. The .filler is expected, as it belongs to the nearly full disk.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             stored.isNull() ? QStringList{QStringLiteral(".filler")}
                             : (QStringList{QStringLiteral(".filler"), QStringLiteral("Tellomir.conf")}));
}

// A file of another kind under the settings file's name is said once, not
// read as no settings without a word.
void TestSettings::otherTextIsSaidOnce()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    TestFolder::writeFile(m_settingsFile, QByteArray("\x89PNG\r\n\x1a\n") + "this is not a settings file\n");
    runtime::SettingsStore store;
    FakeQuoteBox quoteBox;
    const WorkingSettings values = StoredSettings::load(store, quoteBox);
    // Comparing the whole list proves that there is one line for the file, not one for each line
    // in it that is no setting.
    QCOMPARE(m_lines,
             QStringList{QStringLiteral("tellomir: Settings file %1 holds lines that are no settings; the settings it "
                                        "does not give take their defaults for this run")
                             .arg(m_settingsFile)});
    QVERIFY(!values.enabled);
}

void TestSettings::saveKeepsTheFilesLinks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("a symbolic link") << QStringLiteral("link");
    QTest::addRow("a link to a link") << QStringLiteral("link to a link");
    QTest::addRow("a link that leads nowhere") << QStringLiteral("dangling");
    QTest::addRow("a relative link that leads nowhere") << QStringLiteral("dangling relative");
    QTest::addRow("a file with two names") << QStringLiteral("hard link");
}

// The settings file is kept in a dotfiles folder and linked, or has a second
// name: a save writes the file itself, and the link, or the other name,
// keeps showing it.
void TestSettings::saveKeepsTheFilesLinks()
{
    QFETCH(QString, kind);
    const QString folder = QFileInfo(m_settingsFile).path();
    QVERIFY(QDir().mkpath(folder));
    const QString dotfiles = QFileInfo(folder).path() + QStringLiteral("/dotfiles");
    QVERIFY(QDir().mkpath(dotfiles));
    const QString kept = dotfiles + QStringLiteral("/Tellomir.conf");
    // Declared before the checks that may leave the function early, so the dotfiles folder goes in
    // any case and does not disturb the next row.
    const auto cleanUp = qScopeGuard([&] { QDir(dotfiles).removeRecursively(); });
    const QByteArray earlier("[Default]\nSize=12\n");
    QString linkText;
    // For the two dangling kinds the target is not written, and the save has to create it at the
    // place where the link points.
    if (kind == QLatin1String("link") || kind == QLatin1String("hard link")
        || kind == QLatin1String("link to a link")) {
        TestFolder::writeFile(kept, earlier);
    }
    if (kind == QLatin1String("hard link")) {
        QCOMPARE(::link(QFile::encodeName(kept).constData(), QFile::encodeName(m_settingsFile).constData()), 0);
    } else if (kind == QLatin1String("link to a link")) {
        // Builds a chain: the settings file leads to "middle" and that leads to the kept file. The
        // save must follow both links and replace neither.
        QVERIFY(QFile::link(kept, dotfiles + QStringLiteral("/middle")));
        linkText = dotfiles + QStringLiteral("/middle");
    } else if (kind == QLatin1String("dangling relative")) {
        // A relative link counts from the folder that holds the link. The dotfiles folder lies
        // beside the settings folder, so this leads to the same path as kept.
        linkText = QStringLiteral("../dotfiles/Tellomir.conf");
    } else {
        linkText = kept;
    }
    // linkText is still empty for the hard link, which was made above. For the others symlink
    // stores the text as given, without asking whether the target exists.
    if (!linkText.isEmpty())
        QCOMPARE(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(m_settingsFile).constData()), 0);

    {
        // Loads, changes one value and saves, all with one store, so the save starts from what was
        // read through the link.
        runtime::SettingsStore store;
        FakeQuoteBox quoteBox;
        WorkingSettings settings = StoredSettings::load(store, quoteBox);
        settings.enabled = true;
        StoredSettings::save(store, settings);
    }
    QCOMPARE(runtime::SettingsStore().get(QStringLiteral("SigQuotes"), QString()), QStringLiteral("1"));
    // Read by its own path and not through the link, to see that the new text arrived in the kept
    // file.
    const QByteArray written = TestFolder::read(kept);
    QVERIFY2(written.contains("SigQuotes=1\n"), written.constData());
    if (kind == QLatin1String("hard link")) {
        QCOMPARE(QFileInfo(m_settingsFile).isSymLink(), false);
        QCOMPARE(TestFolder::read(m_settingsFile), written);
        // The same inode and a count of two names show that the save wrote into the existing file.
        // A new file renamed over the settings file would cut the tie, and the other name would
        // keep the old text.
        struct stat first, second;
        QCOMPARE(::stat(QFile::encodeName(kept).constData(), &first), 0);
        QCOMPARE(::stat(QFile::encodeName(m_settingsFile).constData(), &second), 0);
        QCOMPARE(first.st_ino, second.st_ino);
        QCOMPARE(int(first.st_nlink), 2);
    } else {
        // Still the same link, as the user made it.
        char target[4096];
        // readlink gives -1 when the path is no link any more. That becomes a length of 0 and an
        // empty text, which does not match linkText. It also adds no closing zero byte, so the
        // length has to be passed on.
        const ssize_t n = ::readlink(QFile::encodeName(m_settingsFile).constData(), target, sizeof target);
        QCOMPARE(QFile::decodeName(QByteArray(target, int(qMax<ssize_t>(n, 0)))), linkText);
    }
    // A link that led nowhere was said once, at the load; the save says
    // nothing.
    const bool dangling = kind.startsWith(QLatin1String("dangling"));
    QCOMPARE(m_lines.size(), dangling ? 1 : 0);
    if (dangling) {
        // Both dangling kinds expect the full path of the target, so a relative link is reported
        // by the place it leads to and not by its own text.
        QCOMPARE(m_lines[0],
                 QStringLiteral("tellomir: Cannot read settings file %1: it is a symbolic link to %2, which "
                                "does not exist; using the defaults for this run")
                     .arg(m_settingsFile, kept));
    }
    // No file of the save's own is left in either folder.
    QCOMPARE(QDir(dotfiles).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase),
             kind == QLatin1String("link to a link")
                 ? (QStringList{QStringLiteral("middle"), QStringLiteral("Tellomir.conf")})
                 : QStringList{QStringLiteral("Tellomir.conf")});
}

// A FIFO under the settings file's name would hold any open of it until a
// writer came: the store never opens it. It reads as nothing stored, is
// said at the load, and a save is refused.
void TestSettings::fifoIsNeverOpened()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    // Nobody opens the other end of this FIFO, so a plain open for reading would wait for good.
    QCOMPARE(::mkfifo(QFile::encodeName(m_settingsFile).constData(), 0600), 0);
    const ChildOutcome outcome = runInChild(
        [] {
            QStringList lines;
            // The lines, the loaded colour and the save's refusal are gathered in one list, in the
            // order in which they happen.
            runtime::StandardError::setHook([&](const QString &line) { lines << line; });
            runtime::SettingsStore store;
            FakeQuoteBox quoteBox;
            const WorkingSettings settings = StoredSettings::load(store, quoteBox);
            lines << QStringLiteral("colour %1").arg(settings.chosenColour);
            // Caught here so that the child can go on and send its whole list back in the one
            // Failure below.
            try {
                StoredSettings::save(store, settings);
            } catch (const runtime::Failure &failure) {
                lines << failure.message();
            }
            throw runtime::Failure(lines.join(u'|'));
        },
        5000);
    // The child is given a limited time, so a store that opened the FIFO would fail this check and
    // not hang the whole test run.
    QVERIFY2(!outcome.timedOut, "the store waited on the FIFO");
    QCOMPARE(
        outcome.failure.split(u'|'),
        (QStringList{QStringLiteral("tellomir: Cannot read settings file %1: it is not a regular file; using the "
                                    "defaults for this run")
                         .arg(m_settingsFile),
                     QStringLiteral("colour 16"),
                     QStringLiteral("Cannot write settings file %1: it is not a regular file").arg(m_settingsFile)}));
    struct stat info;
    // The refused save must also not have put a regular file in the FIFO's place.
    QCOMPARE(::stat(QFile::encodeName(m_settingsFile).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

// A save that was killed left its new file and QSettings' lock beside the
// settings file. The next save removes what is this program's and old, and
// nothing else: not another save's that is still being written, not a file
// of another name, not a link.
void TestSettings::staleNewFilesGoAtTheNextSave()
{
    const QString folder = QFileInfo(m_settingsFile).path();
    QVERIFY(QDir().mkpath(folder));
    // The target of the link made below. It lies outside the settings folder, and its unchanged
    // text shows that the clean-up did not reach through the link.
    const QString outside = QFileInfo(folder).path() + QStringLiteral("/outside");
    TestFolder::writeFile(outside, "not the program's");
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(outside);
        QDir(folder).removeRecursively();
    });
    const auto make = [&](const char *name, bool old) {
        const QString file = folder + u'/' + QLatin1String(name);
        TestFolder::writeFile(file, "[Default]\nSize=1");
        if (old) {
            // Sets the time of the last change to one hour ago and leaves the time of the last
            // access alone. The age of a left-over file is what tells it from one that is still
            // being written.
            const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        }
    };
    // These three carry the settings file's name with ".new-" and are an hour old, so they go: the
    // new file, its lock, and a name with a further ending.
    make("Tellomir.conf.new-1a2b3c", true);
    make("Tellomir.conf.new-1a2b3c.lock", true);
    make("Tellomir.conf.new-4d5e6f.XyZ123", true);
    // The name matches but the file is fresh, as if another process were saving right now, so it
    // stays.
    make("Tellomir.conf.new-running", false);
    // Old as well, but "newer" lacks the dash after "new", and the next one begins with another
    // file's name. Both must stay.
    make("Tellomir.conf.newer", true);
    make("Other.conf.new-1a2b3c", true);
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/Tellomir.conf.new-link")));

    runtime::SettingsStore().save(QStringLiteral("Bold"), QStringLiteral("1"));
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Sorted by character code, since the order of entryList may treat upper and lower case alike.
    // Capitals come first, which puts signature.lock last.
    left.sort();
    // signature.lock is none of the files made above, and the save is expected to leave it in the
    // folder.
    QCOMPARE(left, (QStringList{QStringLiteral("Other.conf.new-1a2b3c"), QStringLiteral("Tellomir.conf"),
                                QStringLiteral("Tellomir.conf.new-link"), QStringLiteral("Tellomir.conf.new-running"),
                                QStringLiteral("Tellomir.conf.newer"), QStringLiteral("signature.lock")}));
    QCOMPARE(TestFolder::read(outside), QByteArray("not the program's"));
}

void TestSettings::storedNamesKeepTheirBytes_data()
{
    // The line as it stands in the file, beside the bytes of the file name that it must lead to.
    // 0xFC and 0xE9 are letters in Latin-1, but alone they are not valid UTF-8.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    // A name in Latin-1, as an editor or an older system wrote it, in the
    // forms that the file format reads.
    QTest::addRow("plain") << QByteArray("Base%20File=/home/j\xfcrgen/sig") << QByteArray("/home/j\xfcrgen/sig");
    // Blanks around an unquoted value do not belong to it, while the quoted value in the next row
    // keeps its blank at the end.
    QTest::addRow("key unescaped, blanks around") << QByteArray("Base File =  /a/\xfc  ") << QByteArray("/a/\xfc");
    QTest::addRow("quoted, with a comma and blanks")
        << QByteArray("Base%20File=\"/a,\xfc b \"") << QByteArray("/a,\xfc b ");
    QTest::addRow("escaped backslash") << QByteArray("Base%20File=C:\\\\x\xfc") << QByteArray("C:\\x\xfc");
    // An unquoted comma makes a list. Its items are joined again with a bare comma, so the blank
    // after it is lost: "a, b" becomes "a,b".
    QTest::addRow("a list") << QByteArray("Base%20File=a, b\xfc") << QByteArray("a,b\xfc");
    QTest::addRow("doubled @") << QByteArray("Base%20File=@@x\xfc") << QByteArray("@x\xfc");
    // \x41 is hexadecimal and \101 octal for the letter A. The \x before the slash has no digits
    // and adds nothing, so only the tab stands between the two slashes.
    QTest::addRow("escapes") << QByteArray("Base%20File=\"\\x41/\\t\\x/\\101\xfc\"") << QByteArray("A/\t/A\xfc");
    QTest::addRow("CR LF line break") << QByteArray("Base%20File=/\xe9t\xe9\r") << QByteArray("/\xe9t\xe9");
}

// A name whose bytes are no UTF-8 reaches exactly the file of those bytes,
// never a look-alike with U+FFFD in their place; a save keeps them, with
// every other value.
void TestSettings::storedNamesKeepTheirBytes()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    // The second line is proper UTF-8 in the same file, so each value has to be decoded by itself
    // and not by one rule for the whole file.
    TestFolder::writeFile(m_settingsFile, "[Default]\n" + line + "\nSig%20File=/home/j\xc3\xbcrgen/live\n");
    {
        runtime::SettingsStore store;
        QCOMPARE(runtime::fileNameBytes(StoredSettings::read(store).baseFile), name);
        QCOMPARE(store.get(QStringLiteral("Sig File"), QString()), QStringLiteral("/home/j\u00fcrgen/live"));
        // Changes another key only. The file is written anew all the same, so the odd bytes of
        // Base File have to survive a save that does not concern them.
        store.save(QStringLiteral("Bold"), QStringLiteral("1"));
    }
    const QByteArray saved = TestFolder::read(m_settingsFile);
    // These three bytes are U+FFFD in UTF-8, the sign that a decoder puts in place of bytes it
    // cannot read. Once saved, the real name would be lost.
    QVERIFY2(!saved.contains("\xef\xbf\xbd"), saved.constData());
    runtime::SettingsStore store;
    QCOMPARE(runtime::fileNameBytes(store.get(QStringLiteral("Base File"), QString())), name);
    QCOMPARE(store.get(QStringLiteral("Sig File"), QString()), QStringLiteral("/home/j\u00fcrgen/live"));
    QCOMPARE(store.get(QStringLiteral("Bold"), QString()), QStringLiteral("1"));
    QVERIFY(m_lines.isEmpty());
}

void TestSettings::namesWithKeptBytesAreSaved_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addRow("plain") << QByteArray("/home/j\xfcrgen/sig");
    QTest::addRow("comma, semicolon, equals") << QByteArray("/a,b;c=d\xfe");
    QTest::addRow("blanks around") << QByteArray("  /x\xfe  ");
    QTest::addRow("quotes and backslashes") << QByteArray("\"C:\\q\\\xfe\"");
    QTest::addRow("begins with @") << QByteArray("@home\xfe");
    // The literal is split so that the compiler does not take "bad" for more hex digits. The file
    // format has the same trap: a \x escape reads on as long as hex digits follow, so the save
    // must keep the control character apart from the text after it.
    QTest::addRow("control then hex digits") << QByteArray("a\x01"
                                                           "bad\xfe"
                                                           "1");
    QTest::addRow("only a kept byte") << QByteArray("\xff");
    // Mixes a valid two-byte character, a lone byte 0xE9 and a valid four-byte character, so only
    // the lone byte may need special treatment.
    QTest::addRow("kept bytes and UTF-8") << QByteArray("/\xc3\xa9/\xe9/\xf0\x9f\x98\x80");
}

// What Setup's OK saves from a name it read: the same bytes, read back the
// same.
void TestSettings::namesWithKeptBytesAreSaved()
{
    QFETCH(QByteArray, name);
    WorkingSettings settings;
    // fileNameText turns bytes into the text that the settings carry, and fileNameBytes turns it
    // back. The test holds only if nothing between the two, file included, changes that text.
    settings.baseFile = runtime::fileNameText(name);
    settings.sigFile = QStringLiteral("plain, \u00fc");
    settings.fontName = QStringLiteral("Sans");
    settings.sizeText = QStringLiteral("10");
    {
        runtime::SettingsStore store;
        StoredSettings::save(store, settings);
    }
    QVERIFY(!TestFolder::read(m_settingsFile).contains("\xef\xbf\xbd"));
    runtime::SettingsStore store;
    const StoredValues values = StoredSettings::read(store);
    QCOMPARE(runtime::fileNameBytes(values.baseFile), name);
    QCOMPARE(values.sigFile, settings.sigFile);
    QCOMPARE(values.font, QStringLiteral("Sans"));
    QVERIFY(m_lines.isEmpty());
}

void TestSettings::storedForms_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addRow("plain") << QByteArray("Base%20File=/a/b") << QByteArray("/a/b");
    QTest::addRow("quoted") << QByteArray("Base%20File=\" /a, b \"") << QByteArray(" /a, b ");
    QTest::addRow("escaped") << QByteArray("Base%20File=\"C:\\\\x\\\"y\\x41\"") << QByteArray("C:\\x\"yA");
    QTest::addRow("key with a blank") << QByteArray("Base File=/k") << QByteArray("/k");
    // QSettings writes an invalid value this way. It reads as an empty name, not as the literal
    // text.
    QTest::addRow("@Invalid()") << QByteArray("Base%20File=@Invalid()") << QByteArray();
    // QSettings reads a @ByteArray's characters as Latin-1 bytes.
    QTest::addRow("@ByteArray, raw UTF-8") << QByteArray("Base%20File=@ByteArray(/j\xc3\xbc)") << QByteArray("/j\xfc");
    QTest::addRow("@ByteArray, escaped 8-bit")
        << QByteArray("Base%20File=@ByteArray(/caf\\xe9)") << QByteArray("/caf\xe9");
    // A value stored as another type than text gives its text form, here "7".
    QTest::addRow("@Variant") << QByteArray("Base%20File=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\a)") << QByteArray("7");
    QTest::addRow("doubled @") << QByteArray("Base%20File=@@x") << QByteArray("@x");
    QTest::addRow("8-bit, raw") << QByteArray("Base%20File=/caf\xe9") << QByteArray("/caf\xe9");
    QTest::addRow("8-bit, raw, quoted") << QByteArray("Base%20File=\"/\xe9 \"") << QByteArray("/\xe9 ");
    QTest::addRow("UTF-8") << QByteArray("Base%20File=/caf\xc3\xa9") << QByteArray("/caf\xc3\xa9");
}

// Each form the file format holds reads as the same name before a save and
// after it; what a save writes is UTF-8 that QSettings reads as that name.
void TestSettings::storedForms()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    // The Font line after the tested one shows whether an odd form spoils the line that follows
    // it.
    TestFolder::writeFile(m_settingsFile, "[Default]\n" + line + "\nFont=Sans\n");
    const QString baseFile = QStringLiteral("Base File");
    {
        runtime::SettingsStore store;
        QCOMPARE(runtime::fileNameBytes(store.get(baseFile, QString())), name);
        // Saves an unrelated key, then reads the name once more from the same store. A store
        // opened on the new file checks it again further down.
        store.save(QStringLiteral("Bold"), QStringLiteral("1"));
        QCOMPARE(runtime::fileNameBytes(store.get(baseFile, QString())), name);
    }
    const QByteArray saved = TestFolder::read(m_settingsFile);
    // The raw 8-bit rows put bytes into the file that are not UTF-8. After the save the whole file
    // must be valid, so such bytes have to be written in an escaped form.
    QVERIFY2(QUtf8StringView(saved).isValidUtf8(), saved.constData());
    QVERIFY2(saved.contains("\nFont=Sans\n"), saved.constData());
    runtime::SettingsStore store;
    QCOMPARE(runtime::fileNameBytes(store.get(baseFile, QString())), name);
    QCOMPARE(store.get(QStringLiteral("Bold"), QString()), QStringLiteral("1"));

    // Written by the store from the name, read by QSettings itself.
    store.save(baseFile, runtime::fileNameText(name));
    // A plain QSettings reads the file without help from the store, which shows that the store
    // keeps to the real format.
    QSettings file(m_settingsFile, QSettings::IniFormat);
    const QVariant value = file.value(QStringLiteral("Default/Base File"));
    // The value may come back as a byte array or as a string, and both are brought to bytes for
    // the comparison. A string could not carry bytes that are not UTF-8.
    QCOMPARE(value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8(), name);
    QVERIFY(m_lines.isEmpty());
}

// A Sig File or Base File that ends in any byte from 0x80 to 0xFF, stored
// raw, is read, saved and read again as itself, never without that byte.
void TestSettings::everyLastByteIsKept()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    // Covers all 128 bytes above ASCII. An int counts them, since an 8-bit counter could not go
    // past 0xFF to end the loop.
    for (int last = 0x80; last <= 0xff; ++last) {
        // The byte is the last one of the line. Many of these values begin a longer UTF-8
        // sequence, and a decoder that waits for the rest could drop them without a word.
        const QByteArray base = "/home/caf" + QByteArray(1, char(last));
        const QByteArray live = "~/sig" + QByteArray(1, char(last));
        TestFolder::writeFile(m_settingsFile, "[Default]\nBase%20File=" + base + "\nSig%20File=" + live + "\n");
        WorkingSettings settings;
        {
            runtime::SettingsStore store;
            const StoredValues values = StoredSettings::read(store);
            QCOMPARE(runtime::fileNameBytes(values.baseFile), base);
            QCOMPARE(runtime::fileNameBytes(values.sigFile), live);
            // The names go from the read to the save as text, never as bytes, so the text form
            // alone has to carry the odd byte.
            settings.baseFile = values.baseFile;
            settings.sigFile = values.sigFile;
            settings.fontName = QStringLiteral("Sans");
            settings.sizeText = QStringLiteral("10");
            StoredSettings::save(store, settings);
        }
        // The store that saved is gone by now, so these values come from the file it wrote.
        runtime::SettingsStore store;
        const StoredValues values = StoredSettings::read(store);
        QCOMPARE(runtime::fileNameBytes(values.baseFile), base);
        QCOMPARE(runtime::fileNameBytes(values.sigFile), live);
    }
    QVERIFY(m_lines.isEmpty());
}

// Runs without a GUI application and so needs no display, which works because FakeQuoteBox stands
// in for the window.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
