// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Palettes.h"

#include "runtime/gui/Colour.h"

#include <QApplication>
#include <QTest>

// Checks colour arithmetic: the contrast ratio of two colours, the text colour picked for a fixed
// or a palette background, and the ink that is shifted until it can be read. Each _data slot fills
// a table, and Qt Test calls the slot of the same name once for each row. The system-colour checks
// read the expected text colour from the palette that a scoped object has put in place. readableOn
// judges its result with contrastRatio, so when both fail, contrastRatio is the one to look at
// first.
class TestColour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrastRatio_data();
    void contrastRatio();
    void textOnFixedColours_data();
    void textOnFixedColours();
    void textOnSystemColours();
    void readableOn_data();
    void readableOn();
};

void TestColour::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::addRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::addRow("a colour on itself") << QColor(0, 128, 128) << QColor(0, 128, 128) << 1.0;
    // Grey 128: luminance 0.2158.
    QTest::addRow("grey on white") << QColor(128, 128, 128) << QColor(Qt::white) << 1.05 / 0.26586;
    // Navy's luminance is 0.0722 x 0.2158 = 0.0156 and grey 53's is 0.0356, so the ratio is 0.0856
    // / 0.0656, about 1.305.
    QTest::addRow("navy on dark grey") << QColor(0, 0, 128) << QColor(53, 53, 53) << 1.3052;
}

void TestColour::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The tolerance covers expected values that are rounded in the table, such as 1.3052.
    QVERIFY2(qAbs(runtime::contrastRatio(a, b) - ratio) < 0.002,
             qPrintable(QString::number(runtime::contrastRatio(a, b))));
}

void TestColour::textOnFixedColours_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addRow("black") << QColor(0, 0, 0) << QColor(Qt::white);
    QTest::addRow("navy") << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::addRow("teal") << QColor(0, 128, 128) << QColor(Qt::white);
    // Olive's luminance is about 0.2003: black text gives 0.2503 / 0.05 = 5.0 and white 1.05 /
    // 0.2503 = 4.2. Teal, at 0.1699, falls on the other side with 4.4 against 4.8.
    QTest::addRow("olive, just past the middle") << QColor(128, 128, 0) << QColor(Qt::black);
    QTest::addRow("grey") << QColor(128, 128, 128) << QColor(Qt::black);
    QTest::addRow("blue") << QColor(0, 0, 255) << QColor(Qt::white);
    QTest::addRow("red") << QColor(255, 0, 0) << QColor(Qt::black);
    QTest::addRow("white") << QColor(255, 255, 255) << QColor(Qt::black);
}

void TestColour::textOnFixedColours()
{
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(runtime::textColourOn(runtime::Colour::fixed(background)), text);
    // The same under any palette.
    const PaletteInPlace dark(darkPalette());
    QCOMPARE(runtime::textColourOn(runtime::Colour::fixed(background)), text);
}

void TestColour::textOnSystemColours()
{
    for (const QPalette &palette : {lightPalette(), darkPalette()}) {
        const PaletteInPlace inPlace(palette);
        QCOMPARE(runtime::textColourOn(runtime::Colour::system(QPalette::ToolTipBase)),
                 palette.color(QPalette::ToolTipText));
        QCOMPARE(runtime::textColourOn(runtime::Colour::system(QPalette::Window)), palette.color(QPalette::WindowText));
        QCOMPARE(runtime::textColourOn(runtime::Colour::system(QPalette::Base)), palette.color(QPalette::Text));
    }
}

void TestColour::readableOn_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("unchanged");
    QTest::addRow("navy on a light window") << QColor(0, 0, 128) << QColor(239, 239, 239) << true;
    QTest::addRow("teal on a light window") << QColor(0, 128, 128) << QColor(239, 239, 239) << true;
    QTest::addRow("navy on a dark window") << QColor(0, 0, 128) << QColor(53, 53, 53) << false;
    QTest::addRow("teal on a dark window") << QColor(0, 128, 128) << QColor(60, 60, 60) << false;
    // Teal gives 0.2199 / 0.0648 = 3.4 here, above the 3.0 asked for, so it has to come back
    // untouched. On grey 60 it gives 0.2199 / 0.0952 = 2.3 and has to change.
    QTest::addRow("teal on a darker one, readable") << QColor(0, 128, 128) << QColor(34, 32, 32) << true;
    QTest::addRow("yellow on white") << QColor(255, 255, 0) << QColor(Qt::white) << false;
    QTest::addRow("grey on mid grey") << QColor(120, 120, 120) << QColor(128, 128, 128) << false;
}

void TestColour::readableOn()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, background);
    QFETCH(bool, unchanged);
    const QColor readable = runtime::readableOn(ink, background, 3.0);
    // Comparing against the table's flag catches both mistakes: an ink changed without need and
    // one left unreadable.
    QCOMPARE(readable == ink, unchanged);
    const double ratio = runtime::contrastRatio(readable, background);
    QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
    // No further from the design than it takes.
    if (!unchanged)
        QVERIFY2(ratio < 3.1, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(TestColour)
#include "tst_colour.moc"
