// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Palettes.h"
#include "tests/Places.h"
#include "tests/ProgramFixture.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/QuoteBox.h"
#include "app/SetupDialog.h"
#include "app/widgets/CaptionFrame.h"
#include "app/widgets/ColourSwatch.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"
#include "runtime/gui/Layout.h"
#include "runtime/gui/MessageBox.h"
#include "runtime/ProcessExit.h"
#include "runtime/ProgramFolder.h"
#include "runtime/SettingsStore.h"
#include "runtime/StandardError.h"
#include "runtime/WriteLock.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Texts = QMap<QString, QString>;

// The eight settings that storedTexts() asks the store for. The tests compare its result with a
// whole map, so a setting left out here would drop out of those comparisons and a wrong saved
// value under it would pass unnoticed.
const QStringList keys{QStringLiteral("SigQuotes"),  QStringLiteral("Base File"), QStringLiteral("Sig File"),
                       QStringLiteral("BackColour"), QStringLiteral("Font"),      QStringLiteral("Size"),
                       QStringLiteral("Bold"),       QStringLiteral("Italic")};

// The colour that each colour index stands for.
runtime::Colour colourOf(int index)
{
    // Position in the array is the colour index, and swatchNames further down uses the same order:
    // index 4 is (128, 0, 0), named "Maroon" there. Reordering one without the other breaks the
    // tests that use both.
    static const QColor palette[16] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    // Index 16 lies one past the array, so it is tested before the lookup. It stands for a palette
    // role instead of a fixed colour, which is why the tests call resolved() where they need an
    // actual QColor. The index has to be 0 to 16; refused stored values such as 17 or -1 do not
    // come here, because their rows expect the default 16.
    return index == 16 ? runtime::Colour::system(QPalette::ToolTipBase) : runtime::Colour::fixed(palette[index]);
}

// What the settings load leaves in the holders; the defaults unless a case
// says otherwise.
struct Loaded
{
    // Whether the enable check box is ticked after the load.
    bool enable = false;
    // Kept apart from enable because the two can differ: a stored SigQuotes of 2 ticks the box but
    // leaves this false, while a stored 1 sets both. OK in the dialog does not change it.
    bool enabledAtStart = false;
    QString base = QStringLiteral("C:\\Mail\\sigbase.txt");
    QString sig = QStringLiteral("C:\\Mail\\sig.txt");
    // A colour index as colourOf() takes it; 16 is the default swatch.
    int colour = 16;
    QString fontName = QStringLiteral("MS Sans Serif");
    // The number the quote box font reports. It may be one that cannot be drawn, such as 0 or -2;
    // the font then draws at 10 points while still reporting this value.
    double size = 10;
    // The text in the size box, which is also what OK saves. It is held separately because it can
    // be shorter than the number: a stored 10.33333 gives the size 10.33333 but the text
    // "10.3333".
    QString sizeText = QStringLiteral("10");
    bool bold = false;
    bool italic = false;
};

// Counts the font changes that a widget is told of.
class FontChanges : public QObject
{
public:
    // Counting begins here, so the moment of construction matters: a font change the widget went
    // through earlier is not counted. The one test that uses this makes it after the window is
    // built and before load().
    explicit FontChanges(QWidget *widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt sends this event to a widget after its font has changed, so two setters called in
        // turn that both change the font would count as two.
        if (event->type() == QEvent::FontChange)
            ++count;
        // False passes the event on, so the widget still reacts to its new font as it would
        // without the counter.
        return false;
    }
};

// A family name as users know it: without the foundry tag that Qt adds
// where several foundries provide the family ("C059 [urw]").
QString familyName(const QString &qtFamily)
{
    // The pattern is tied to the end of the name and takes the space before the bracket with it,
    // so "C059 [urw]" becomes "C059" and a name without a tag stays as it is. It is static so that
    // the expression is built once, since this runs for each installed family.
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    // remove() changes the string it is called on, hence the copy of the const argument.
    return QString(qtFamily).remove(foundry);
}

// Lists the installed families under their plain names. Two entries that differ in the foundry tag
// alone fall together into one, which is what the font list of the dialog is expected to show. The
// order is that of the first appearance in Qt's list; a test that compares with sorted entries
// sorts this too.
QStringList familiesOnce()
{
    QStringList families;
    const QStringList all = QFontDatabase::families();
    for (const QString &family : all) {
        // The comparison is made on the shortened name, so the second foundry of a family finds
        // the first one's entry and adds nothing.
        if (!families.contains(familyName(family)))
            families << familyName(family);
    }
    return families;
}

// The family that a control draws with.
QString drawnFamily(const QWidget *control)
{
    // QFontInfo gives the family the font matching settled on, while font().family() would give
    // back the name that was asked for, installed or not.
    return familyName(QFontInfo(control->font()).family());
}

// What the quote box font reads back for the name it was given: the name
// itself where it is an installed family, else the family it draws with.
QString readBack(const QString &given, const QWidget *control)
{
    // The lookup is case-sensitive on purpose: "dejavu sans" is not in the list, so the drawn
    // family, spelled as installed, is expected instead.
    return familiesOnce().contains(given) ? given : drawnFamily(control);
}

// Compares two pictures by their visible pixels, whatever format each was grabbed or painted in.
bool sameImage(const QImage &a, const QImage &b)
{
    // RGB32 has no meaningful alpha, so both sides are brought to it first. QImage's comparison
    // then covers the size and each pixel's colour.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Lets a Loaded travel through a test data column and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace that holds the struct.
Q_DECLARE_METATYPE(Loaded)

class TestSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these three by their names: initTestCase() runs once before the first test,
    // init() before and cleanup() after each test function, and again for each data row of it.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the remaining slots as tests. A slot whose name ends in _data is not a test of
    // its own: it fills the table for the test of the same name, which then runs once for each
    // row.
    void createdHiddenOnFirstUse();
    void mainWindowOkSignsWithTheStoredValues_data();
    void mainWindowOkSignsWithTheStoredValues();
    void mainWindowOkReportsALockThatIsNoFile();
    void loadChangesTheQuoteBoxFontOnce_data();
    void loadChangesTheQuoteBoxFontOnce();
    void dialogWindow();
    void layout_data();
    void layout();
    void earlierControlsLieInFront();
    void captionsFit();
    void largerDesktopFontEnlargesTheWindows_data();
    void largerDesktopFontEnlargesTheWindows();
    void contents();
    void storedValuesLoadAndOkWritesThemBack_data();
    void storedValuesLoadAndOkWritesThemBack();
    void swatchThenCancelThenOk();
    void defaultSwatchFollowsThePalette();
    void cancelKeepsTheWorkingCopy_data();
    void cancelKeepsTheWorkingCopy();
    void okAppliesTheFont_data();
    void okAppliesTheFont();
    void enterAndEscape_data();
    void enterAndEscape();
    void tabOrder();
    void accessibleNames();
    void swatchFromTheKeyboard();
    void fontListFilledOnceAtFirstShowing();
    void failingSaveStopsTheProgram();
    void failingRestoreStopsBeforeTheSave();
    void wildcardNames_data();
    void wildcardNames();
    void mainWindowOkReadsTheDialog();
    void storedNamesKeepTheirBytes();
    void signatureChecksAtOk_data();
    void signatureChecksAtOk();
    void hiddenDialogDoesNotHoldTheProgram();
    void fontReadsBackWhatItTook_data();
    void fontReadsBackWhatItTook();
    void substituteAskedForDrawsTheSameFace_data();
    void substituteAskedForDrawsTheSameFace();
    void sizeEntryFollowsTheText_data();
    void sizeEntryFollowsTheText();
    void framesAsDesigned();
    void designFontHoldsUnderALargerApplicationFont();
    void focusShows();
    void quoteTextContrasts_data();
    void quoteTextContrasts();
    void swatchesAndCombosToAScreenReader();
    void checkBoxesToggleInTheirWholeRectangle_data();
    void checkBoxesToggleInTheirWholeRectangle();

private:
    // The running program as the tests see it: the main window, its folder, the message boxes
    // shown, the error lines and the exit status. init() starts it and cleanup() finishes it, so
    // nothing in it carries over from one data row to the next.
    ProgramFixture m_program;
    // Path of the settings file, asked for anew in init(). Tests look at the file itself through
    // this path to tell whether anything was written, which the store's own interface would not
    // show.
    QString m_settingsFile;

    void store(const Texts &texts);
    Texts storedTexts();
    // Presses Setup... and runs body while the dialog is shown modally.
    // Returns whether the dialog was still shown after body; it is hidden
    // then, so that no test is left waiting.
    bool whileShown(const std::function<void(SetupDialog &)> &body);
};

// Runs before any window exists, so the windows of all tests are built with the design font in
// place. The tests that change the application font put it back through a scope guard, since this
// is not run again between tests.
void TestSetup::initTestCase()
{
    // The fonts the program itself starts with.
    runtime::useDesignDefaultFont();
}

void TestSetup::init()
{
    // Starts the program's surroundings with one quotation; the windows are made later by each
    // test, so that it can put settings and files in place first.
    m_program.start("A quotation\r\n");
    m_settingsFile = runtime::SettingsStore().fileName();
    // A settings file left from an earlier run would count as stored values. With it gone, a test
    // that stores nothing sees the defaults, and the checks that the file does not exist mean
    // something.
    QFile::remove(m_settingsFile);
}

