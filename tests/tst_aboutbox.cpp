// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Palettes.h"
#include "tests/Places.h"

#include "app/AboutBox.h"
#include "app/widgets/ProgramIcon.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTest>
#include <QUrl>

#include <memory>

// Takes the addresses that the program would hand to the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowFrame();
    void stackedAsDesigned();
    void whatTheBoxShows();
    void addressLinesOpenNothing();
    void lines();
    void linesFollowThePalette();
    void focus();
    void toAScreenReader();
    void keys_data();
    void keys();
    void titleBarCloseActsAsCool();
    void readableUnderADarkPalette();
    void shadowedLinesReadUnderADarkPalette();
    void focusShowsAtOnce();

private:
    std::unique_ptr<AboutBox> m_box;

    AboutBox *shownBox();
};

namespace {
const QColor navy(0, 0, 128);
const QColor darkCyan(0, 128, 128);
} // namespace

void TestAboutBox::init()
{
    m_box = std::make_unique<AboutBox>();
}

void TestAboutBox::cleanup()
{
    m_box.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

AboutBox *TestAboutBox::shownBox()
{
    m_box->show();
    QApplication::setActiveWindow(m_box.get());
    if (!QTest::qWaitForWindowActive(m_box.get()))
        return nullptr;
    return m_box.get();
}

void TestAboutBox::layout_data()
{
    placeColumns();
    placeRow("Command1", "Form2", QRect(232, 240, 81, 25));
    placeRow("Label4", "Form2", QRect(96, 200, 217, 33));
    placeRow("Label2", "Form2", QRect(256, 96, 41, 25));
    placeRow("Label1(1)", "Form2", QRect(90, 10, 209, 113));
    placeRow("Label1(0)", "Form2", QRect(88, 8, 209, 113));
    placeRow("Image1", "Form2", QRect(31, 27, 32, 32));
    // The maker's lines size themselves to their text, 240 twips apart.
    placeRow("Label3(0)", "Form2", QRect(96, 144, 0, 0));
    placeRow("Label3(1)", "Form2", QRect(96, 160, 0, 0));
    placeRow("Label3(2)", "Form2", QRect(96, 176, 0, 0));
}

void TestAboutBox::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    AboutBox *box = shownBox();
    QVERIFY(box);
    checkPlace(box, name, container, place);
}

void TestAboutBox::windowFrame()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About Tellomir"));
    QCOMPARE(box->size(), QSize(340, 277));
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!(box->windowFlags() & Qt::WindowContextHelpButtonHint));

    // Its client area stands at 2055, 2040 twips on the screen.
    QCOMPARE(box->geometry().topLeft() - box->screen()->geometry().topLeft(), QPoint(137, 136));

    // No icon in the title bar: the one it has shows nothing.
    const QImage icon = box->windowIcon().pixmap(QSize(32, 32)).toImage();
    QVERIFY(!icon.isNull());
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            QCOMPARE(qAlpha(icon.pixel(x, y)), 0);
    }

    const QFont font = box->font();
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pointSizeF(), 8.25);
    QVERIFY(font.bold());
}

void TestAboutBox::stackedAsDesigned()
{
    // Back to front: the lines, then the controls in the reverse of their
    // design order, so that Label1(1) lies over Label1(0) and Label2 over both.
    QStringList stacking;
    for (const QObject *child : m_box->children()) {
        if (child->isWidgetType())
            stacking << child->objectName();
    }
    QCOMPARE(stacking, (QStringList{QStringLiteral("LineArt"), QStringLiteral("Image1"), QStringLiteral("Label1(0)"),
                                    QStringLiteral("Label1(1)"), QStringLiteral("Label2"), QStringLiteral("Label3(0)"),
                                    QStringLiteral("Label3(1)"), QStringLiteral("Label3(2)"), QStringLiteral("Label4"),
                                    QStringLiteral("Command1")}));
}

