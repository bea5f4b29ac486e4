// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under an application style sheet, such as a desktop theme
// sets: the design's colours, fonts and places hold, whether the sheet is
// there before the windows are made or comes after they are shown.
#include "tests/ProgramFixture.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/SetupDialog.h"
#include "app/SwatchColours.h"
#include "app/widgets/CaptionFrame.h"
#include "app/widgets/ColourSwatch.h"
#include "app/widgets/DesignLabel.h"
#include "app/widgets/PictureBox.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"
#include "runtime/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace {

// The sheet that qt6ct ships for the Fusion style, as its users set it.
const QString qt6ctFusionFixes = QStringLiteral("/usr/share/qt6ct/qss/fusion-fixes.qss");

// A sheet that takes over every colour and font, and the borders and the
// padding of frames and labels. (Not of check boxes: the switch of the
// signature quotes grows to fit its caption, with the padding a sheet gives
// it.)
const QString loudSheet = QStringLiteral("* { background: red; color: lime; font: 20pt \"DejaVu Serif\"; }\n"
                                         "QFrame, QLabel, QGroupBox { border: 3px solid blue; padding: 4px; }");

const QColor maroon(128, 0, 0);

// What a window shows of the design, control by control: its place, the
// font of a control that shows a text, and what a widget that paints the
// design itself paints.
struct Look
{
    QRect geometry;
    QFont font;
    QImage painted;
};
using Looks = std::map<QString, Look>;

bool showsText(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QLineEdit *>(control)
           || qobject_cast<const QComboBox *>(control) || qobject_cast<const QGroupBox *>(control)
           || qobject_cast<const QPlainTextEdit *>(control);
}

bool paintsTheDesign(const QWidget *control)
{
    return qobject_cast<const DesignLabel *>(control) || qobject_cast<const PictureBox *>(control)
           || qobject_cast<const CaptionFrame *>(control) || control->objectName() == QLatin1String("LineArt");
}

// What the widget paints itself, on nothing: no background of its window
// and none of its children.
QImage ownPaint(QWidget *widget, QWidget::RenderFlags flags = {})
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), flags);
    return image;
}

void record(QWidget *window, Looks &looks)
{
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->window() != window || control->objectName().isEmpty())
            continue;
        Look &look = looks[window->objectName() + u'.' + control->objectName()];
        look.geometry = control->geometry();
        if (showsText(control))
            look.font = control->font();
        if (paintsTheDesign(control))
            look.painted = ownPaint(control);
    }
    // The quote box's inside: its colour and its text in its font.
    if (auto *form = qobject_cast<MainWindow *>(window))
        looks[QStringLiteral("Form1.Text1.viewport")].painted =
            ownPaint(form->quoteBox->viewport(), QWidget::DrawWindowBackground);
}

QString describe(const QFont &font)
{
    return QStringLiteral("%1 %2pt weight %3%4")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(int(font.weight()))
        .arg(font.italic() ? QStringLiteral(" italic") : QString());
}

bool sameFont(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight()
           && a.italic() == b.italic();
}

} // namespace

class TestStyleSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void designHolds_data();
    void designHolds();
    void ownSheetsOnlyUnderAnApplicationSheet();
    void okStoresTheQuoteBoxFontNotTheSheets();

private:
    // Shows the three windows, with the stored settings, and takes their
    // looks; with a sheet, once they are shown, that sheet comes first.
    Looks windowsLook(const QString &laterSheet = QString());

    ProgramFixture m_program;
    QString m_settingsFile;
};

void TestStyleSheets::initTestCase()
{
    runtime::useDesignDefaultFont();
}

void TestStyleSheets::init()
{
    m_program.start("A quotation\r\n");
    m_settingsFile = runtime::SettingsStore().fileName();
    QFile::remove(m_settingsFile);
    runtime::SettingsStore store;
    store.save(QStringLiteral("BackColour"), QStringLiteral("4"));
}

void TestStyleSheets::cleanup()
{
    qApp->setStyleSheet(QString());
    m_program.finish();
    QFile::remove(m_settingsFile);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

Looks TestStyleSheets::windowsLook(const QString &laterSheet)
{
    Looks looks;
    MainWindow *form = m_program.loadedForm();
    if (!form)
        return looks;
    SetupDialog *dialog = form->setupDialog();
    dialog->show();
    AboutBox about(form);
    about.show();
    if (!QTest::qWaitForWindowExposed(dialog) || !QTest::qWaitForWindowExposed(&about))
        return looks;
    if (!laterSheet.isEmpty())
        qApp->setStyleSheet(laterSheet);
    for (QWidget *window :
         {static_cast<QWidget *>(form), static_cast<QWidget *>(dialog), static_cast<QWidget *>(&about)})
        record(window, looks);
    // The lists of the combo boxes, windows of their own.
    for (QComboBox *box : {dialog->fontComboBox, dialog->sizeComboBox})
        looks[box->objectName() + QStringLiteral(".list")].font = box->view()->font();
    dialog->hide();
    return looks;
}

void TestStyleSheets::designHolds_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("before");
    QString fusionFixes;
    QFile file(qt6ctFusionFixes);
    if (file.open(QIODevice::ReadOnly))
        fusionFixes = QString::fromUtf8(file.readAll());
    for (bool before : {true, false}) {
        const char *when = before ? "before the windows" : "after they are shown";
        if (!fusionFixes.isEmpty())
            QTest::addRow("qt6ct's fusion-fixes, %s", when) << fusionFixes << before;
        QTest::addRow("a loud sheet, %s", when) << loudSheet << before;
    }
}