// Runs after a failed test as well, so whatever a test left at the settings path is cleared before
// the next one starts.
void TestSetup::cleanup()
{
    m_program.finish();
    // One test puts a folder where the settings file belongs. This call removes that folder and
    // does nothing for a regular file, while QFile::remove() below takes the regular file and does
    // nothing for a folder, so between them either kind is gone.
    QDir(m_settingsFile).removeRecursively();
    QFile::remove(m_settingsFile);
    // A window that outlives its test fails it here, hidden ones included, so the main window with
    // its dialog and any other window a test makes have to be destroyed by now.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Puts settings in place before the program reads them, so it has to be called ahead of the
// window's load; a later call would not reach the values already loaded. It goes through the
// program's own store, which keeps the tests free of the file's format.
void TestSetup::store(const Texts &texts)
{
    runtime::SettingsStore settings;
    // QMap iterates in key order, so the order in which a test lists its settings makes no
    // difference. An empty map saves nothing.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        settings.save(it.key(), it.value());
}

// Reads back what is stored now, through a new store object instead of any state the window holds.
// A key that is not stored is left out of the map, while a key stored with an empty text gets an
// empty entry.
Texts TestSetup::storedTexts()
{
    runtime::SettingsStore settings;
    Texts texts;
    for (const QString &key : keys) {
        // The fallback is a text no test stores, which is how a missing key is told from one
        // stored empty, such as a font name of "".
        const QString text = settings.get(key, QStringLiteral("<none>"));
        if (text != QLatin1String("<none>"))
            texts[key] = text;
    }
    return texts;
}

// The click on Setup... does not return until the dialog is hidden again, so body has to be queued
// before it and run inside the dialog's own event loop. A failing QVERIFY or QCOMPARE in body
// leaves just the lambda. The dialog then usually stays open, this returns true, and the caller's
// QVERIFY(!whileShown(...)) ends the test as well.
bool TestSetup::whileShown(const std::function<void(SetupDialog &)> &body)
{
    bool stillShown = false;
    bool ran = false;
    // A zero timer fires the next time events are processed, which is in the modal loop that the
    // click below starts. The captured locals live on meanwhile because this function is still
    // waiting in that click.
    QTimer::singleShot(0, this, [&] {
        // The cast gives null when no modal window is open or when another one is, and body is
        // then not run.
        auto *dialog = qobject_cast<SetupDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Set before body runs, so a body that stops at a failed check still counts as run.
        ran = true;
        body(*dialog);
        // Body is expected to close the dialog through one of its own controls. If it has not, the
        // dialog is hidden here, because the click below would otherwise never return.
        if (dialog->isVisible()) {
            stillShown = true;
            dialog->hide();
        }
    });
    // Blocks for as long as the dialog is shown; the timer's lambda does its work during this
    // call.
    QTest::mouseClick(m_program.form->setupButton, Qt::LeftButton);
    if (!ran)
        qWarning("the setup dialog was not shown modally");
    return stillShown;
}

void TestSetup::createdHiddenOnFirstUse()
{
    // Built by hand instead of through loadedForm(), so that construction and load() can be looked
    // at one by one.
    m_program.form = std::make_unique<MainWindow>(QuoteSources());
    QVERIFY(m_program.form->load());
    // The load keeps the dialog's values; the dialog is made when first
    // needed.
    QVERIFY(!m_program.form->findChild<SetupDialog *>());
    // The first call makes the dialog as a child of the window, and the two comparisons after it
    // show that further calls return that same object.
    SetupDialog *dialog = m_program.form->setupDialog();
    QCOMPARE(m_program.form->findChild<SetupDialog *>(), dialog);
    QCOMPARE(m_program.form->setupDialog(), dialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_program.errorLines.isEmpty());
    // The load reads the store and writes nothing.
    QVERIFY(!QFile::exists(m_settingsFile));
}

void TestSetup::mainWindowOkSignsWithTheStoredValues_data()
{
    QTest::addColumn<QString>("sigQuotes");
    QTest::addColumn<bool>("signs");

    QTest::addRow("enabled") << QStringLiteral("1") << true;
    // Any usable number other than 0 switches signing on; a text that is no number falls back to
    // the default, which is off.
    QTest::addRow("enabled with another number") << QStringLiteral("2") << true;
    QTest::addRow("disabled") << QStringLiteral("0") << false;
    QTest::addRow("unusable, so disabled") << QStringLiteral("on") << false;
}

void TestSetup::loadChangesTheQuoteBoxFontOnce_data()
{
    // The stored texts, then the four font properties the quote box should report after the load.
    // Sizes that cannot be drawn are expected back unchanged, since the report is separate from
    // the drawing.
    QTest::addColumn<Texts>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // Builds the four font settings from plain literals, so that a row shows its values in the
    // order name, size, bold, italic.
    const auto texts = [](const char *font, const char *size, const char *bold, const char *italic) {
        return Texts{{QStringLiteral("Font"), QString::fromUtf8(font)},
                     {QStringLiteral("Size"), QString::fromUtf8(size)},
                     {QStringLiteral("Bold"), QString::fromUtf8(bold)},
                     {QStringLiteral("Italic"), QString::fromUtf8(italic)}};
    };
    // An empty map leaves the store without these keys, so the expected values are the design
    // defaults.
    QTest::addRow("nothing stored") << Texts() << QStringLiteral("MS Sans Serif") << 10.0 << false << false;
    QTest::addRow("every property stored")
        << texts("DejaVu Serif", "12.5", "1", "1") << QStringLiteral("DejaVu Serif") << 12.5 << true << true;
    QTest::addRow("size the font cannot take")
        << texts("DejaVu Sans", "0", "0", "1") << QStringLiteral("DejaVu Sans") << 0.0 << false << true;
    QTest::addRow("size beyond drawing") << texts("No Such Font", "5000", "1", "0") << QStringLiteral("No Such Font")
                                         << 5000.0 << true << false;
    QTest::addRow("empty name") << texts("", "9", "0", "0") << QString() << 9.0 << false << false;
}

// The load gives the quote box its whole font in one change, the same font
// that the four properties set in turn give a quote box with its design
// font; it has no other font change before.
void TestSetup::loadChangesTheQuoteBoxFontOnce()
{
    QFETCH(Texts, stored);
    QFETCH(QString, name);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    store(stored);

    m_program.form = std::make_unique<MainWindow>(QuoteSources());
    MainWindow &form = *m_program.form;
    // A second, independent text box that takes the same properties one at a time. Its final font
    // is the yardstick for the single change that the load makes.
    QPlainTextEdit stepwise;
    stepwise.setFont(QuoteBox::designFont());
    runtime::setFontName(&stepwise, name);
    runtime::setFontSize(&stepwise, size);
    runtime::setFontBold(&stepwise, bold);
    runtime::setFontItalic(&stepwise, italic);

    // The form design gives it none of its own.
    QVERIFY(!form.quoteBox->testAttribute(Qt::WA_SetFont));
    // Installed between construction and load(), so the count covers the load alone. The check
    // before it makes sure the window did not already set a font while it was being built.
    const FontChanges changes(form.quoteBox);
    QVERIFY(form.load());
    // Exactly one: a load that set name, size, bold and italic in turn would raise the count for
    // each property that differs from the font before it.
    QCOMPARE(changes.count, 1);
    QCOMPARE(form.quoteBox->font(), stepwise.font());
    // An uninstalled or empty name reads back as the family drawn instead.
    QCOMPARE(runtime::fontName(form.quoteBox), runtime::fontName(&stepwise));
    // font().family() is the name that was requested, with the design family replaced by its
    // substitute; fontName(), compared above, is what the font reads back. The two differ for a
    // name that is not installed.
    QCOMPARE(form.quoteBox->font().family(), runtime::familyToRequest(name));
    QCOMPARE(runtime::fontSize(form.quoteBox), size);
    QCOMPARE(runtime::fontBold(form.quoteBox), bold);
    QCOMPARE(runtime::fontItalic(form.quoteBox), italic);
}

// A run that goes from start-up straight to OK, the setup dialog never
// shown, signs with the stored switch and paths.
void TestSetup::mainWindowOkSignsWithTheStoredValues()
{
    QFETCH(QString, sigQuotes);
    QFETCH(bool, signs);

    const QByteArray base("Jo Writer\r\n");
    const QByteArray old("old\r\n");
    // Stored as bare file names below, so the signing also shows that relative names are looked up
    // in the program's folder.
    m_program.folder->write(QStringLiteral("my base.txt"), base);
    const QString live = m_program.folder->write(QStringLiteral("my sig.txt"), old);
    store({{QStringLiteral("SigQuotes"), sigQuotes},
           {QStringLiteral("Base File"), QStringLiteral("my base.txt")},
           {QStringLiteral("Sig File"), QStringLiteral("my sig.txt")},
           {QStringLiteral("BackColour"), QStringLiteral("4")}});
    // Kept as bytes so that the comparison after OK shows the main window's OK leaves the settings
    // file exactly as it was, not merely equal in its values.
    const QByteArray storedFile = TestFolder::read(m_settingsFile);

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // Shows that the stored settings did reach the window before OK is pressed.
    QCOMPARE(runtime::background(form->quoteBox), colourOf(4));
    QTest::mouseClick(form->okButton, Qt::LeftButton);
    QCOMPARE(m_program.endStatus, std::optional<int>(0));
    // Signing replaces the whole file: the old line is gone and the content is the base text, the
    // quotation and a line end, so "Jo Writer", then the quotation, each on its own line. Switched
    // off, the old bytes stay.
    QCOMPARE(TestFolder::read(live), signs ? base + form->quoteText() + "\r\n" : old);
    QCOMPARE(TestFolder::read(m_settingsFile), storedFile);
    QVERIFY(m_program.boxes.isEmpty());
    // The working copy is the main window's: signing needs no dialog.
    QVERIFY(!form->findChild<SetupDialog *>());
}

// A lock file that is no regular file is reported in the one box, naming
// it and what it is; nothing is signed, and the program ends with 1.
void TestSetup::mainWindowOkReportsALockThatIsNoFile()
{
    m_program.folder->write(QStringLiteral("base.txt"), "Jo Writer\r\n");
    const QString live = m_program.folder->write(QStringLiteral("sig.txt"), "old\r\n");
    store({{QStringLiteral("SigQuotes"), QStringLiteral("1")},
           {QStringLiteral("Base File"), QStringLiteral("base.txt")},
           {QStringLiteral("Sig File"), QStringLiteral("sig.txt")}});
    const QString lockFile = runtime::WriteLock::lockFile();
    // The path has to be free before a folder can be made there. An earlier signing may have left
    // a regular lock file under this name.
    QFile::remove(lockFile);
    QVERIFY(QDir().mkpath(lockFile));
    // Runs on each way out of the function, also when a check returns early. A folder left at this
    // path would keep later tests from taking the lock.
    const auto remove = qScopeGuard([&lockFile] { QDir().rmdir(lockFile); });

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QTest::mouseClick(form->okButton, Qt::LeftButton);
    // Both paths go into one arg() call, so a percent sign in the first path cannot be taken for
    // the second placeholder. Comparing with a one-element list also shows that no second box came
    // up.
    QCOMPARE(m_program.boxes, QStringList{QStringLiteral("Cannot write file %1: the lock file %2 is a folder, not a "
                                                         "regular file; remove it")
                                              .arg(live, lockFile)});
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
    // The report comes before anything is written, so the signature file still holds its old line.
    QCOMPARE(TestFolder::read(live), QByteArray("old\r\n"));
}

void TestSetup::dialogWindow()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    SetupDialog *dialog = form->setupDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Quotes Setup"));
    // The design size of 6645 by 6510 twips at 15 twips to a pixel, which the test for larger
    // desktop fonts checks again under a scale.
    QCOMPARE(dialog->size(), QSize(443, 434));
    // Equal minimum and maximum make the size fixed; the flag checked further down says the same
    // to the window system.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // A dialog that belongs to the main window: no taskbar entry, and the
    // window manager keeps it above its owner.
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    QCOMPARE(dialog->parentWidget(), form);
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);

    // No control has a font of its own: all take the design font, which
    // the dialog itself holds.
    QCOMPARE(dialog->font(), runtime::designDefaultFont());
    // A control with a font of its own would no longer follow the dialog's font, so the one font
    // set on the dialog has to be enough for the whole window. The attribute is set on a widget as
    // soon as a font is given to it directly.
    const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
    for (const QWidget *control : controls)
        QVERIFY2(!control->testAttribute(Qt::WA_SetFont), qPrintable(control->objectName()));
    // Like the About box, no icon in the title bar.
    const QImage icon = dialog->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // A picture that exists but is fully transparent is what is wanted. With no icon set at all,
    // windowIcon() would fall back to the application's icon and the title bar would show that.
    QVERIFY(!icon.isNull());
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            QCOMPARE(qAlpha(icon.pixel(x, y)), 0);
    }

    // Shown twice because the dialog is hidden and shown again instead of being rebuilt; the
    // second round proves that the place and the modality hold for a later showing too.
    for (int showing = 0; showing < 2; ++showing) {
        QVERIFY(!whileShown([&](SetupDialog &shown) {
            QCOMPARE(&shown, dialog);
            QVERIFY(shown.isModal());
            QCOMPARE(shown.windowModality(), Qt::ApplicationModal);
            // The place is meant relative to the screen, whose corner is not at (0, 0) for a
            // second screen on a desktop of several.
            const QPoint screen = shown.screen()->geometry().topLeft();
            QCOMPARE(shown.geometry().topLeft(), screen + QPoint(145, 55));
            QTest::mouseClick(shown.cancelButton, Qt::LeftButton);
        }));
    }
    // Hidden, never destroyed.
    QCOMPARE(form->setupDialog(), dialog);
    QVERIFY(!dialog->isVisible());
}

void TestSetup::layout_data()
{
    placeColumns();
    // A row holds the object name, the name of the container and the place inside that container.
    // This box overlaps the top edge of Frame1 in the next row; which of them lies in front is
    // checked in earlierControlsLieInFront().
    placeRow("chkEnable", "frmSigSetup", QRect(24, 16, 161, 17));
    placeRow("Frame1", "frmSigSetup", QRect(16, 16, 313, 209));
    // The labels of Frame1 size themselves to their captions.
    placeRow("Label1", "Frame1", QRect(8, 32, 0, 0));
    placeRow("txtBase", "Frame1", QRect(57, 30, 241, 19));
    placeRow("Label2", "Frame1", QRect(8, 66, 0, 0));
    placeRow("txtSig", "Frame1", QRect(57, 64, 241, 19));
    placeRow("lblTip", "Frame1", QRect(16, 96, 281, 97));
    placeRow("Frame2", "frmSigSetup", QRect(16, 232, 313, 97));
    placeRow("Label3", "Frame2", QRect(16, 16, 49, 17));
    // The default swatch stands apart from the grid and is larger, 25 pixels square.
    placeRow("picColour(16)", "Frame2", QRect(80, 16, 25, 25));
    placeRow("Label4", "Frame2", QRect(16, 40, 57, 17));
    // The sixteen swatches form two rows of eight. They are 17 pixels wide but stand 16 apart, so
    // neighbours share one line of pixels. The place of index i is x = 24 + 16 * (i % 8) and y =
    // 56 + 16 * (i / 8); for index 13 that is x = 104 and y = 72.
    placeRow("picColour(0)", "Frame2", QRect(24, 56, 17, 17));
    placeRow("picColour(1)", "Frame2", QRect(40, 56, 17, 17));
    placeRow("picColour(2)", "Frame2", QRect(56, 56, 17, 17));
    placeRow("picColour(3)", "Frame2", QRect(72, 56, 17, 17));
    placeRow("picColour(4)", "Frame2", QRect(88, 56, 17, 17));
    placeRow("picColour(5)", "Frame2", QRect(104, 56, 17, 17));
    placeRow("picColour(6)", "Frame2", QRect(120, 56, 17, 17));
    placeRow("picColour(7)", "Frame2", QRect(136, 56, 17, 17));
    placeRow("picColour(8)", "Frame2", QRect(24, 72, 17, 17));
    placeRow("picColour(9)", "Frame2", QRect(40, 72, 17, 17));
    placeRow("picColour(10)", "Frame2", QRect(56, 72, 17, 17));
    placeRow("picColour(11)", "Frame2", QRect(72, 72, 17, 17));
    placeRow("picColour(12)", "Frame2", QRect(88, 72, 17, 17));
    placeRow("picColour(13)", "Frame2", QRect(104, 72, 17, 17));
    placeRow("picColour(14)", "Frame2", QRect(120, 72, 17, 17));
    placeRow("picColour(15)", "Frame2", QRect(136, 72, 17, 17));
    placeRow("picChosen", "Frame2", QRect(208, 16, 89, 73));
    placeRow("Frame3", "frmSigSetup", QRect(16, 336, 313, 81));
    placeRow("cboFont", "Frame3", QRect(16, 16, 209, 21));
    placeRow("cboSize", "Frame3", QRect(240, 16, 57, 21));
    placeRow("chkBold", "Frame3", QRect(64, 48, 57, 17));
    placeRow("chkItalic", "Frame3", QRect(152, 48, 57, 17));
    placeRow("cmdOK", "frmSigSetup", QRect(344, 24, 81, 25));
    placeRow("cmdCancel", "frmSigSetup", QRect(344, 56, 81, 25));
}

void TestSetup::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const SetupDialog *dialog = form->setupDialog();
    // The fetched place is changed before the comparison: the expected width is the larger of the
    // designed 161 pixels and what the caption needs with the installed font.
    if (name == QLatin1String("chkEnable")) {
        // The switch's caption may grow along the frame's edge to fit.
        place.setWidth(qMax(place.width(), dialog->enableCheckBox->sizeHint().width()));
    }
    checkPlace(dialog, name, container, place);
}

