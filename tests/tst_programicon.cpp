// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/ProgramIcon.h"

#include <QApplication>
#include <QImage>
#include <QTest>

// The icon that the program builds in must be the picture that the desktop
// shows from the installed PNGs: both come from one drawing, and this holds
// them together when the drawing changes.
class TestProgramIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelsEqualThePngs_data();
    void pixelsEqualThePngs();
    void naturalSize();
};

void TestProgramIcon::pixelsEqualThePngs_data()
{
    QTest::addColumn<int>("size");
    QTest::addRow("natural size") << 32;
    QTest::addRow("screens scaled by 2") << 64;
}

void TestProgramIcon::pixelsEqualThePngs()
{
    QFETCH(int, size);
    const QString png = QStringLiteral(TELLOMIR_ICON_DIR "/tellomir-%1.png").arg(size);
    const QImage expected = QImage(png).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!expected.isNull(), qPrintable(png));
    QCOMPARE(expected.size(), QSize(size, size));

    const QList<QSize> sizes = programIcon().availableSizes();
    QVERIFY2(sizes.contains(QSize(size, size)), "the icon has no picture of that size");
    const QImage built = programIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(built.size(), expected.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (built.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2: built in #%3, PNG #%4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(built.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
}

void TestProgramIcon::naturalSize()
{
    const QPixmap pixmap = programPixmap();
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
    // The corners lie outside the bubble: the mask makes them transparent.
    QCOMPARE(qAlpha(pixmap.toImage().pixel(0, 0)), 0);
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