void TestStyleSheets::designHolds()
{
    QFETCH(QString, sheet);
    QFETCH(bool, before);
    if (!QFile::exists(qt6ctFusionFixes))
        qWarning("%s is not installed: only the loud sheet is tried", qPrintable(qt6ctFusionFixes));

    const Looks designed = windowsLook();
    QVERIFY(!designed.empty());
    m_program.form.reset();

    if (before)
        qApp->setStyleSheet(sheet);
    const Looks underSheet = windowsLook(before ? QString() : sheet);
    MainWindow *form = m_program.form.get();
    QVERIFY(form);
    QCOMPARE(underSheet.size(), designed.size());
    for (const auto &[name, look] : designed) {
        const auto found = underSheet.find(name);
        QVERIFY2(found != underSheet.end(), qPrintable(name));
        const Look &now = found->second;
        QVERIFY2(now.geometry == look.geometry, qPrintable(name));
        QVERIFY2(sameFont(now.font, look.font),
                 qPrintable(name + u' ' + describe(now.font) + QStringLiteral(", designed ") + describe(look.font)));
        QVERIFY2(now.painted == look.painted, qPrintable(name + QStringLiteral(" paints otherwise")));
    }

    // Spot checks of what those pictures hold: the chosen colour in the
    // quote box's left strip, in the preview and on its swatch.
    const QImage strip = ownPaint(form->quoteFrame);
    QCOMPARE(strip.pixelColor(4, strip.height() / 2), maroon);
    SetupDialog *dialog = form->setupDialog();
    QCOMPARE(ownPaint(dialog->preview).pixelColor(dialog->preview->width() / 2, 10), maroon);
    for (int i = 0; i < 16; ++i) {
        const QImage swatch = ownPaint(dialog->swatches[i]);
        QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), SwatchColours::colour(i).resolved());
    }
}

void TestStyleSheets::ownSheetsOnlyUnderAnApplicationSheet()
{
    const auto ownSheets = [](QWidget *window) {
        QStringList withSheets;
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets << window;
        for (const QWidget *widget : widgets) {
            if (!widget->styleSheet().isEmpty())
                withSheets << widget->objectName();
        }
        return withSheets;
    };
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(ownSheets(form), QStringList());
    QCOMPARE(ownSheets(form->setupDialog()), QStringList());

    qApp->setStyleSheet(loudSheet);
    QVERIFY(ownSheets(form).contains(QStringLiteral("Text1")));
    QVERIFY(ownSheets(form->setupDialog()).contains(QStringLiteral("frmSigSetup")));

    // A sheet that goes takes the windows' own with it.
    qApp->setStyleSheet(QString());
    QCOMPARE(ownSheets(form), QStringList());
    QCOMPARE(ownSheets(form->setupDialog()), QStringList());
}

void TestStyleSheets::okStoresTheQuoteBoxFontNotTheSheets()
{
    {
        runtime::SettingsStore store;
        store.save(QStringLiteral("Font"), QStringLiteral("DejaVu Sans"));
        store.save(QStringLiteral("Size"), QStringLiteral("12"));
        store.save(QStringLiteral("Bold"), QStringLiteral("1"));
    }
    qApp->setStyleSheet(loudSheet);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(runtime::fontName(form->quoteBox), QStringLiteral("DejaVu Sans"));
    QCOMPARE(runtime::fontSize(form->quoteBox), 12.0);
    SetupDialog *dialog = form->setupDialog();
    dialog->show();
    QCOMPARE(dialog->fontComboBox->currentText(), QStringLiteral("DejaVu Sans"));
    dialog->sizeComboBox->setEditText(QStringLiteral("14"));
    dialog->italicCheckBox->setChecked(true);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    // The font changed under the sheet is the one drawn and the one stored.
    const QFont drawn = form->quoteBox->font();
    QCOMPARE(drawn.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(drawn.pointSizeF(), 14.0);
    QVERIFY(drawn.bold());
    QVERIFY(drawn.italic());
    runtime::SettingsStore store;
    QCOMPARE(store.get(QStringLiteral("Font"), QString()), QStringLiteral("DejaVu Sans"));
    QCOMPARE(store.get(QStringLiteral("Size"), QString()), QStringLiteral("14"));
    QCOMPARE(store.get(QStringLiteral("Italic"), QString()), QStringLiteral("1"));
}

QTEST_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