// Measures the texts with the fonts of the machine the test runs on, because the places are fixed
// and a wider font would cut a caption or run it into its neighbour.
void TestSetup::captionsFit()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const SetupDialog *dialog = form->setupDialog();
    // The list needs one element type for check boxes reached through different members, hence the
    // casts to the common base class.
    for (const QAbstractButton *box :
         {static_cast<QAbstractButton *>(dialog->enableCheckBox), static_cast<QAbstractButton *>(dialog->boldCheckBox),
          static_cast<QAbstractButton *>(dialog->italicCheckBox)})
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
    // These labels size themselves to their captions, so their right edge moves with the font
    // while the text box beside them stays put. Touching is not enough: the label has to end
    // before the box begins.
    QVERIFY(dialog->baseFileLabel->geometry().right() < dialog->baseFileEdit->x());
    QVERIFY(dialog->sigFileLabel->geometry().right() < dialog->sigFileEdit->x());
    // The tip wraps, so the question is how tall it becomes at its fixed width. The message
    // carries the height it would need.
    QVERIFY2(dialog->tipLabel->heightForWidth(dialog->tipLabel->width()) <= dialog->tipLabel->height(),
             QByteArray::number(dialog->tipLabel->heightForWidth(dialog->tipLabel->width())));
}

void TestSetup::largerDesktopFontEnlargesTheWindows_data()
{
    // The scale is the desktop size over 12 but never below 1: 9 points still gives 1, and 18
    // points gives 18 / 12 = 1.5.
    QTest::addColumn<double>("desktopPoints");
    QTest::addColumn<double>("scale");
    QTest::newRow("9 points") << 9.0 << 1.0;
    QTest::newRow("12 points") << 12.0 << 1.0;
    QTest::newRow("13 points") << 13.0 << 13.0 / 12;
    QTest::newRow("18 points") << 18.0 << 1.5;
    QTest::newRow("24 points") << 24.0 << 2.0;
}

// A desktop font larger than the usual 12 points enlarges the three windows
// by as much, as a higher dpi would: their layout, fonts and pictures, with
// every caption still whole. The quote box's font reads back as stored.
void TestSetup::largerDesktopFontEnlargesTheWindows()
{
    QFETCH(double, desktopPoints);
    QFETCH(double, scale);
    const QFont before = QApplication::font();
    QFont desktop(QStringLiteral("Sans Serif"));
    desktop.setPointSizeF(desktopPoints);
    // The application font plays the part of the desktop's. It has to be set before
    // useDesignDefaultFont(), and both before any window is made, since the windows take the
    // resulting scale while they are built.
    QApplication::setFont(desktop);
    runtime::useDesignDefaultFont();
    // Puts back both steps in the same order as above: first the application font, then the design
    // font and scale that follow from it. Without this, all later tests would run with enlarged
    // windows.
    const auto restore = qScopeGuard([&] {
        QApplication::setFont(before);
        runtime::useDesignDefaultFont();
    });
    QCOMPARE(runtime::windowScale(), scale);
    // Turns a design length in twips into scaled pixels, 15 twips to a pixel at scale 1. The main
    // window's width of 7470 gives 498 pixels at scale 1 and 747 at scale 1.5. Rounding comes
    // last, on the scaled length, so errors do not add up.
    const auto twips = [scale](int length) { return int(std::lround(length * scale / 15)); };

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(form->size(), QSize(twips(7470), twips(4635)));
    QCOMPARE(form->okButton->geometry(), QRect(twips(4800), twips(4080), twips(1092), twips(372)));
    QCOMPARE(form->okButton->font().pointSizeF(), 8.25 * scale);
    QCOMPARE(form->headingLabel->font().pointSizeF(), 13.5 * scale);
    QVERIFY(form->headingLabel->geometry().right() < form->quoteFrame->geometry().right());
    // Pictures are designed in pixels, so the 32 pixel icon is scaled directly: 32, 48 or 64
    // pixels at the scales 1, 1.5 and 2.
    const int icon = int(std::lround(32 * scale));
    QCOMPARE(form->iconLabel->pixmap().deviceIndependentSize().toSize(), QSize(icon, icon));
    // Works on the window's own two widgets, so the sizes set here show in form->quoteBox.
    QuoteBox look(form->quoteBox, form->quoteFrame);
    look.setFontSize(14);
    // The size reads back without the scale while the widget's font carries it: 14 set at scale
    // 1.5 is reported as 14 and drawn at 21 points. If the scaled value were read back, it would
    // be saved and enlarged again at the next start.
    QCOMPARE(look.fontSize(), 14.0);
    QCOMPARE(form->quoteBox->font().pointSizeF(), 14 * scale);
    // The call that sets the whole font at once has to apply the scale in the same way as the
    // setter for the size alone.
    look.setFont(QStringLiteral("Sans Serif"), 11, true, false);
    QCOMPARE(look.fontSize(), 11.0);
    QCOMPARE(form->quoteBox->font().pointSizeF(), 11 * scale);

    const SetupDialog *dialog = form->setupDialog();
    QCOMPARE(dialog->size(), QSize(twips(6645), twips(6510)));
    QCOMPARE(dialog->okButton->font().pointSizeF(), 8.25 * scale);
    for (const QAbstractButton *box :
         {static_cast<QAbstractButton *>(dialog->enableCheckBox), static_cast<QAbstractButton *>(dialog->boldCheckBox),
          static_cast<QAbstractButton *>(dialog->italicCheckBox)})
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
    QVERIFY(dialog->baseFileLabel->geometry().right() < dialog->baseFileEdit->x());
    QVERIFY(dialog->tipLabel->heightForWidth(dialog->tipLabel->width()) <= dialog->tipLabel->height());

    // Made while the larger font is in force, since its size too comes from the scale.
    const AboutBox about;
    QCOMPARE(about.size(), QSize(twips(5100), twips(4155)));
    QCOMPARE(about.iconLabel->pixmap().deviceIndependentSize().toSize(), QSize(icon, icon));
    for (const QLabel *label : about.findChildren<QLabel *>()) {
        // For an empty or wrapping label the right edge says nothing about a cut text; the
        // wrapping tip is checked by its height after the loop.
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        QVERIFY2(label->geometry().right() < about.width(), qPrintable(label->objectName()));
    }
    QVERIFY(about.tipLabel->heightForWidth(about.tipLabel->width()) <= about.tipLabel->height());
}

void TestSetup::earlierControlsLieInFront()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    SetupDialog *dialog = form->setupDialog();
    // The check box stands over the top edge of Frame1, as its caption.
    const QPoint onTheEdge = dialog->enableCheckBox->geometry().center();
    QVERIFY(dialog->filesFrame->geometry().contains(onTheEdge));
    QCOMPARE(dialog->childAt(onTheEdge), dialog->enableCheckBox);
    // The frame draws its line behind the box, and the line would show through the caption unless
    // the box fills its own background.
    QVERIFY(dialog->enableCheckBox->autoFillBackground());
    // Neighbouring swatches overlap; the lower index lies in front.
    QCOMPARE(dialog->colourFrame->childAt(40, 60), dialog->swatches[0]);
    QCOMPARE(dialog->colourFrame->childAt(30, 72), dialog->swatches[0]);
    QCOMPARE(dialog->colourFrame->childAt(136, 60), dialog->swatches[6]);
}

// Checks the dialog as it stands before its first showing, then shows it twice to type into the
// size box. The font list is still empty at that point because it is filled when the dialog is
// shown.
void TestSetup::contents()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    SetupDialog *dialog = form->setupDialog();
    QCOMPARE(dialog->enableCheckBox->text(), QStringLiteral("Enable Auto Signature quotes"));
    QCOMPARE(dialog->filesFrame->title(), QString());
    QCOMPARE(dialog->baseFileLabel->text(), QStringLiteral("Base file:"));
    QCOMPARE(dialog->sigFileLabel->text(), QStringLiteral("Sig file:"));
    QCOMPARE(dialog->colourFrame->title(), QStringLiteral("Background Colour"));
    QCOMPARE(dialog->defaultLabel->text(), QStringLiteral("Default:"));
    QCOMPARE(dialog->customLabel->text(), QStringLiteral("Custom:"));
    QCOMPARE(dialog->fontFrame->title(), QStringLiteral("Font"));
    QCOMPARE(dialog->boldCheckBox->text(), QStringLiteral("Bold"));
    QCOMPARE(dialog->italicCheckBox->text(), QStringLiteral("Italic"));
    QCOMPARE(dialog->okButton->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->cancelButton->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog->okButton->isDefault());
    QVERIFY(!dialog->cancelButton->isDefault());

    // Two paragraphs with an empty line between them.
    QCOMPARE(dialog->tipLabel->text(),
             QStringLiteral(
                 "Tip: Make a copy of the file your e-mail program uses for your signature. Give this file a "
                 "name like sigbase.txt. Enter this as the 'base file'.\r\n\r\nEnter the original file which "
                 "your e-mail program uses as the 'Sig file'."));
    QVERIFY(dialog->tipLabel->wordWrap());
    QCOMPARE(dialog->tipLabel->frameShape(), QFrame::Box);

    QCOMPARE(dialog->swatches.size(), 17);
    for (int i = 0; i < 17; ++i) {
        // A swatch's own index has to match its position in the list, since the tests and the
        // setting both address colours by that number.
        QCOMPARE(dialog->swatches[i]->index(), i);
        QCOMPARE(runtime::background(dialog->swatches[i]), colourOf(i));
    }

    QVERIFY(!dialog->fontComboBox->isEditable());
    QCOMPARE(dialog->fontComboBox->count(), 0);
    QVERIFY(dialog->sizeComboBox->isEditable());
    QStringList sizes;
    for (int i = 0; i < dialog->sizeComboBox->count(); ++i)
        sizes << dialog->sizeComboBox->itemText(i);
    QCOMPARE(sizes, QStringLiteral("8 9 10 11 12 14 16 18 20 22 24 28 32 36 40 48 72").split(u' '));

    // Any typed text stays the box's text as typed, not completed to an
    // entry that it begins, and joins no list; Enter there presses OK.
    const std::pair<QString, QString> typedAndStored[] = {{QStringLiteral("1"), QStringLiteral("1")},
                                                          {QStringLiteral("13 big"), QStringLiteral("13")}};
    for (const auto &[typed, stored] : typedAndStored) {
        // The names come from a structured binding, so typed is captured through an explicit
        // reference of its own.
        QVERIFY(!whileShown([&, &typed = typed](SetupDialog &shown) {
            // Typing as a user does, in the active window.
            QApplication::setActiveWindow(&shown);
            // Focus and key handling depend on the window being active, which the window system
            // grants some time after the request, so the test waits for it.
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            shown.sizeComboBox->setFocus();
            shown.sizeComboBox->lineEdit()->selectAll();
            QTest::keyClicks(shown.sizeComboBox->lineEdit(), typed);
            QCOMPARE(shown.sizeComboBox->currentText(), typed);
            QTest::keyClick(shown.sizeComboBox->lineEdit(), Qt::Key_Return);
        }));
        // Still the seventeen designed sizes: Enter in an editable combo box could otherwise add
        // the typed text to its list.
        QCOMPARE(dialog->sizeComboBox->count(), 17);
        QCOMPARE(dialog->sizeComboBox->currentText(), typed);
        QCOMPARE(storedTexts().value(QStringLiteral("Size")), stored);
    }
}

void TestSetup::storedValuesLoadAndOkWritesThemBack_data()
{
    QTest::addColumn<Texts>("stored");
    QTest::addColumn<Loaded>("loaded");
    // The keys whose stored value cannot be used.
    QTest::addColumn<QStringList>("refused");
    // Whether the user unticks chkEnable before OK.
    QTest::addColumn<bool>("untick");

    const auto text = [](const char *s) { return QString::fromUtf8(s); };
    // Starts each row from the defaults of Loaded and lets the row change what its stored texts
    // change, so a row states just its difference. The change may be empty, as for values that are
    // refused and so leave the defaults.
    const auto row = [&](const char *name, const Texts &stored, const std::function<void(Loaded &)> &change,
                         const QStringList &refused = {}, bool untick = false) {
        Loaded loaded;
        change(loaded);
        QTest::addRow("%s", name) << stored << loaded << refused << untick;
    };

    row("nothing stored", {}, [](Loaded &) {});
    row("everything stored",
        {{text("SigQuotes"), text("1")},
         {text("Base File"), text("D:\\Sig Files\\base.txt")},
         {text("Sig File"), text("D:\\Sig Files\\sig.txt")},
         {text("BackColour"), text("4")},
         {text("Font"), text("DejaVu Sans")},
         {text("Size"), text("12")},
         {text("Bold"), text("1")},
         {text("Italic"), text("1")}},
        [&](Loaded &l) {
            l.enable = l.enabledAtStart = true;
            l.base = text("D:\\Sig Files\\base.txt");
            l.sig = text("D:\\Sig Files\\sig.txt");
            l.colour = 4;
            l.fontName = text("DejaVu Sans");
            l.size = 12;
            l.sizeText = text("12");
            l.bold = l.italic = true;
        });
    row(
        "SigQuotes 1, unticked later", {{text("SigQuotes"), text("1")}},
        [](Loaded &l) { l.enable = l.enabledAtStart = true; }, {}, true);
    // Enabled, yet not counted as enabled at the start: that second flag is expected for a stored
    // 1 and not for a 2. OK then saves the plain 1.
    row("SigQuotes 2", {{text("SigQuotes"), text("2")}}, [](Loaded &l) { l.enable = true; });
    row("palette colour 0", {{text("BackColour"), text("0")}}, [](Loaded &l) { l.colour = 0; });
    row("palette colour 15", {{text("BackColour"), text("15")}}, [](Loaded &l) { l.colour = 15; });
    // Loaded in full but shown, and so saved, with six significant digits.
    row("fractional size", {{text("Size"), text("10.33333")}}, [&](Loaded &l) {
        l.size = 10.33333;
        l.sizeText = text("10.3333");
    });
    row("uninstalled font", {{text("Font"), text("No Such Font")}},
        [&](Loaded &l) { l.fontName = text("No Such Font"); });
    row("font name in other case", {{text("Font"), text("dejavu sans")}},
        [&](Loaded &l) { l.fontName = text("dejavu sans"); });
    row("empty font name", {{text("Font"), QString()}}, [](Loaded &l) { l.fontName.clear(); });
    // Zero and the negative size below are usable numbers and are not refused. The font reports
    // them as they are and draws at 10 points instead.
    row("size 0", {{text("Size"), text("0")}}, [&](Loaded &l) {
        l.size = 0;
        l.sizeText = text("0");
    });
    row("negative size", {{text("Size"), text("-2")}}, [&](Loaded &l) {
        l.size = -2;
        l.sizeText = text("-2");
    });
    // One above the highest index. The load reports the key with its value and keeps the default
    // colour.
    row("BackColour 17", {{text("BackColour"), text("17")}}, [](Loaded &) {}, {text("BackColour")});
    // One bad value does not stop the load from looking at the others. The refused keys are listed
    // in the order in which their error lines are expected.
    row("unusable values",
        {{text("SigQuotes"), text("abc")},
         {text("BackColour"), text("-1")},
         {text("Size"), text("big")},
         {text("Bold"), text("x")},
         {text("Italic"), text("yes")}},
        [](Loaded &) {}, {text("SigQuotes"), text("BackColour"), text("Size"), text("Bold"), text("Italic")});
}