// Regions of the box compared, pixel for pixel, with the design's texts
// drawn by hand in their fonts and colours at their places, on the window's
// colour: the title's two copies, the version, the maker's lines and the
// tip, each wrapped within its width; the icon at its natural size; Cool
// in its regular font.
void TestAboutBox::whatTheBoxShows()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor window = box->palette().color(QPalette::Window);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    const QFont title = runtime::designFont(QStringLiteral("Times New Roman"), 36, true, true);
    const QFont regular = runtime::msSansSerif(8.25);
    const QFont bold = runtime::msSansSerif(8.25, true);
    const int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const int oneLine = Qt::AlignLeft | Qt::AlignTop;
    const QString tip = QStringLiteral("See the Readme file for info on editing the quotes list.");

    QImage drawn(shown.size(), QImage::Format_RGB32);
    drawn.fill(window);
    QPainter painter(&drawn);
    // Back to front, as the box stacks them.
    const struct
    {
        QRect place;
        QFont font;
        QColor colour;
        int flags;
        QString text;
    } texts[] = {
        {{88, 8, 209, 113}, title, navy, wrapped, QStringLiteral("Tellomir")},
        {{90, 10, 209, 113}, title, darkCyan, wrapped, QStringLiteral("Tellomir")},
        {{256, 96, 41, 25}, bold, navy, wrapped, QStringLiteral("32-bit v1.51")},
        {{96, 144, 300, 20}, regular, text, oneLine, QStringLiteral("Copyright (c) 2026 Tellomir developers")},
        {{96, 160, 300, 20}, regular, text, oneLine, QStringLiteral("E-mail: tellomir@example.org")},
        {{96, 176, 300, 20}, regular, text, oneLine, QStringLiteral("Web: https://example.org/tellomir")},
        {{96, 200, 217, 33}, regular, text, wrapped, tip},
    };
    for (const auto &t : texts) {
        painter.setFont(t.font);
        painter.setPen(t.colour);
        painter.drawText(t.place, t.flags, t.text);
    }
    painter.drawPixmap(31, 27, programPixmap());
    painter.end();

    // Each region holds its controls and nothing else of the box.
    const struct
    {
        QRect region;
        const char *what;
    } regions[] = {
        {{88, 8, 211, 115}, "the title and the version"},
        {{90, 131, box->width() - 90, 69}, "the maker's lines"},
        {{96, 200, 217, 33}, "the tip, on two lines"},
        {{31, 27, 32, 32}, "the icon"},
    };
    for (const auto &r : regions)
        QVERIFY2(shown.copy(r.region) == drawn.copy(r.region), r.what);
    // The tip takes two lines of its width.
    QCOMPARE(QFontMetrics(regular).boundingRect(QRect(0, 0, 217, 1000), wrapped, tip).height(),
             2 * QFontMetrics(regular).height());

    // Cool, drawn as the style draws a default button in the box's state with
    // the regular design font.
    QStyleOptionButton option;
    option.initFrom(box->coolButton);
    option.fontMetrics = QFontMetrics(regular);
    option.features = QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton;
    option.text = QStringLiteral("Cool");
    QImage cool(option.rect.size(), QImage::Format_RGB32);
    cool.fill(window);
    QPainter buttonPainter(&cool);
    buttonPainter.setFont(regular);
    box->style()->drawControl(QStyle::CE_PushButton, &option, &buttonPainter, box->coolButton);
    buttonPainter.end();
    QCOMPARE(box->coolButton->geometry(), QRect(232, 240, 81, 25));
    QVERIFY(shown.copy(box->coolButton->geometry()) == cool);
}

// The e-mail and web address lines are plain text: a click on them, or on
// any other label, opens nothing and leaves the focus on Cool.
void TestAboutBox::addressLinesOpenNothing()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    OpenedUrls opened;
    const QString schemes[] = {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto")};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &opened, "open");
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
        QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
    }
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(opened.urls, QList<QUrl>());
    QVERIFY(box->isVisible());
    QCOMPARE(QApplication::focusWidget(), box->coolButton);
}

