// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog's small controls under every Qt 6 style that Debian ships
// (Qt's own Fusion and Windows, and adwaita-qt6's Adwaita styles), with the
// style's own palette and, for Qt's styles, a dark one: each keeps its
// designed rectangle and stays readable and recognisable there, as measured
// in its pictures.
#include "tests/Palettes.h"
#include "tests/ProgramFixture.h"

#include "app/MainWindow.h"
#include "app/SetupDialog.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <map>
#include <memory>

namespace {

// WCAG 2's least contrast for the parts of a control that one needs to see
// to recognise it.
constexpr double leastControlContrast = 3.0;

// A colour scheme of qt6ct's, as it sets it: the active colours in the order
// of QPalette's roles.
const QString qt6ctDarker = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");

QPalette qt6ctScheme(const QString &file)
{
    QPalette palette = QApplication::style()->standardPalette();
    const QSettings scheme(file, QSettings::IniFormat);
    const QStringList colours = scheme.value(QStringLiteral("ColorScheme/active_colors")).toStringList();
    for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
        palette.setColor(QPalette::ColorRole(role), QColor(colours.at(role).trimmed()));
    return palette;
}

// The rows of pixels in which a differs from b; both of one size.
std::pair<int, int> differingRows(const QImage &a, const QImage &b)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The most that a pixel of the part of picture in area stands out from colour.
double mostContrast(const QImage &picture, const QRect &area, const QColor &colour)
{
    double most = 1;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = qMax(most, runtime::contrastRatio(QColor(picture.pixel(x, y)), colour));
    }
    return most;
}

QImage picture(QWidget *control)
{
    return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pathFieldsKeepTheirDescenders_data() { styles(); }
    void pathFieldsKeepTheirDescenders();
    void sizeBoxShowsItsFrameAndArrow_data() { styles(); }
    void sizeBoxShowsItsFrameAndArrow();
    void checkBoxesFitTheirRectangles_data() { styles(); }
    void checkBoxesFitTheirRectangles();
    void focusedSwitchStandsOut_data() { styles(); }
    void focusedSwitchStandsOut();
    void placesHoldInEveryStyle_data() { styles(); }
    void placesHoldInEveryStyle();

private:
    static void styles();
    // The setup dialog, shown under the row's style and palette.
    SetupDialog *shownDialog();

    ProgramFixture m_program;
    std::unique_ptr<PaletteInPlace> m_palette;
    QString m_firstStyle;
};

void TestStyles::styles()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("scheme");
    for (const char *style : {"Fusion", "Windows"}) {
        QTest::addRow("%s", style) << QString::fromLatin1(style) << QString();
        QTest::addRow("%s, dark palette", style) << QString::fromLatin1(style) << QStringLiteral("dark");
        QTest::addRow("%s, qt6ct's darker", style) << QString::fromLatin1(style) << qt6ctDarker;
    }
    for (const char *style : {"Adwaita", "Adwaita-Dark", "Adwaita-HighContrast", "Adwaita-HighContrastInverse"})
        QTest::addRow("%s", style) << QString::fromLatin1(style) << QString();
}

void TestStyles::initTestCase()
{
    runtime::useDesignDefaultFont();
    m_firstStyle = QApplication::style()->name();
}

void TestStyles::init()
{
    QFETCH(QString, style);
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(QStringLiteral("the style %1 is not installed (Debian: adwaita-qt6)").arg(style)));
    QApplication::setStyle(style);
    QVERIFY(QApplication::style()->name().compare(style, Qt::CaseInsensitive) == 0);
    QFETCH(QString, scheme);
    if (scheme == QLatin1String("dark")) {
        m_palette = std::make_unique<PaletteInPlace>(darkPalette());
    } else if (!scheme.isEmpty()) {
        if (!QFile::exists(scheme))
            QSKIP(qPrintable(QStringLiteral("the colour scheme %1 is not installed (Debian: qt6ct)").arg(scheme)));
        m_palette = std::make_unique<PaletteInPlace>(qt6ctScheme(scheme));
    }
    m_program.start("A quotation\r\n");
}