// Follows one set of stored texts the whole way: into the store, through the load into the dialog
// and the quote box, and back to the store through OK. Each stage is compared with the same
// Loaded, so a value lost on the way shows at the stage that lost it.
void TestSetup::storedValuesLoadAndOkWritesThemBack()
{
    QFETCH(Texts, stored);
    QFETCH(Loaded, loaded);
    QFETCH(QStringList, refused);
    QFETCH(bool, untick);

    store(stored);
    // Taken so that the comparison after the load can show that loading rewrites nothing, not even
    // values it refused.
    const QByteArray storedFile = TestFolder::read(m_settingsFile);
    // The signature files named exist (in the program's folder, where the
    // relative names resolve), so the checks at OK leave the box as it is.
    for (const QString &path : {loaded.base, loaded.sig})
        m_program.folder->write(path, "Jo Writer\r\n");
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    SetupDialog *dialog = form->setupDialog();

    QCOMPARE(dialog->enableCheckBox->isChecked(), loaded.enable);
    QCOMPARE(dialog->settings().enabledAtStart, loaded.enabledAtStart);
    QCOMPARE(dialog->baseFileEdit->text(), loaded.base);
    QCOMPARE(dialog->sigFileEdit->text(), loaded.sig);
    QCOMPARE(int(dialog->settings().chosenColour), loaded.colour);
    QCOMPARE(runtime::background(dialog->preview), colourOf(loaded.colour));
    QCOMPARE(runtime::background(form->quoteBox), colourOf(loaded.colour));
    QCOMPARE(runtime::background(form->quoteFrame), colourOf(loaded.colour));
    // The text box paints its background with the Base role, so the role has to carry the actual
    // colour next to the setting compared above.
    QCOMPARE(form->quoteBox->palette().color(QPalette::Base), colourOf(loaded.colour).resolved());
    // The name goes to the font as stored (the design family as the
    // substitute it draws with); it reads back as what the font took.
    QCOMPARE(form->quoteBox->font().family(), runtime::familyToRequest(loaded.fontName));
    // The family the dialog is expected to select and OK to save. For an uninstalled name this is
    // the family drawn, so such a stored name does not survive an OK.
    const QString fontList = readBack(loaded.fontName, form->quoteBox);
    QCOMPARE(runtime::fontName(form->quoteBox), fontList);
    QCOMPARE(runtime::fontSize(form->quoteBox), loaded.size);
    // Where the reported size cannot be drawn, here 0 and -2, the font keeps 10 points.
    QCOMPARE(form->quoteBox->font().pointSizeF(), loaded.size > 0 ? loaded.size : 10.0);
    QCOMPARE(runtime::fontBold(form->quoteBox), loaded.bold);
    QCOMPARE(runtime::fontItalic(form->quoteBox), loaded.italic);
    QCOMPARE(dialog->sizeComboBox->currentText(), loaded.sizeText);
    QCOMPARE(dialog->boldCheckBox->isChecked(), loaded.bold);
    QCOMPARE(dialog->italicCheckBox->isChecked(), loaded.italic);

    // One line for each refused value and none for anything else; the number is compared first so
    // that the loop below cannot run past the end of the lines.
    QCOMPARE(m_program.errorLines.size(), refused.size());
    for (int i = 0; i < refused.size(); ++i) {
        // The line has to name the key in quotes, and the check after it looks for the refused
        // text in quotes as well, so the user can find the entry in the file.
        QVERIFY2(m_program.errorLines[i].contains(QLatin1Char('"') + refused[i] + QLatin1Char('"')),
                 qPrintable(m_program.errorLines[i]));
        QVERIFY2(m_program.errorLines[i].contains(QLatin1Char('"') + stored[refused[i]] + QLatin1Char('"')),
                 qPrintable(m_program.errorLines[i]));
    }
    QCOMPARE(TestFolder::read(m_settingsFile), storedFile);

    QVERIFY(!whileShown([&](SetupDialog &shown) {
        // Read while the dialog is shown, because its font list is empty before the first showing.
        QCOMPARE(shown.fontComboBox->currentText(), fontList);
        if (untick)
            QTest::mouseClick(shown.enableCheckBox, Qt::LeftButton);
        QTest::mouseClick(shown.okButton, Qt::LeftButton);
    }));

    // What OK writes is the state of the dialog, not the stored texts: a SigQuotes of 2 becomes 1,
    // a refused value is replaced by its default, and all eight keys are written even if nothing
    // was stored before.
    const Texts saved{
        {QStringLiteral("SigQuotes"), loaded.enable && !untick ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Base File"), loaded.base},
        {QStringLiteral("Sig File"), loaded.sig},
        {QStringLiteral("BackColour"), QString::number(loaded.colour)},
        {QStringLiteral("Font"), fontList},
        {QStringLiteral("Size"), loaded.sizeText},
        {QStringLiteral("Bold"), loaded.bold ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Italic"), loaded.italic ? QStringLiteral("1") : QStringLiteral("0")},
    };
    QCOMPARE(storedTexts(), saved);
    // Unticking the box and pressing OK leaves the flag alone; it goes on describing how the run
    // began.
    QCOMPARE(dialog->settings().enabledAtStart, loaded.enabledAtStart);
    // The quote box keeps a size it can draw with.
    QVERIFY(form->quoteBox->font().pointSizeF() > 0);
    QVERIFY(!m_program.endStatus);
}

// A click on a swatch changes the preview and the chosen index at once, but the quote box takes
// the colour with OK. Cancel in between keeps the choice, so the second showing opens with it and
// can apply it without another click.
void TestSetup::swatchThenCancelThenOk()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const runtime::Colour red = colourOf(4);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QTest::mouseClick(dialog.swatches[4], Qt::LeftButton);
        QCOMPARE(runtime::background(dialog.preview), red);
        QCOMPARE(int(dialog.settings().chosenColour), 4);
        QCOMPARE(runtime::background(form->quoteBox), colourOf(16));
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
    QCOMPARE(runtime::background(form->quoteBox), colourOf(16));
    QCOMPARE(runtime::background(form->quoteFrame), colourOf(16));
    // Cancel saved nothing, so the file has not even been made.
    QVERIFY(!QFile::exists(m_settingsFile));

    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QCOMPARE(runtime::background(dialog.preview), red);
        QCOMPARE(dialog.preview->palette().color(QPalette::Window), QColor(128, 0, 0));
        QCOMPARE(int(dialog.settings().chosenColour), 4);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    QCOMPARE(runtime::background(form->quoteBox), red);
    QCOMPARE(runtime::background(form->quoteFrame), red);
    QCOMPARE(form->quoteBox->palette().color(QPalette::Base), QColor(128, 0, 0));
    QCOMPARE(storedTexts().value(QStringLiteral("BackColour")), QStringLiteral("4"));
}

void TestSetup::defaultSwatchFollowsThePalette()
{
    // Starts from a fixed colour so that going back to the default swatch is a visible change.
    store({{QStringLiteral("BackColour"), QStringLiteral("12")}});
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(runtime::background(form->quoteBox), colourOf(12));
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        // A click on the preview changes nothing.
        QTest::mouseClick(dialog.preview, Qt::LeftButton);
        QCOMPARE(int(dialog.settings().chosenColour), 12);
        QTest::mouseClick(dialog.swatches[16], Qt::LeftButton);
        QCOMPARE(int(dialog.settings().chosenColour), 16);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    QCOMPARE(runtime::background(form->quoteBox), colourOf(16));
    QCOMPARE(storedTexts().value(QStringLiteral("BackColour")), QStringLiteral("16"));

    // The palette belongs to the whole application, so it is kept here and put back below. The
    // change happens after OK and with the dialog hidden, which shows that the quote box itself
    // keeps following the role.
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::ToolTipBase, QColor(10, 20, 30));
    QApplication::setPalette(changed);
    // A new application palette reaches the widgets through events, so the comparison is repeated
    // for a while instead of being made once.
    QTRY_COMPARE(form->quoteBox->palette().color(QPalette::Base), QColor(10, 20, 30));
    QTRY_COMPARE(form->quoteFrame->palette().color(QPalette::Window), QColor(10, 20, 30));
    QApplication::setPalette(original);
    QTRY_COMPARE(form->quoteBox->palette().color(QPalette::Base), original.color(QPalette::ToolTipBase));
}

void TestSetup::cancelKeepsTheWorkingCopy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Cancel") << QStringLiteral("cancel");
    QTest::addRow("Escape") << QStringLiteral("escape");
    // The three ways out are expected to do the same thing; the test body picks the action by this
    // text and closes the window for this one.
    QTest::addRow("title bar close") << QStringLiteral("close");
}

void TestSetup::cancelKeepsTheWorkingCopy()
{
    QFETCH(QString, how);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const QFont quoteFont = form->quoteBox->font();
    const QString family = QStringLiteral("DejaVu Sans");
    // Both names have to lead to existing files, as the OK at the end of the test would otherwise
    // warn and untick the box. The dialog gets them as bare names, looked up in this folder.
    m_program.folder->write(QStringLiteral("base.txt"), "Jo Writer\r\n");
    m_program.folder->write(QStringLiteral("sig.txt"), "Jo Writer\r\n");

    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        // The edits touch each of the eight settings and move them all away from their defaults,
        // so one that Cancel dropped would show in the checks below.
        QTest::mouseClick(dialog.enableCheckBox, Qt::LeftButton);
        dialog.baseFileEdit->setText(QStringLiteral("base.txt"));
        dialog.sigFileEdit->setText(QStringLiteral("sig.txt"));
        dialog.fontComboBox->setCurrentIndex(dialog.fontComboBox->findText(family));
        dialog.sizeComboBox->setEditText(QStringLiteral("14"));
        QTest::mouseClick(dialog.boldCheckBox, Qt::LeftButton);
        QTest::mouseClick(dialog.italicCheckBox, Qt::LeftButton);
        QTest::mouseClick(dialog.swatches[9], Qt::LeftButton);
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog.sigFileEdit, Qt::Key_Escape);
        else
            QVERIFY(dialog.close());
    }));
    // Nothing applied, nothing saved.
    QVERIFY(!QFile::exists(m_settingsFile));
    QCOMPARE(form->quoteBox->font(), quoteFont);
    QCOMPARE(runtime::background(form->quoteBox), colourOf(16));
    // The main window's working copy holds every edit.
    const WorkingSettings &kept = form->settings();
    QVERIFY(kept.enabled);
    QCOMPARE(kept.baseFile, QStringLiteral("base.txt"));
    QCOMPARE(kept.sigFile, QStringLiteral("sig.txt"));
    QCOMPARE(int(kept.chosenColour), 9);
    QCOMPARE(kept.fontName, family);
    QCOMPARE(kept.sizeText, QStringLiteral("14"));
    QVERIFY(kept.bold);
    QVERIFY(kept.italic);

    // Nothing undone: the next showing finds it all, and OK applies it.
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QVERIFY(dialog.enableCheckBox->isChecked());
        // Although the box is ticked now, this run did not begin enabled.
        QVERIFY(!dialog.settings().enabledAtStart);
        QCOMPARE(dialog.baseFileEdit->text(), QStringLiteral("base.txt"));
        QCOMPARE(dialog.sigFileEdit->text(), QStringLiteral("sig.txt"));
        QCOMPARE(dialog.fontComboBox->currentText(), family);
        QCOMPARE(dialog.sizeComboBox->currentText(), QStringLiteral("14"));
        QVERIFY(dialog.boldCheckBox->isChecked());
        QVERIFY(dialog.italicCheckBox->isChecked());
        QCOMPARE(int(dialog.settings().chosenColour), 9);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    const Texts saved{
        {QStringLiteral("SigQuotes"), QStringLiteral("1")},
        {QStringLiteral("Base File"), QStringLiteral("base.txt")},
        {QStringLiteral("Sig File"), QStringLiteral("sig.txt")},
        {QStringLiteral("BackColour"), QStringLiteral("9")},
        {QStringLiteral("Font"), family},
        {QStringLiteral("Size"), QStringLiteral("14")},
        {QStringLiteral("Bold"), QStringLiteral("1")},
        {QStringLiteral("Italic"), QStringLiteral("1")},
    };
    // The whole map is compared: edits made before the Cancel have all been saved by the later OK,
    // which was pressed without touching anything else.
    QCOMPARE(storedTexts(), saved);
    QCOMPARE(runtime::background(form->quoteBox), colourOf(9));
    QCOMPARE(form->quoteBox->font().family(), family);
}