void TestAboutBox::lines()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    const QImage image = box->grab().toImage();
    const QColor white(Qt::white);
    const QColor shadow = QApplication::palette().color(QPalette::Dark);
    const QColor window = box->palette().color(QPalette::Window);
    QVERIFY(shadow != white && shadow != window);

    const struct
    {
        QPoint at;
        QColor colour;
        const char *what;
    } pixels[] = {
        {{40, 15}, window, "above the frame"},
        {{40, 16}, white, "Line1, the frame's top"},
        {{40, 17}, white, "Line1's second pixel"},
        {{16, 40}, white, "Line2, the frame's left"},
        {{17, 40}, white, "Line2's second pixel"},
        {{20, 40}, window, "inside the frame"},
        {{72, 40}, shadow, "Line3, the frame's right"},
        {{73, 40}, shadow, "Line3's second pixel"},
        {{74, 40}, window, "right of the frame"},
        {{40, 64}, shadow, "Line4, the frame's bottom"},
        {{40, 65}, shadow, "Line4's second pixel"},
        {{40, 66}, window, "below the frame"},
        {{73, 16}, shadow, "the top right corner, Line3 over Line1"},
        {{16, 65}, shadow, "the bottom left corner, Line4 over Line2"},
        {{16, 128}, shadow, "Line5(0)'s start"},
        {{320, 128}, shadow, "Line5(0)'s end"},
        {{321, 128}, window, "past Line5(0)"},
        {{17, 129}, window, "before Line5(1)"},
        {{18, 129}, white, "Line5(1)'s start"},
        {{322, 129}, white, "Line5(1)'s end"},
        {{200, 130}, window, "below the separator"},
    };
    for (const auto &pixel : pixels)
        QVERIFY2(image.pixel(pixel.at) == pixel.colour.rgb(), pixel.what);
}

void TestAboutBox::linesFollowThePalette()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Dark, QColor(10, 20, 30));
    QApplication::setPalette(changed);
    const QRgb shadow = box->grab().toImage().pixel(72, 40);
    QApplication::setPalette(original);
    QCOMPARE(shadow, qRgb(10, 20, 30));
}

void TestAboutBox::focus()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    QCOMPARE(QApplication::focusWidget(), box->coolButton);
    const QList<QWidget *> controls = box->findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        if (control != box->coolButton)
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    }
    QTest::keyClick(box->coolButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box->coolButton);
    // What a screen reader says for the one stop of the focus.
    QCOMPARE(QAccessible::queryAccessibleInterface(box->coolButton)->text(QAccessible::Name), QStringLiteral("Cool"));
}

// A screen reader meets the title once and none of the pictures: the icon,
// the lines and the title's shadow are left out of the box's children.
void TestAboutBox::toAScreenReader()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(box);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("About Tellomir"));
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QVERIFY(child);
        QCOMPARE(window->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), box);
        children << child->object()->objectName();
        QVERIFY2(!child->text(QAccessible::Name).isEmpty(), qPrintable(children.last()));
    }
    children.sort();
    QCOMPARE(children, (QStringList{QStringLiteral("Command1"), QStringLiteral("Label1(1)"), QStringLiteral("Label2"),
                                    QStringLiteral("Label3(0)"), QStringLiteral("Label3(1)"),
                                    QStringLiteral("Label3(2)"), QStringLiteral("Label4")}));
    for (const QWidget *leftOut : {static_cast<QWidget *>(box->iconLabel), static_cast<QWidget *>(box->titleLabels[0]),
                                   box->findChild<QWidget *>(QStringLiteral("LineArt"))}) {
        QVERIFY(leftOut);
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(const_cast<QWidget *>(leftOut))), -1);
    }
    // Where the pointer is over the icon, a reader finds the window itself.
    const QPoint overIcon = box->iconLabel->mapToGlobal(box->iconLabel->rect().center());
    QCOMPARE(window->childAt(overIcon.x(), overIcon.y()), nullptr);
}