void TestStyles::cleanup()
{
    m_program.finish();
    m_palette.reset();
    QApplication::setStyle(m_firstStyle);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

SetupDialog *TestStyles::shownDialog()
{
    MainWindow *form = m_program.loadedForm();
    if (!form)
        return nullptr;
    SetupDialog *dialog = form->setupDialog();
    dialog->show();
    QApplication::setActiveWindow(dialog);
    return QTest::qWaitForWindowActive(dialog) ? dialog : nullptr;
}

// The text stands whole in the 19-pixel fields: as many rows of it show as
// the font draws, descenders and all.
void TestStyles::pathFieldsKeepTheirDescenders()
{
    SetupDialog *dialog = shownDialog();
    QVERIFY(dialog);
    const QString text = QStringLiteral("~/siobase.txt gjpqy");
    for (QLineEdit *field : {dialog->baseFileEdit, dialog->sigFileEdit}) {
        field->clear();
        const QImage empty = picture(field);
        field->setText(text);
        field->setCursorPosition(0);
        const auto [top, bottom] = differingRows(picture(field), empty);
        QVERIFY(top >= 0);

        QImage drawn(field->fontMetrics().boundingRect(text).size() + QSize(8, 8), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setFont(field->font());
            painter.setPen(Qt::black);
            painter.drawText(QPoint(4, 4 + field->fontMetrics().ascent()), text);
        }
        QImage blank(drawn.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        const auto [drawnTop, drawnBottom] = differingRows(drawn, blank);
        QVERIFY2(bottom - top >= drawnBottom - drawnTop,
                 qPrintable(QStringLiteral("%1 shows %2 rows of its text, the font draws %3")
                                .arg(field->objectName())
                                .arg(bottom - top + 1)
                                .arg(drawnBottom - drawnTop + 1)));
    }
}

// The editable size box is a text box with an arrow: a frame on its four
// sides and an arrow that stands out, at its designed 21 pixels.
void TestStyles::sizeBoxShowsItsFrameAndArrow()
{
    SetupDialog *dialog = shownDialog();
    QVERIFY(dialog);
    QComboBox *box = dialog->sizeComboBox;
    QVERIFY(box->isEditable());
    dialog->okButton->setFocus();
    const QImage shown = picture(box);
    // The text box's own background, at its right end, clear of the text.
    const QRect edit = box->lineEdit()->geometry();
    const QColor inside = shown.pixel(edit.right() - 1, edit.center().y());
    const QColor window = runtime::systemPalette(box).color(QPalette::Window);
    const int h = shown.height();
    // Along the left and the top, where every style draws its frame (a
    // sunken one in its shadow), the edge stands apart from the inside or,
    // where the inside itself stands apart from the window, from that.
    const struct
    {
        const char *side;
        QRect strip;
    } sides[] = {
        {"left", QRect(0, h / 3, 2, h / 3)},
        {"top", QRect(edit.left(), 0, edit.width() / 2, 2)},
    };
    for (const auto &side : sides) {
        const double fromInside = mostContrast(shown, side.strip, inside);
        const double fromWindow =
            runtime::contrastRatio(inside, window) >= 1.2 ? mostContrast(shown, side.strip, window) : 1;
        QVERIFY2(qMax(fromInside, fromWindow) >= 1.2,
                 qPrintable(QStringLiteral("no frame on the %1 (%2:1 from the inside, %3:1 from the window)")
                                .arg(QLatin1String(side.side))
                                .arg(fromInside)
                                .arg(fromWindow)));
    }

    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QRect middle = arrow.adjusted(arrow.width() / 4, arrow.height() / 4, -arrow.width() / 4, -arrow.height() / 4);
    const QColor around = shown.pixel(middle.topLeft());
    QVERIFY2(mostContrast(shown, middle, around) >= leastControlContrast,
             qPrintable(QStringLiteral("the arrow stands out %1:1").arg(mostContrast(shown, middle, around))));
}

// Each check box draws its whole box within its rectangle, clear of the
// rectangle's top and bottom edges, as large as the rectangle allows.
void TestStyles::checkBoxesFitTheirRectangles()
{
    SetupDialog *dialog = shownDialog();
    QVERIFY(dialog);
    dialog->okButton->setFocus();
    for (QCheckBox *check : {dialog->enableCheckBox, dialog->boldCheckBox, dialog->italicCheckBox}) {
        check->setChecked(false);
        QStyleOptionButton option;
        option.initFrom(check);
        const int captionLeft = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).left();
        const QImage shown = picture(check);
        QImage nothing(shown.size(), QImage::Format_RGB32);
        nothing.fill(shown.pixel(shown.width() - 1, 0));
        const QRect boxArea(0, 0, qMax(1, captionLeft - 1), shown.height());
        const auto [top, bottom] = differingRows(shown.copy(boxArea), nothing.copy(boxArea));
        const QString what = QStringLiteral("%1's box in rows %2 to %3 of %4")
                                 .arg(check->objectName())
                                 .arg(top)
                                 .arg(bottom)
                                 .arg(shown.height());
        QVERIFY2(top >= 1 && bottom <= shown.height() - 2, qPrintable(what));
        QVERIFY2(bottom - top + 1 >= shown.height() / 2, qPrintable(what));
        // Ticked, it shows so, within the same rows.
        check->setChecked(true);
        const auto [tickTop, tickBottom] = differingRows(picture(check).copy(boxArea), shown.copy(boxArea));
        QVERIFY2(tickTop >= top && tickBottom <= bottom && tickTop >= 0, qPrintable(what));
        check->setChecked(false);
    }
}

// The switch of the feature, unticked, as the dialog opens with the focus on
// it: what shows the focus stands out from the window by WCAG's contrast for
// controls, under every style and palette.
void TestStyles::focusedSwitchStandsOut()
{
    SetupDialog *dialog = shownDialog();
    QVERIFY(dialog);
    QCheckBox *check = dialog->enableCheckBox;
    QVERIFY(!check->isChecked());
    dialog->okButton->setFocus(Qt::TabFocusReason);
    const QImage unfocused = picture(check);
    check->setFocus(Qt::TabFocusReason);
    QVERIFY(check->hasFocus());
    const QImage focused = picture(check);
    const QColor window = runtime::systemPalette(check).color(QPalette::Window);
    double most = 1;
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++changed;
                most = qMax(most, runtime::contrastRatio(QColor(focused.pixel(x, y)), window));
            }
        }
    }
    QVERIFY2(changed > 0, "the focus does not show");
    QVERIFY2(most >= leastControlContrast, qPrintable(QStringLiteral("the focus stands out %1:1").arg(most)));
}

// No style moves or resizes a control: the places are Fusion's, which the
// layout tests check against the design.
void TestStyles::placesHoldInEveryStyle()
{
    SetupDialog *dialog = shownDialog();
    QVERIFY(dialog);
    std::map<QString, QRect> places;
    for (const QWidget *control : dialog->findChildren<QWidget *>()) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
            places[control->objectName()] = control->geometry();
    }
    m_program.finish();
    const QString style = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    m_program.start("A quotation\r\n");
    SetupDialog *fusion = shownDialog();
    QVERIFY(fusion);
    for (const auto &[name, place] : places) {
        const auto *control = fusion->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        // The switch of the feature grows to its caption, whose length the
        // style's box and spacing add to.
        const bool grows = name == QLatin1String("chkEnable");
        const QRect fusionPlace = control->geometry();
        QVERIFY2(grows ? fusionPlace.topLeft() == place.topLeft() && fusionPlace.height() == place.height()
                       : fusionPlace == place,
                 qPrintable(QStringLiteral("%1 under %2").arg(name, style)));
    }
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