void TestSetup::okAppliesTheFont_data()
{
    QTest::addColumn<QString>("sizeText");
    // What the quote box font reports, and the size it draws with.
    QTest::addColumn<double>("reported");
    QTest::addColumn<double>("drawn");
    QTest::addColumn<QString>("savedSize");

    QTest::addRow("whole size") << "12" << 12.0 << 12.0 << "12";
    QTest::addRow("fractional size") << "10.5" << 10.5 << 10.5 << "10.5";
    // The number at the front of the text counts and the rest is dropped, also in what is saved. A
    // text that does not begin with a number counts as 0.
    QTest::addRow("number then letters") << "14pt" << 14.0 << 14.0 << "14";
    QTest::addRow("letters give 0") << "big" << 0.0 << 10.0 << "0";
    QTest::addRow("empty gives 0") << "" << 0.0 << 10.0 << "0";
    QTest::addRow("negative") << "-3" << -3.0 << 10.0 << "-3";
    QTest::addRow("too large to draw") << "5000" << 5000.0 << 10.0 << "5000";
    // Saved in plain digits, a 1 and three hundred zeros, and not with an exponent.
    QTest::addRow("far too large") << "1e300" << 1e300 << 10.0 << QLatin1Char('1') + QString(300, u'0');
}

void TestSetup::okAppliesTheFont()
{
    QFETCH(QString, sizeText);
    QFETCH(double, reported);
    QFETCH(double, drawn);
    QFETCH(QString, savedSize);

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const QString family = QStringLiteral("DejaVu Sans");
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        // Picks by name from the list, which has its entries because the dialog is open at this
        // point.
        dialog.fontComboBox->setCurrentIndex(dialog.fontComboBox->findText(family));
        dialog.sizeComboBox->setEditText(sizeText);
        QTest::mouseClick(dialog.italicCheckBox, Qt::LeftButton);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    QCOMPARE(runtime::fontName(form->quoteBox), family);
    QCOMPARE(runtime::fontSize(form->quoteBox), reported);
    // For sizes that cannot be drawn this is the 10 points the quote box had before.
    QCOMPARE(form->quoteBox->font().pointSizeF(), drawn);
    QVERIFY(!runtime::fontBold(form->quoteBox));
    QVERIFY(runtime::fontItalic(form->quoteBox));
    QCOMPARE(storedTexts().value(QStringLiteral("Size")), savedSize);
    QCOMPARE(storedTexts().value(QStringLiteral("Font")), family);

    // A size that the font took is drawn again from the next OK on.
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        // Index -1 leaves a combo box without a selection, so its current text is empty; this is
        // how an empty font name reaches OK.
        dialog.fontComboBox->setCurrentIndex(-1);
        dialog.sizeComboBox->setEditText(QStringLiteral("9"));
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    // The empty name is handed over and saved as it is; the font reads
    // back the family it draws with instead.
    QCOMPARE(form->quoteBox->font().family(), QString());
    QCOMPARE(runtime::fontName(form->quoteBox), drawnFamily(form->quoteBox));
    QCOMPARE(runtime::fontSize(form->quoteBox), 9.0);
    QCOMPARE(form->quoteBox->font().pointSizeF(), 9.0);
    QCOMPARE(storedTexts().value(QStringLiteral("Font")), QString());
}

void TestSetup::enterAndEscape_data()
{
    // The object name of the control that gets the focus, the key, and whether the key should act
    // as OK or as Cancel.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ok");

    QTest::addRow("Return on chkEnable") << "chkEnable" << int(Qt::Key_Return) << true;
    QTest::addRow("Enter in txtBase") << "txtBase" << int(Qt::Key_Enter) << true;
    QTest::addRow("Return on a swatch") << "picColour(3)" << int(Qt::Key_Return) << true;
    QTest::addRow("Return in cboSize") << "cboSize" << int(Qt::Key_Return) << true;
    QTest::addRow("Return on chkItalic") << "chkItalic" << int(Qt::Key_Return) << true;
    QTest::addRow("Return on cmdOK") << "cmdOK" << int(Qt::Key_Return) << true;
    // Return presses the focused button before the default one, so on Cancel it cancels although
    // OK is the default. On controls that are not buttons it goes to OK.
    QTest::addRow("Return on cmdCancel") << "cmdCancel" << int(Qt::Key_Return) << false;
    QTest::addRow("Escape in txtSig") << "txtSig" << int(Qt::Key_Escape) << false;
    QTest::addRow("Escape in cboSize") << "cboSize" << int(Qt::Key_Escape) << false;
    QTest::addRow("Escape on cmdOK") << "cmdOK" << int(Qt::Key_Escape) << false;
}

void TestSetup::enterAndEscape()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, ok);

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The swatch serves as a marker: OK saves it and gives it to the quote box, while Cancel
        // leaves the quote box at the default 16. It is clicked before the focus is set because a
        // click may move the focus.
        QTest::mouseClick(dialog.swatches[2], Qt::LeftButton);
        auto *control = dialog.findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus();
        // A control can hand its focus on to another widget, its proxy. The key is then sent to
        // the widget that really has the focus, as a keyboard would do.
        QCOMPARE(QApplication::focusWidget(), control->focusProxy() ? control->focusProxy() : control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }));
    // No file existed at the start, so its presence alone tells whether the key acted as OK.
    QCOMPARE(QFile::exists(m_settingsFile), ok);
    QCOMPARE(runtime::background(form->quoteBox), colourOf(ok ? 2 : 16));
}

void TestSetup::accessibleNames()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const SetupDialog *dialog = form->setupDialog();
    // A control without an accessible interface gives an empty name here, which then fails the
    // comparison instead of crashing the test.
    const auto nameOf = [](QWidget *control) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    QCOMPARE(nameOf(dialog->enableCheckBox), QStringLiteral("Enable Auto Signature quotes"));
    QCOMPARE(nameOf(dialog->baseFileEdit), QStringLiteral("Base file"));
    QCOMPARE(nameOf(dialog->swatches[4]), QStringLiteral("Maroon"));
    QCOMPARE(nameOf(dialog->swatches[15]), QStringLiteral("White"));
    QCOMPARE(nameOf(dialog->swatches[16]), QStringLiteral("Default"));
    QCOMPARE(nameOf(dialog->cancelButton), QStringLiteral("Cancel"));
    // Every control that takes the focus has a name.
    const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // The dialog has not been shown, so isVisible() would be false for all of them;
        // isVisibleTo() asks whether a control would show along with the dialog. Controls with a
        // focus proxy are passed over because the proxy is the one that takes the focus.
        if (control->focusPolicy() & Qt::TabFocus && control->isVisibleTo(dialog) && !control->focusProxy())
            QVERIFY2(!nameOf(control).isEmpty(), qPrintable(control->objectName()));
    }
}

void TestSetup::swatchFromTheKeyboard()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        dialog.swatches[12]->setFocus();
        // The space bar has to do what a click does: move the choice and the preview together.
        QTest::keyClick(dialog.swatches[12], Qt::Key_Space);
        QCOMPARE(int(dialog.settings().chosenColour), 12);
        QCOMPARE(runtime::background(dialog.preview), colourOf(12));
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
}

void TestSetup::tabOrder()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    SetupDialog *dialog = form->setupDialog();
    // The expected order, ending with the first control again, so that the last Tab also proves
    // the order closes into a ring. It holds 28 entries, which makes 27 key presses.
    QList<QWidget *> order{dialog->enableCheckBox, dialog->baseFileEdit, dialog->sigFileEdit};
    for (int i = 0; i < 16; ++i)
        order << dialog->swatches[i];
    // The preview comes between the sixteen palette swatches and the default swatch, so the focus
    // order does not follow the index up to 16.
    order << dialog->preview << dialog->swatches[16] << dialog->fontComboBox << dialog->sizeComboBox
          << dialog->boldCheckBox << dialog->italicCheckBox << dialog->okButton << dialog->cancelButton
          << dialog->enableCheckBox;

    QVERIFY(!whileShown([&](SetupDialog &shown) {
        QApplication::setActiveWindow(&shown);
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        shown.enableCheckBox->setFocus();
        // Entry 0 has the focus already; each press has to arrive at the next entry, and the first
        // wrong step ends the test at the place where it happened.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(shown.focusWidget(), order[i]);
        }
        // No button was pressed, so the dialog is hidden by hand; otherwise whileShown() would
        // report it as still shown.
        shown.hide();
    }));
}

void TestSetup::fontListFilledOnceAtFirstShowing()
{
    store({{QStringLiteral("Font"), QStringLiteral("DejaVu Sans")}});
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    SetupDialog *dialog = form->setupDialog();
    // Making the dialog does not fill the list. The first showing does, as the checks inside it
    // find the entries.
    QCOMPARE(dialog->fontComboBox->count(), 0);

    QStringList families = familiesOnce();
    QVERIFY(!whileShown([&](SetupDialog &shown) {
        QStringList entries;
        for (int i = 0; i < shown.fontComboBox->count(); ++i)
            entries << shown.fontComboBox->itemText(i);
        // Neighbours are compared without regard to case, which is the order a user expects. Equal
        // neighbours pass here; the loop that follows rules out doubles.
        for (int i = 1; i < entries.size(); ++i)
            QVERIFY2(entries[i - 1].compare(entries[i], Qt::CaseInsensitive) <= 0, qPrintable(entries[i]));
        // Each family once, by its name alone.
        for (const QString &entry : std::as_const(entries)) {
            QVERIFY2(!entry.contains(u'['), qPrintable(entry));
            QCOMPARE(entries.count(entry), 1);
        }
        // The order has been checked, so both lists are now sorted in the same way and compared
        // for their contents alone.
        entries.sort();
        families.sort();
        QCOMPARE(entries, families);
        QCOMPARE(shown.fontComboBox->currentText(), QStringLiteral("DejaVu Sans"));
        // The user picks another font and leaves with Cancel.
        shown.fontComboBox->setCurrentIndex(0);
        QTest::mouseClick(shown.cancelButton, Qt::LeftButton);
    }));

    // The quote box font changes; the list is neither refilled nor matched
    // again.
    runtime::setFontName(form->quoteBox, QStringLiteral("DejaVu Sans Mono"));
    // The entry the user picked before Cancel. The second showing has to offer it still, although
    // the quote box font has been changed to another family in the meantime.
    const QString picked = dialog->fontComboBox->itemText(0);
    QVERIFY(!whileShown([&](SetupDialog &shown) {
        // A second filling would double the entries.
        QCOMPARE(shown.fontComboBox->count(), families.size());
        QCOMPARE(shown.fontComboBox->currentText(), picked);
        QTest::mouseClick(shown.cancelButton, Qt::LeftButton);
    }));
}

void TestSetup::failingSaveStopsTheProgram()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // A folder at the path of the settings file lets the store find the place but makes writing
    // the file fail. It is made after the load so that the load is not affected, and cleanup()
    // removes it.
    QVERIFY(QDir().mkpath(m_settingsFile));
    // The result of whileShown() is not used: OK runs into the failure here, and what counts is
    // the box and the exit status.
    whileShown([&](SetupDialog &dialog) {
        QTest::mouseClick(dialog.swatches[5], Qt::LeftButton);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    });
    // The system's own text for a folder in place of a file, taken from strerror() so that the
    // comparison holds in any language the system uses.
    QCOMPARE(m_program.boxes, QStringList{QStringLiteral("Cannot write settings file ") + m_settingsFile
                                          + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EISDIR))});
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
    // The colour reached the quote box before the save.
    QCOMPARE(runtime::background(form->quoteBox), colourOf(5));
}

void TestSetup::failingRestoreStopsBeforeTheSave()
{
    // The live path names the quote file, which the restore refuses.
    m_program.folder->write(QStringLiteral("sigbase.txt"), "Jo Writer\r\n");
    const QString quotes = m_program.folder->filePath(QStringLiteral("quotes.txt"));
    // Quotations and settings are both kept as bytes, since the test has to prove that neither
    // file was touched.
    const QByteArray quotesBefore = TestFolder::read(quotes);
    // Begun enabled and unticked in the dialog is the combination that makes OK restore the
    // signature file; the live name is chosen so that this restore is refused.
    store({{QStringLiteral("SigQuotes"), QStringLiteral("1")},
           {QStringLiteral("Base File"), QStringLiteral("sigbase.txt")},
           {QStringLiteral("Sig File"), QStringLiteral("quotes.txt")}});
    const QByteArray storedBefore = TestFolder::read(m_settingsFile);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    whileShown([&](SetupDialog &dialog) {
        dialog.enableCheckBox->setChecked(false);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    });
    QCOMPARE(m_program.boxes,
             QStringList{QStringLiteral("Cannot restore file %1: it is the quote file %1").arg(quotes)});
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
    QCOMPARE(TestFolder::read(quotes), quotesBefore);
    // The restore comes before the save and its failure ends the program, so the settings still
    // say what they said before: enabled, with the same names.
    QCOMPARE(TestFolder::read(m_settingsFile), storedBefore);
}