void TestAboutBox::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::addRow("Return") << int(Qt::Key_Return) << true;
    QTest::addRow("Space on the focused button") << int(Qt::Key_Space) << true;
    QTest::addRow("Escape") << int(Qt::Key_Escape) << false;
}

void TestAboutBox::keys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    AboutBox *box = shownBox();
    QVERIFY(box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(box->isVisible(), !closes);
    if (closes)
        QCOMPARE(box->result(), int(QDialog::Accepted));
}

void TestAboutBox::titleBarCloseActsAsCool()
{
    AboutBox *box = shownBox();
    QVERIFY(box);
    QVERIFY(box->close());
    QVERIFY(!box->isVisible());
}

void TestAboutBox::readableUnderADarkPalette()
{
    const auto checkReadable = [](const AboutBox &box) {
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            if (label->text().isEmpty())
                continue;
            const QColor behind =
                (label->autoFillBackground() ? label->palette() : box.palette()).color(QPalette::Window);
            const double ratio = runtime::contrastRatio(label->palette().color(QPalette::WindowText), behind);
            QVERIFY2(ratio >= 3.0, qPrintable(label->objectName() + QStringLiteral(": %1").arg(ratio)));
        }
    };
    const auto checkAsDesigned = [](const AboutBox &box) {
        QCOMPARE(box.titleLabels[0]->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(box.titleLabels[1]->palette().color(QPalette::WindowText), QColor(0, 128, 128));
        QCOMPARE(box.versionLabel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    };
    {
        const PaletteInPlace dark(darkPalette());
        AboutBox box;
        checkReadable(box);
        // The title's two copies stay apart.
        QVERIFY(box.titleLabels[0]->palette().color(QPalette::WindowText)
                != box.titleLabels[1]->palette().color(QPalette::WindowText));
    }
    // Under a light palette, as designed; a change of palette while the box
    // is open reaches it.
    const PaletteInPlace light(lightPalette());
    AboutBox &box = *m_box;
    checkAsDesigned(box);
    checkReadable(box);
    {
        const PaletteInPlace dark(darkPalette());
        checkReadable(box);
    }
    checkAsDesigned(box);
}

// The shadowed lines of the icon's frame and the separator read on a dark
// window, where the palette's own shadow colour nearly vanishes; on the light
// palette they keep it (lines()).
void TestAboutBox::shadowedLinesReadUnderADarkPalette()
{
    const PaletteInPlace dark(darkPalette());
    AboutBox *box = shownBox();
    QVERIFY(box);
    const QImage image = box->grab().toImage();
    const QColor window = box->palette().color(QPalette::Window);
    QVERIFY(runtime::contrastRatio(QApplication::palette().color(QPalette::Dark), window) < 2.0);
    for (const QPoint shadow : {QPoint(72, 40), QPoint(40, 64), QPoint(200, 128)}) {
        const double ratio = runtime::contrastRatio(image.pixelColor(shadow), window);
        QVERIFY2(ratio >= 2.0, qPrintable(QStringLiteral("(%1, %2): %3").arg(shadow.x()).arg(shadow.y()).arg(ratio)));
    }
    // The white lines stay white.
    QCOMPARE(image.pixelColor(40, 16), QColor(Qt::white));
}

void TestAboutBox::focusShowsAtOnce()
{
    // Cool has the focus as the box opens, and shows it before any key has
    // been pressed.
    AboutBox *box = shownBox();
    QVERIFY(box);
    QVERIFY(box->coolButton->hasFocus());
    // (The style draws a default button's focus as its default outline, so
    // what it is told is what shows.)
    QStyleOption option;
    option.initFrom(box->coolButton);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
