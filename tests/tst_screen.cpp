// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screen.h"

#include <QGuiApplication>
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
    void centresWherePlacingIsAllowed();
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

void TestScreen::centresWherePlacingIsAllowed()
{
    // The offscreen platform places windows, so the centring still runs.
    QVERIFY(runtime::windowsCanBePlaced(QGuiApplication::platformName()));
    QWidget window;
    window.setFixedSize(200, 100);
    window.move(0, 0);
    runtime::centreOnScreen(&window);
    QCOMPARE(window.pos(), runtime::centredFramePosition(&window));
    QVERIFY(window.pos() != QPoint(0, 0));
}

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