void TestSetup::wildcardNames_data()
{
    // The two names as stored, the state of the box at OK, the expected boxes, the SigQuotes value
    // saved and the content of sig.txt afterwards.
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<QString>("liveText");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<QByteArray>("liveAfter");

    const QString baseWarning = QStringLiteral(
        "Base sig file does not exist. Auto Signature Quotes will be disabled until you create this file and "
        "re-enable it.");
    const QString liveWarning = QStringLiteral(
        "Signature file does not exist. Auto Signature Quotes will be disabled until you correctly re-enter the "
        "file name or create this file and re-enable it.");
    // A signed file has the base text, an empty line and a quotation; plain is the base text
    // alone. The live file ends up plain when a restore has copied the base over it, and that
    // happens in the last row alone.
    const QByteArray signedLive("Jo Writer\r\n\r\nold\r\n");
    const QByteArray plain("Jo Writer\r\n");
    // sigbase.txt and sig.txt exist; only names as written are found.
    QTest::addRow("* in the live name") << QStringLiteral("sigbase.txt") << QStringLiteral("sig*.txt") << true
                                        << QStringList{liveWarning} << QStringLiteral("0") << signedLive;
    QTest::addRow("? in the base name") << QStringLiteral("sigbas?.txt") << QStringLiteral("sig.txt") << true
                                        << QStringList{baseWarning} << QStringLiteral("0") << signedLive;
    // Each pattern would match an existing file if it were expanded. Both names are checked even
    // when the first has failed, so two warnings come, the base file's first.
    QTest::addRow("both") << QStringLiteral("*.txt") << QStringLiteral("s?g.txt") << true
                          << (QStringList{baseWarning, liveWarning}) << QStringLiteral("0") << signedLive;
    // A star is an ordinary character in a file name here, and a file of exactly this name exists,
    // so it is found and the box stays ticked.
    QTest::addRow("a name that holds * itself") << QStringLiteral("sigbase.txt") << QStringLiteral("sig*lit.txt")
                                                << true << QStringList() << QStringLiteral("1") << signedLive;
    // A run begun enabled, switched off: with a wildcard name nothing is
    // found, so nothing is copied and nothing fails.
    QTest::addRow("switched off, ? in the base name") << QStringLiteral("sigbas?.txt") << QStringLiteral("sig.txt")
                                                      << false << QStringList() << QStringLiteral("0") << signedLive;
    QTest::addRow("switched off, * in the live name") << QStringLiteral("sigbase.txt") << QStringLiteral("sig*")
                                                      << false << QStringList() << QStringLiteral("0") << signedLive;
    // The counterpart of the two rows before it: with names that exist, the same unticking does
    // copy the base over the live file.
    QTest::addRow("switched off, plain names") << QStringLiteral("sigbase.txt") << QStringLiteral("sig.txt") << false
                                               << QStringList() << QStringLiteral("0") << plain;
}

void TestSetup::wildcardNames()
{
    QFETCH(QString, baseText);
    QFETCH(QString, liveText);
    QFETCH(bool, ticked);
    QFETCH(QStringList, warnings);
    QFETCH(QString, savedAs);
    QFETCH(QByteArray, liveAfter);
    m_program.folder->write(QStringLiteral("sigbase.txt"), "Jo Writer\r\n");
    const QString live = m_program.folder->write(QStringLiteral("sig.txt"), "Jo Writer\r\n\r\nold\r\n");
    const QString literal = m_program.folder->write(QStringLiteral("sig*lit.txt"), "Jo Writer\r\n\r\nold\r\n");
    store({{QStringLiteral("SigQuotes"), QStringLiteral("1")},
           {QStringLiteral("Base File"), baseText},
           {QStringLiteral("Sig File"), liveText}});
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    whileShown([&](SetupDialog &dialog) {
        dialog.enableCheckBox->setChecked(ticked);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    });
    // A name that is not found is a warning and not a failure, so the program runs on.
    QCOMPARE(m_program.endStatus, std::nullopt);
    QCOMPARE(m_program.boxes, warnings);
    QCOMPARE(storedTexts().value(QStringLiteral("SigQuotes")), savedAs);
    QCOMPARE(TestFolder::read(live), liveAfter);
    // The file with the star in its name stays as written in all rows, also in the one that names
    // it, because OK in the dialog checks for it but does not sign it.
    QCOMPARE(TestFolder::read(literal), QByteArray("Jo Writer\r\n\r\nold\r\n"));
    // Every folder entry is one the test made.
    QCOMPARE(QDir(m_program.folder->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("quotes.txt"), QStringLiteral("sig*lit.txt"), QStringLiteral("sig.txt"),
                          QStringLiteral("sigbase.txt")}));
}

void TestSetup::mainWindowOkReadsTheDialog()
{
    const QByteArray base("Jo Writer\r\n");
    m_program.folder->write(QStringLiteral("sigbase.txt"), base);
    const QString live = m_program.folder->write(QStringLiteral("sig.txt"), "old\r\n");
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // A tick left with Cancel still counts: the dialog's controls are what
    // the main window's OK reads, at the press.
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QTest::mouseClick(dialog.enableCheckBox, Qt::LeftButton);
        dialog.baseFileEdit->setText(QStringLiteral("sigbase.txt"));
        dialog.sigFileEdit->setText(QStringLiteral("sig.txt"));
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
    // The main window's OK uses what was left in the dialog, although Cancel saved none of it; the
    // missing settings file checked at the end shows that neither button stored it.
    QTest::mouseClick(form->okButton, Qt::LeftButton);
    QCOMPARE(m_program.endStatus, std::optional<int>(0));
    QCOMPARE(TestFolder::read(live), base + form->quoteText() + "\r\n");
    QVERIFY(!QFile::exists(m_settingsFile));
}

// Stored names in Latin-1: Setup's OK saves them as they were read, and the
// main window's OK signs the file of those bytes, never one that only looks
// like it.
void TestSetup::storedNamesKeepTheirBytes()
{
    // The names below are handled as bytes throughout, so the folder is brought to the same form
    // first.
    const QByteArray folder = QFile::encodeName(m_program.folder->path());
    // In UTF-8 the byte e9 begins a sequence that the following letter does not continue, so this
    // name cannot pass through a QString decoded as UTF-8 and come back unchanged. The letters
    // after the escapes are not hex digits, which is what ends each escape.
    const QByteArray baseName("b\xe9se.txt");
    // A last byte that QSettings alone would drop.
    const QByteArray liveName("s\xefg\xe9");
    const auto write = [&](const QByteArray &name, const QByteArray &bytes) {
        // The system call takes the name's bytes as they are, where QFile would first need them as
        // a QString.
        const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    };
    const auto read = [&](const QByteArray &name) {
        // Room for 4096 bytes, far more than the short signature read here; the result is cut to
        // what was read. If the file cannot be opened, the count is -1 and an empty array comes
        // back, which then fails the comparison.
        QByteArray bytes(4096, '\0');
        const int fd = ::open((folder + '/' + name).constData(), O_RDONLY);
        const ssize_t n = fd >= 0 ? ::read(fd, bytes.data(), size_t(bytes.size())) : -1;
        if (fd >= 0)
            ::close(fd);
        return bytes.left(qMax<ssize_t>(n, 0));
    };
    write(baseName, "Jo Writer\r\n");
    write(liveName, "old\r\n");
    // The settings file is written directly here and not through the store, so its folder has to
    // be made first.
    QVERIFY(QDir().mkpath(QFileInfo(m_settingsFile).path()));
    // The text is put together as raw bytes because store() takes QStrings and could not carry
    // these names. The %20 is how the file format writes the space in a key.
    TestFolder::writeFile(m_settingsFile,
                          "[Default]\nSigQuotes=1\nBase%20File=" + baseName + "\nSig%20File=" + liveName + "\n");
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        // Both found, so the box stays ticked.
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    QVERIFY(m_program.boxes.isEmpty());
    const QByteArray saved = TestFolder::read(m_settingsFile);
    const QSettings stored(m_settingsFile, QSettings::IniFormat);
    // Read through QSettings and compared as bytes, which shows that the dialog's OK wrote the
    // names back without changing or dropping a byte.
    QCOMPARE(stored.value(QStringLiteral("Default/Base File")).toByteArray(), baseName);
    QCOMPARE(stored.value(QStringLiteral("Default/Sig File")).toByteArray(), liveName);
    QVERIFY2(saved.contains("SigQuotes=1"), saved.constData());
    QTest::mouseClick(form->okButton, Qt::LeftButton);
    QCOMPARE(m_program.endStatus, std::optional<int>(0));
    // Read under the exact bytes of the name, so a signature written to a similarly spelled file
    // would not be found here.
    QCOMPARE(read(liveName), "Jo Writer\r\n" + form->quoteText() + "\r\n");
    // No file of a look-alike name.
    for (const QString &name : QDir(m_program.folder->path()).entryList(QDir::Files))
        QVERIFY2(!name.contains(QChar::ReplacementCharacter), qPrintable(name));
}

void TestSetup::signatureChecksAtOk_data()
{
    // Four conditions, then three outcomes. Restoring takes an unticked box, a run that began
    // enabled and both files found; the rows with one of these missing show that the live file is
    // then left alone.
    QTest::addColumn<bool>("ticked");         // the box as the user leaves it at OK
    QTest::addColumn<bool>("enabledAtStart"); // stored enabled at start-up
    QTest::addColumn<bool>("baseFound");
    QTest::addColumn<bool>("liveFound");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<bool>("tickedAfter");
    QTest::addColumn<bool>("restored");

    const QString base = QStringLiteral("Base sig file does not exist. Auto Signature Quotes will be disabled until "
                                        "you create this file and re-enable it.");
    const QString live = QStringLiteral("Signature file does not exist. Auto Signature Quotes will be disabled until "
                                        "you correctly re-enter the file name or create this file and re-enable it.");
    QTest::addRow("ticked, both found") << true << false << true << true << QStringList() << true << false;
    QTest::addRow("ticked, base missing") << true << true << false << true << QStringList{base} << false << false;
    QTest::addRow("ticked, live missing") << true << false << true << false << QStringList{live} << false << false;
    // The warnings follow in a fixed order, base file first, and one missing file does not hide
    // the other.
    QTest::addRow("ticked, both missing")
        << true << true << false << false << QStringList{base, live} << false << false;
    QTest::addRow("unticked, begun enabled, both found")
        << false << true << true << true << QStringList() << false << true;
    QTest::addRow("unticked, begun enabled, live missing")
        << false << true << true << false << QStringList() << false << false;
    QTest::addRow("unticked, begun disabled, both found")
        << false << false << true << true << QStringList() << false << false;
}

void TestSetup::signatureChecksAtOk()
{
    QFETCH(bool, ticked);
    QFETCH(bool, enabledAtStart);
    QFETCH(bool, baseFound);
    QFETCH(bool, liveFound);
    QFETCH(QStringList, warnings);
    QFETCH(bool, tickedAfter);
    QFETCH(bool, restored);

    const QByteArray base("Jo Writer\r\n");
    // Differs from the base text, so the content alone tells later whether the file was restored.
    const QByteArray signedLive("Jo Writer\r\n\r\nOld quotation\r\n\r\n");
    if (baseFound)
        m_program.folder->write(QStringLiteral("sigbase.txt"), base);
    // The path is needed also in the rows where the file is not written, as it is missing there on
    // purpose.
    const QString live = m_program.folder->filePath(QStringLiteral("sig.txt"));
    if (liveFound)
        m_program.folder->write(QStringLiteral("sig.txt"), signedLive);
    store({{QStringLiteral("SigQuotes"), enabledAtStart ? QStringLiteral("1") : QStringLiteral("0")},
           {QStringLiteral("Base File"), QStringLiteral("sigbase.txt")},
           {QStringLiteral("Sig File"), QStringLiteral("sig.txt")}});

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(form->setupDialog()->settings().enabledAtStart, enabledAtStart);
    // The quote box takes the chosen colour and font before any warning
    // shows, so the user sees them while reading it.
    QList<std::pair<runtime::Colour, bool>> quoteBoxAtWarnings;
    // This hook also has to record the texts in m_program.boxes, because the warnings are compared
    // with that list below. Next to each text it notes the colour and the weight of the quote box
    // at that moment, which could not be told after the dialog has closed.
    runtime::MessageBox::setHook([&](runtime::MessageBox::Kind, const QString &text) {
        m_program.boxes << text;
        quoteBoxAtWarnings.append({runtime::background(form->quoteBox), runtime::fontBold(form->quoteBox)});
    });
    bool hidden = false;
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        dialog.enableCheckBox->setChecked(ticked);
        QTest::mouseClick(dialog.swatches[4], Qt::LeftButton);
        dialog.boldCheckBox->setChecked(true);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        // Noted inside body, because whileShown() hides a dialog that is still open once body has
        // returned. It also stays false if body does not get this far.
        hidden = !dialog.isVisible();
    }));
    QVERIFY(hidden);
    QCOMPARE(m_program.boxes, warnings);
    for (const auto &[colour, bold] : quoteBoxAtWarnings) {
        QCOMPARE(colour, colourOf(4));
        QVERIFY(bold);
    }
    QVERIFY(!m_program.endStatus);
    // A warning unticks the box in the dialog as well as in the store, so the next showing agrees
    // with what was saved.
    QCOMPARE(form->setupDialog()->enableCheckBox->isChecked(), tickedAfter);
    QCOMPARE(storedTexts().value(QStringLiteral("SigQuotes")), tickedAfter ? QStringLiteral("1") : QStringLiteral("0"));
    // The restored file holds exactly the base text; in the other rows with a live file, the
    // quotation is still in it.
    if (liveFound)
        QCOMPARE(TestFolder::read(live), restored ? base : signedLive);
    // The update itself waits for the main window's OK.
    QVERIFY(!liveFound || !ticked || TestFolder::read(live) == signedLive);
}

void TestSetup::hiddenDialogDoesNotHoldTheProgram()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) { QTest::mouseClick(dialog.cancelButton, Qt::LeftButton); }));
    // Closing the main window ends the event loop; the hidden dialog does not
    // keep it going.
    QTimer::singleShot(0, form, [form] { QVERIFY(form->close()); });
    // A way out in case the event loop does not end by itself: after five seconds it is left with
    // 99, so the comparison below fails instead of the whole run hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
}

