// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/gui/Layout.h"
#include "runtime/gui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Where the windows go. On Wayland the program leaves that to the
// compositor, which tells no client where its windows stand and ignores
// any place a client asks for.
class TestScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsCanBePlaced_data();
    void windowsCanBePlaced();
    void centresWherePlacingIsAllowed_data();
    void centresWherePlacingIsAllowed();
    void scaleToFit_data();
    void scaleToFit();
};

void TestScreen::windowsCanBePlaced_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("placed");
    QTest::addRow("X11") << QStringLiteral("xcb") << true;
    QTest::addRow("offscreen") << QStringLiteral("offscreen") << true;
    QTest::addRow("Wayland") << QStringLiteral("wayland") << false;
    QTest::addRow("Wayland through EGL") << QStringLiteral("wayland-egl") << false;
    QTest::addRow("no windows at all") << QStringLiteral("minimal") << true;
}

void TestScreen::windowsCanBePlaced()
{
    QFETCH(QString, platform);
    QFETCH(bool, placed);
    QCOMPARE(runtime::windowsCanBePlaced(platform), placed);
}

void TestScreen::centresWherePlacingIsAllowed_data()
{
    // The window's size as a change of the screen's.
    QTest::addColumn<QSize>("overScreen");
    // Whether it is larger than the screen, and so overhangs its right and
    // bottom edges.
    QTest::addColumn<bool>("overhangs");
    QTest::addRow("smaller than the screen") << QSize(-600, -500) << false;
    QTest::addRow("an odd number of pixels left over") << QSize(-201, -99) << false;
    QTest::addRow("larger than the screen") << QSize(120, 80) << true;
}

void TestScreen::centresWherePlacingIsAllowed()
{
    QFETCH(QSize, overScreen);
    QFETCH(bool, overhangs);
    // The offscreen platform places windows, so the centring still runs.
    QVERIFY(runtime::windowsCanBePlaced(QGuiApplication::platformName()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize size = screen.size() + overScreen;
    QWidget window;
    window.setFixedSize(size);
    window.move(screen.topLeft() + QPoint(3, 5));
    runtime::centreOnScreen(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The outer frame, as the platform draws it around the window, gets half
    // the room left over on each side, rounded down; a frame larger than the
    // screen keeps its top-left corner, title bar and buttons on it.
    const QSize frame = window.frameGeometry().size();
    QVERIFY(frame.width() >= size.width() && frame.height() >= size.height());
    const QPoint expected =
        overhangs
            ? screen.topLeft()
            : screen.topLeft() + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
    QCOMPARE(window.frameGeometry().topLeft(), expected);
}

void TestScreen::scaleToFit_data()
{
    QTest::addColumn<double>("wanted");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    // 7470 by 6510 twips, 498 by 434 pixels at 1, in a frame of 16 by 48.
    QTest::addRow("room to spare") << 1.5 << QSize(1280, 1024) << 1.5;
    QTest::addRow("as tall as the screen allows") << 2.0 << QSize(1280, 768) << (768 - 48) / 434.0;
    QTest::addRow("as wide as the screen allows") << 2.0 << QSize(800, 1200) << (800 - 16) / 498.0;
    QTest::addRow("a screen too small even at 1") << 1.5 << QSize(640, 400) << 1.0;
    QTest::addRow("no scale asked") << 1.0 << QSize(2560, 1440) << 1.0;
}

// A large desktop font scales the windows no further than the screen holds
// them whole, and never below their design.
void TestScreen::scaleToFit()
{
    QFETCH(double, wanted);
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QCOMPARE(runtime::scaleToFit(wanted, available, 7470, 6510), scale);
}

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
