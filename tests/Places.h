// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

// The layout tables of the window suites: each control's place inside its
// container in pixels, from the design's twips at 15 to the pixel. A place
// of no size stands for a label that sizes itself to its text from that
// corner.
inline void placeColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place");
}

inline void placeRow(const char *name, const char *container, const QRect &place)
{
    QTest::addRow("%s", name) << QString::fromLatin1(name) << QString::fromLatin1(container) << place;
}

// The control of window called name stands at its place in container,
// shown and enabled.
inline void checkPlace(const QWidget *window, const QString &name, const QString &container, const QRect &place)
{
    const auto *control = window->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget()->objectName(), container);
    QVERIFY(control->isVisibleTo(window));
    QVERIFY(control->isEnabled());
    if (place.isEmpty()) {
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
        QVERIFY2(control->geometry().right() < control->parentWidget()->width(), "it runs off its container");
    } else {
        QCOMPARE(control->geometry(), place);
    }
}