namespace {

// Whether some pixel of the picture contrasts with the colour by ratio.
bool hasPixelContrasting(const QImage &image, const QColor &colour, double ratio)
{
    // One pixel is enough, because the drawn text or arrow covers a small part of the picture and
    // its smoothed edges contrast less than its core. It stops at the first match; a picture
    // without pixels gives false.
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (runtime::contrastRatio(image.pixelColor(column, row), colour) >= ratio)
                return true;
        }
    }
    return false;
}

// In the order of the colour index, with the default at 16. The loops over the 17 swatches index
// this directly, so it has to keep 17 entries.
const char *const swatchNames[] = {"Black", "Navy", "Green", "Teal", "Maroon",  "Purple", "Olive", "Silver", "Grey",
                                   "Blue",  "Lime", "Cyan",  "Red",  "Magenta", "Yellow", "White", "Default"};

} // namespace

void TestSetup::fontReadsBackWhatItTook_data()
{
    // A null string means that nothing is stored, while "" stores an empty name. The test tells
    // them apart by isNull(), so the two rows are not the same case.
    QTest::addColumn<QString>("stored");
    // Whether the name reads back as it was given.
    QTest::addColumn<bool>("unchanged");

    QTest::addRow("nothing stored: the design font") << QString() << false;
    QTest::addRow("installed") << "DejaVu Sans" << true;
    QTest::addRow("installed from several foundries") << "Nimbus Sans" << true;
    QTest::addRow("not installed") << "No Such Font" << false;
    // The family is found by the font matching, but the name reads back in its installed spelling,
    // so it counts as changed.
    QTest::addRow("installed, in other case") << "dejavu sans" << false;
    QTest::addRow("empty") << "" << false;
}

void TestSetup::fontReadsBackWhatItTook()
{
    QFETCH(QString, stored);
    QFETCH(bool, unchanged);
    // Rows that expect their name back need the family on this machine. The others hold either way
    // and are not skipped.
    if (unchanged && !familiesOnce().contains(stored))
        QSKIP("the family is not installed here");

    if (!stored.isNull())
        store({{QStringLiteral("Font"), stored}});
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const QString given = stored.isNull() ? QStringLiteral("MS Sans Serif") : stored;
    QCOMPARE(form->quoteBox->font().family(), runtime::familyToRequest(given));

    const QString name = runtime::fontName(form->quoteBox);
    // Whatever was given, the name read back has to be an installed family, as the dialog's list
    // could not select it otherwise.
    QVERIFY2(familiesOnce().contains(name), qPrintable(name));
    QCOMPARE(name == given, unchanged);
    QCOMPARE(name, readBack(given, form->quoteBox));
    const QString drawn = drawnFamily(form->quoteBox);
    // Taken before the dialog is opened. OK replaces the stored or default name by the family
    // drawn, and comparing the pictures shows that this swap of names changes nothing the user
    // sees.
    const QImage before = form->quoteBox->viewport()->grab().toImage();

    // The drawn family is the selected entry; an OK without changes saves it
    // and leaves the quote box as it looked.
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QCOMPARE(dialog.fontComboBox->currentText(), name);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    QCOMPARE(storedTexts().value(QStringLiteral("Font")), name);
    QCOMPARE(runtime::fontName(form->quoteBox), name);
    QCOMPARE(drawnFamily(form->quoteBox), drawn);
    QVERIFY(sameImage(form->quoteBox->viewport()->grab().toImage(), before));
}

void TestSetup::substituteAskedForDrawsTheSameFace_data()
{
    // The sizes and weights are those the windows use the family with, such as 13.5 bold for the
    // heading, since a substitute might differ in one of them alone.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    // Whether the font is given a substitute instead of the name.
    QTest::addColumn<bool>("substituted");

    const QString design = QStringLiteral("MS Sans Serif");
    QTest::addRow("design family, buttons") << design << 8.25 << false << true;
    QTest::addRow("design family, quote box") << design << 10.0 << false << true;
    QTest::addRow("design family, heading") << design << 13.5 << true << true;
    // The design family is recognised without regard to case, so this spelling gets the substitute
    // too.
    QTest::addRow("design family in other case") << "ms sans serif" << 10.0 << false << true;
    QTest::addRow("installed") << "DejaVu Sans" << 10.0 << false << false;
    QTest::addRow("not installed, no substitutes") << "No Such Font" << 10.0 << false << false;
    QTest::addRow("empty") << "" << 10.0 << false << false;
}

// Asking for the design family's installed substitute at once draws what
// Qt's own lookup of the family draws, pixel for pixel.
void TestSetup::substituteAskedForDrawsTheSameFace()
{
    QFETCH(QString, name);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, substituted);
    // The rows with a substitute rest on this family being the one chosen; without it the outcome
    // would depend on what else is installed.
    if (substituted && !familiesOnce().contains(QStringLiteral("Liberation Sans")))
        QSKIP("the design family's first substitute is not installed here");

    const QString requested = runtime::familyToRequest(name);
    // Checks both directions: a name with a substitute must change, and any other, the empty one
    // included, must come back untouched.
    QCOMPARE(requested == name, !substituted);
    if (substituted)
        QCOMPARE(requested, QStringLiteral("Liberation Sans"));

    // Paints the sample with one family and the row's size and weight. The picture is filled with
    // white first, since a new QImage holds undefined pixels.
    const auto drawn = [&](const QString &family) {
        QFont font(family);
        font.setPointSizeF(points);
        font.setBold(bold);
        QImage image(320, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Quote \"W\u00e9\" -- 1.51 \u00bf\u00d7\u00df\u00e6"));
        return image;
    };
    // The font under its original name goes through Qt's own substitution. Its family and style
    // are compared first, as a difference there says more than two pictures that do not match.
    QFont asked(name);
    asked.setPointSizeF(points);
    asked.setBold(bold);
    QFont given(requested);
    given.setPointSizeF(points);
    given.setBold(bold);
    QCOMPARE(QFontInfo(given).family(), QFontInfo(asked).family());
    QCOMPARE(QFontInfo(given).styleName(), QFontInfo(asked).styleName());
    QVERIFY(sameImage(drawn(requested), drawn(name)));
}

void TestSetup::sizeEntryFollowsTheText_data()
{
    QTest::addColumn<QString>("storedSize");
    // The position in the list of sizes 8, 9, 10, 11, 12, 14 and so on: 10 stands at index 2, 12
    // at 4 and 72 at the last index, 16.
    QTest::addColumn<int>("entry");

    QTest::addRow("design size 10") << QString() << 2;
    QTest::addRow("first entry") << "8" << 0;
    QTest::addRow("12") << "12" << 4;
    QTest::addRow("last entry") << "72" << 16;
}

void TestSetup::sizeEntryFollowsTheText()
{
    QFETCH(QString, storedSize);
    QFETCH(int, entry);
    if (!storedSize.isNull())
        store({{QStringLiteral("Size"), storedSize}});
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QComboBox *box = dialog.sizeComboBox;
        // The loaded size sets the current entry and not merely the text. Without that, the open
        // list and the arrow keys would start from the wrong place.
        QCOMPARE(box->currentIndex(), entry);
        QCOMPARE(box->currentText(), box->itemText(entry));
        // The open list has that entry current.
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        // The popup opens and closes in its own time, so its visibility is waited for on both
        // sides of this check.
        QCOMPARE(box->view()->currentIndex().row(), entry);
        box->hidePopup();
        QTRY_VERIFY(!box->view()->isVisible());
        // The arrow keys step from it.
        box->setFocus();
        // The last entry has nothing below it, so from there the step goes up: 72 moves to 48,
        // while 10 moves down to 11.
        const bool last = entry == box->count() - 1;
        QTest::keyClick(box->lineEdit(), last ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(box->currentText(), box->itemText(last ? entry - 1 : entry + 1));

        // Typed text stays as typed; where it equals an entry, that entry
        // becomes the current one.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("24"));
        QCOMPARE(box->currentText(), QStringLiteral("24"));
        // The size 24 stands at index 10. After the first key the text is "2", which is no entry;
        // the second key makes it one.
        QCOMPARE(box->currentIndex(), 10);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("2"));
        // Not completed to "20", the first entry that begins with it, and by the next check not
        // added to the list either.
        QCOMPARE(box->currentText(), QStringLiteral("2"));
        QCOMPARE(box->count(), 17);
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
}

void TestSetup::framesAsDesigned()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        for (CaptionFrame *frame : {dialog.filesFrame, dialog.colourFrame, dialog.fontFrame}) {
            // The height of the frame's upper line. It lies below the top of the widget where a
            // caption sits on it, so the inside is measured from the line and not from the
            // widget's edge.
            const int line = frame->lineTop();
            const QRect inside = frame->contentsRect();
            // Two pixels are left on each side, the width of the etched line: one dark and one
            // light.
            QCOMPARE(inside, frame->rect().adjusted(2, line + 2, -2, -2));
            // Every control of the frame lies wholly inside its border.
            const QList<QWidget *> controls = frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            for (const QWidget *control : controls) {
                if (control->isVisibleTo(&dialog))
                    QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
            }
            // The etched line: dark above, light below.
            const QImage image = frame->grab().toImage();
            const QPalette &palette = frame->palette();
            // Near the right end, where the line runs free of the caption; the last check in the
            // loop makes sure the caption does not reach this far.
            const int x = frame->width() - 8;
            QCOMPARE(image.pixel(x, line), palette.color(QPalette::Dark).rgb());
            QCOMPARE(image.pixel(x, line + 1), palette.color(QPalette::Light).rgb());
            // Halfway down the left edge, to see that the border goes around the frame and is not
            // just the line at the top.
            QCOMPARE(image.pixel(0, frame->height() / 2), palette.color(QPalette::Dark).rgb());

            // It runs through the middle of the caption, and stops short
            // of it.
            const QRect caption = frame->captionRect();
            // The frame behind the enable check box has no title of its own, and so no caption to
            // measure.
            if (frame->title().isEmpty()) {
                QVERIFY(caption.isNull());
                continue;
            }
            QCOMPARE(caption.height(), frame->fontMetrics().height());
            // The line is two pixels thick, so the middle of the caption may fall on either of
            // them.
            QVERIFY2(line <= caption.center().y() && caption.center().y() <= line + 1,
                     qPrintable(QStringLiteral("line %1, caption middle %2").arg(line).arg(caption.center().y())));
            // The pixel just left of the caption is free of the line, so line and text do not
            // touch. The check after it looks for readable text inside the caption's rectangle.
            QVERIFY(image.pixel(caption.left() - 1, line) != palette.color(QPalette::Dark).rgb());
            QVERIFY(hasPixelContrasting(image.copy(caption), palette.color(QPalette::Window), 3.0));
            QVERIFY(caption.right() < x);
        }
        // Frame1's line runs behind the switch that stands for its caption.
        const int line = dialog.filesFrame->y() + dialog.filesFrame->lineTop();
        QVERIFY(dialog.enableCheckBox->y() <= line && line + 1 <= dialog.enableCheckBox->geometry().bottom());
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
}

void TestSetup::designFontHoldsUnderALargerApplicationFont()
{
    // The fonts of every control as designed, taken before a theme's font.
    std::map<QString, std::pair<QFont, QSize>> designed;
    // Used for both rounds, so that the same controls are measured before and after the font
    // change. Results are matched by window and object name, which is why nameless controls are of
    // no use here.
    const auto controlsOf = [](QWidget *window) {
        // The controls that show a text.
        QList<QWidget *> controls = window->findChildren<QWidget *>();
        // The setup dialog is a child of the main window, so findChildren() reaches into it too.
        // Controls of another window are dropped here and looked at when that window has its turn.
        controls.removeIf([window](const QWidget *control) {
            if (control->window() != window)
                return true;
            const auto *label = qobject_cast<const QLabel *>(control);
            return control->objectName().isEmpty() || (label && label->text().isEmpty())
                   || !(label || qobject_cast<const QAbstractButton *>(control)
                        || qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control)
                        || qobject_cast<const QGroupBox *>(control));
        });
        return controls;
    };
    {
        MainWindow *form = m_program.loadedForm();
        QVERIFY(form);
        AboutBox about;
        for (QWidget *window : {static_cast<QWidget *>(form), static_cast<QWidget *>(form->setupDialog()),
                                static_cast<QWidget *>(&about)}) {
            for (const QWidget *control : controlsOf(window))
                designed[window->objectName() + u'.' + control->objectName()] = {control->font(), control->sizeHint()};
        }
        // The first window has to go before the second is loaded, as the second must be built from
        // nothing under the larger font.
        m_program.form.reset();
    }

    // A theme's font of 14 points, for the application and for some kinds
    // of control, in place before the windows are made.
    QFont large = QApplication::font();
    large.setPointSizeF(14);
    QApplication::setFont(large);
    // A font set for a class of widgets takes precedence over the general one, so a desktop theme
    // can reach these controls by a second way that the windows have to withstand too.
    for (const char *kind : {"QLabel", "QCheckBox", "QPushButton", "QLineEdit", "QComboBox", "QGroupBox"})
        QApplication::setFont(large, kind);
    // Setting the font without a class name also drops the fonts set for the single classes, so
    // this one call undoes the loop above as well.
    const auto restore = qScopeGuard([] { QApplication::setFont(runtime::designDefaultFont()); });

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    AboutBox about;
    for (QWidget *window :
         {static_cast<QWidget *>(form), static_cast<QWidget *>(form->setupDialog()), static_cast<QWidget *>(&about)}) {
        for (const QWidget *control : controlsOf(window)) {
            const QString name = window->objectName() + u'.' + control->objectName();
            // Without this, the lookup below would silently add an empty entry for an unknown
            // name.
            QVERIFY2(designed.count(name), qPrintable(name));
            const QFont &font = control->font();
            const QFont &design = designed[name].first;
            // Compared property by property, since two QFont objects can differ in details of how
            // they were set and still mean the same font.
            QVERIFY2(font.family() == design.family() && font.pointSizeF() == design.pointSizeF()
                         && font.weight() == design.weight() && font.italic() == design.italic(),
                     qPrintable(name + u' ' + font.toString() + QStringLiteral(" designed ") + design.toString()));
            // Every control wants the size it wants with the design font, and
            // every caption fits its control.
            QCOMPARE(control->sizeHint(), designed[name].second);
            if (const auto *label = qobject_cast<const QLabel *>(control)) {
                if (label->text().isEmpty() || !label->isVisibleTo(window))
                    continue;
                if (label->wordWrap())
                    // The About box's version takes two lines of 13 pixels in
                    // its designed 25; the row it lacks holds only descent,
                    // which "32-bit v1.51" has none of.
                    QVERIFY2(label->heightForWidth(label->width())
                                 <= label->height() + (name == QLatin1String("Form2.Label2")),
                             qPrintable(name));
                else
                    QVERIFY2(label->sizeHint().width() <= label->width()
                                 && label->sizeHint().height() <= label->height(),
                             qPrintable(name));
            } else if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
                // A check box draws beside its caption, so its wanted width covers box and text;
                // for a text box the next branch asks whether a line of text fits its height.
                QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(name));
            } else if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
                QVERIFY2(edit->fontMetrics().height() <= edit->height(), qPrintable(name));
            }
        }
    }
    // The lists of the combo boxes too, which open as windows of their own.
    for (QComboBox *box : {form->setupDialog()->fontComboBox, form->setupDialog()->sizeComboBox}) {
        // Asking for the view makes the box create its list if it has none yet. That list sits in
        // a window of its own, which could take the application's font instead of the dialog's, so
        // both are compared with the box.
        box->view();
        QCOMPARE(box->view()->font().pointSizeF(), box->font().pointSizeF());
        QCOMPARE(box->view()->window()->font().pointSizeF(), box->font().pointSizeF());
    }
    // The quote box keeps the font of the settings.
    QCOMPARE(form->quoteBox->font().pointSizeF(), 10.0);
}

// Compares pictures of a control with and without the focus, since whether a focus mark is drawn
// depends on the style and on a window attribute and cannot be read from the focus state.
void TestSetup::focusShows()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // The control that has the focus as the dialog opens shows it before
        // any key has been pressed.
        QWidget *first = QApplication::focusWidget();
        QVERIFY(first);
        QVERIFY(first->window() == &dialog);
        const QImage shown = first->grab().toImage();
        // Styles draw the focus mark only while the window carries this attribute, which Qt
        // normally sets once a key has moved the focus. Taking it away for a second picture gives
        // the look without the mark; if the pictures differ, the mark was there when the dialog
        // opened.
        dialog.setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage hidden = first->grab().toImage();
        dialog.setAttribute(Qt::WA_KeyboardFocusChange, true);
        QVERIFY2(differingPixels(shown, hidden) > 0,
                 qPrintable(first->objectName() + QStringLiteral(" focus %1").arg(first->hasFocus())));

        // A focused swatch or preview shows a dotted rectangle of black and
        // white dots inside its border.
        QList<ColourSwatch *> swatches = dialog.swatches;
        swatches << dialog.preview;
        for (ColourSwatch *swatch : swatches) {
            // Takes the focus off the swatch first, so that its unfocused look is grabbed on each
            // round.
            dialog.okButton->setFocus();
            const QImage unfocused = swatch->grab().toImage();
            swatch->setFocus();
            QVERIFY(swatch->hasFocus());
            const QImage focused = swatch->grab().toImage();
            const int changed = differingPixels(unfocused, focused);
            QVERIFY2(changed >= 20, qPrintable(swatch->objectName() + QStringLiteral(": %1 pixels").arg(changed)));
            // The rectangle on which the dots are expected, just inside the swatch's border. Its
            // upper and lower sides are read and the colours collected in a set, so it does not
            // matter where in the pattern the dots begin.
            const QRect ring = swatch->contentsRect().adjusted(1, 1, -2, -2);
            QSet<QRgb> dots;
            for (int x = ring.left(); x <= ring.right(); ++x)
                dots << focused.pixel(x, ring.top()) << focused.pixel(x, ring.bottom());
            // Dots of both black and white keep the mark visible on any swatch: on the black one
            // the white dots show, on the white one the black ones.
            QVERIFY2(dots.contains(qRgb(0, 0, 0)) && dots.contains(qRgb(255, 255, 255)),
                     qPrintable(swatch->objectName()));
        }
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
}

void TestSetup::quoteTextContrasts_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("swatch");
    // Each palette with each of the 17 swatches, which makes 34 rows.
    for (bool dark : {false, true}) {
        for (int swatch = 0; swatch <= 16; ++swatch)
            QTest::addRow("%s palette, swatch %d", dark ? "dark" : "light", swatch) << dark << swatch;
    }
}

void TestSetup::quoteTextContrasts()
{
    QFETCH(bool, dark);
    QFETCH(int, swatch);
    // In force before the window is built and until the test function ends, so the quote box takes
    // its colours from it throughout.
    const PaletteInPlace palette(dark ? darkPalette() : lightPalette());
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        QTest::mouseClick(dialog.swatches[swatch], Qt::LeftButton);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    }));
    const QColor back = form->quoteBox->palette().color(QPalette::Base);
    const QColor text = form->quoteBox->palette().color(QPalette::Text);
    // Checked first, as the contrast figures below would mean nothing for the wrong background.
    QCOMPARE(back, colourOf(swatch).resolved());
    if (swatch == 16) {
        // The default background is the tooltip colour of the desktop, and the text colour that
        // belongs with it is taken too, instead of one worked out from the background.
        QCOMPARE(text, QApplication::palette().color(QPalette::ToolTipText));
    } else {
        // Black or white, whichever contrasts more.
        QVERIFY(text == QColor(Qt::black) || text == QColor(Qt::white));
        // The colour that was not chosen; the chosen one has to contrast at least as well. Equal
        // ratios would allow either.
        const QColor other = text == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
        QVERIFY(runtime::contrastRatio(text, back) >= runtime::contrastRatio(other, back));
        QVERIFY(runtime::contrastRatio(text, back) >= 4.5);
    }
    // The text drawn reads on the box.
    QVERIFY(hasPixelContrasting(form->quoteBox->viewport()->grab().toImage(), back, 3.0));

    // The scroll bar keeps the desktop's colours, its arrows among them,
    // whatever the colour of the text beside it: they read on the bar.
    QScrollBar *bar = form->quoteBox->verticalScrollBar();
    // The scroll bar is a child of the quote box and would inherit the text colour set there,
    // which could leave its arrows unreadable on the bar.
    QCOMPARE(bar->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    // The upper square of the bar, as high as the bar is wide, is where its arrow button lies.
    const QImage arrowButton = bar->grab().toImage().copy(0, 0, bar->width(), bar->width());
    QVERIFY(hasPixelContrasting(arrowButton, QApplication::palette().color(QPalette::Button), 2.0));
}

void TestSetup::swatchesAndCombosToAScreenReader()
{
    store({{QStringLiteral("BackColour"), QStringLiteral("4")}});
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        // Collects all checked swatches instead of asking for one, so a second swatch that stayed
        // checked after a change would show up in the comparison.
        const auto checkedSwatches = [&] {
            QList<int> checked;
            for (int i = 0; i < 17; ++i) {
                if (QAccessible::queryAccessibleInterface(dialog.swatches[i])->state().checked)
                    checked << i;
            }
            return checked;
        };
        for (int i = 0; i < 17; ++i) {
            QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(dialog.swatches[i]);
            QVERIFY(swatch);
            // The swatches present themselves as radio buttons because exactly one of them is
            // chosen at a time.
            QCOMPARE(swatch->role(), QAccessible::RadioButton);
            QCOMPARE(swatch->text(QAccessible::Name), QLatin1String(swatchNames[i]));
            QVERIFY(swatch->state().checkable);
            QVERIFY(swatch->state().focusable);
            QVERIFY(swatch->actionInterface());
            QVERIFY(swatch->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        QCOMPARE(checkedSwatches(), QList<int>{4});

        // Its press action picks it, as a click does.
        QAccessible::queryAccessibleInterface(dialog.swatches[9])
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // The press through the accessibility interface has to reach the setting and the preview,
        // and uncheck the swatch chosen before.
        QCOMPARE(int(dialog.settings().chosenColour), 9);
        QCOMPARE(runtime::background(dialog.preview), colourOf(9));
        QCOMPARE(checkedSwatches(), QList<int>{9});
        QTest::mouseClick(dialog.swatches[16], Qt::LeftButton);
        QCOMPARE(checkedSwatches(), QList<int>{16});

        // The preview says which colour it shows, and follows a click.
        QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(dialog.preview);
        // The preview shows a colour and does not offer a choice, hence a graphic that cannot be
        // checked. The interface is fetched once and asked again after the click, so its name has
        // to be worked out at each request.
        QCOMPARE(preview->role(), QAccessible::Graphic);
        QCOMPARE(preview->text(QAccessible::Name), QStringLiteral("Chosen colour: Default"));
        QTest::mouseClick(dialog.swatches[1], Qt::LeftButton);
        QCOMPARE(preview->text(QAccessible::Name), QStringLiteral("Chosen colour: Navy"));
        QVERIFY(!preview->state().checkable);

        // The combo boxes are named by their names alone, once, and not by
        // their texts, which are their values; no label adds a second name.
        dialog.fontComboBox->setCurrentIndex(0);
        const std::pair<QComboBox *, QString> combos[] = {{dialog.fontComboBox, QStringLiteral("Font")},
                                                          {dialog.sizeComboBox, QStringLiteral("Size")}};
        for (const auto &[box, name] : combos) {
            QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(box);
            QVERIFY(combo);
            // Name and value are kept apart: the name says what the box is for and the value is
            // its current text. The first font was selected above so that the value is not empty.
            QCOMPARE(combo->role(), QAccessible::ComboBox);
            QCOMPARE(combo->text(QAccessible::Name), name);
            QCOMPARE(combo->text(QAccessible::Value), box->currentText());
            QVERIFY(!box->currentText().isEmpty());
            QVERIFY(combo->relations(QAccessible::Label).isEmpty());
            QVERIFY(combo->actionInterface());
            QVERIFY(combo->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
            // Its list, and the text box of the size box, as children.
            QCOMPARE(combo->childCount(), box->isEditable() ? 2 : 1);
            QCOMPARE(combo->child(0)->object(), box->view());
            if (box->isEditable()) {
                QCOMPARE(combo->child(1)->object(), box->lineEdit());
                QCOMPARE(combo->indexOfChild(combo->child(1)), 1);
            }
        }

        // The tip reads as two paragraphs, with no raw CR LF.
        const QString tip = QAccessible::queryAccessibleInterface(dialog.tipLabel)->text(QAccessible::Name);
        QVERIFY(!tip.contains(u'\r'));
        // The label's own text keeps the CR LF, and just the name given to a screen reader has
        // plain line feeds.
        QCOMPARE(tip, QString(dialog.tipLabel->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(tip.contains(QStringLiteral(".\n\nEnter")));
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
}

void TestSetup::checkBoxesToggleInTheirWholeRectangle_data()
{
    QTest::addColumn<QString>("box");
    // The x value is the distance from the right edge. The y value is not a distance: its sign
    // picks the row, positive for the bottom, negative for the top and zero for the middle.
    QTest::addColumn<QPoint>("fromTheRight");
    QTest::addRow("Bold, right edge") << QStringLiteral("chkBold") << QPoint(1, 0);
    QTest::addRow("Bold, bottom right") << QStringLiteral("chkBold") << QPoint(1, 1);
    QTest::addRow("Italic, right edge") << QStringLiteral("chkItalic") << QPoint(1, 0);
    QTest::addRow("Italic, top right") << QStringLiteral("chkItalic") << QPoint(1, -1);
}

// A click anywhere in a check box's designed rectangle toggles it, also far
// right of its short caption.
void TestSetup::checkBoxesToggleInTheirWholeRectangle()
{
    QFETCH(QString, box);
    QFETCH(QPoint, fromTheRight);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QVERIFY(!whileShown([&](SetupDialog &dialog) {
        auto *check = dialog.findChild<QCheckBox *>(box);
        QVERIFY(check);
        const QRect inside = check->rect();
        // For the Bold box, 57 by 17 pixels, the last column is 56 and the last row 16. So (1, 0)
        // gives the point (55, 8) and (1, 1) gives (55, 16); (1, -1) gives row 0, as in the top
        // row for Italic.
        const QPoint at(inside.right() - fromTheRight.x(), fromTheRight.y() > 0   ? inside.bottom()
                                                           : fromTheRight.y() < 0 ? 0
                                                                                  : inside.center().y());
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        // Where a plain check box takes a click: its box and its caption.
        const QRect plainClick = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check);
        // The test is worth something only where a plain check box would ignore the click. With a
        // font wide enough for the caption to reach this place, it stops here and says so.
        QVERIFY2(!plainClick.contains(at), "the place lies on the box or the caption");
        QVERIFY(!check->isChecked());
        // Clicked twice at the same place, since the area has to work for clearing the tick as
        // well as for setting it.
        QTest::mouseClick(check, Qt::LeftButton, {}, at);
        QVERIFY(check->isChecked());
        QTest::mouseClick(check, Qt::LeftButton, {}, at);
        QVERIFY(!check->isChecked());
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    }));
}

// Supplies main() with a QApplication and runs the slots of the class. The include after it brings
// in the meta-object code, which is needed here because a class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
