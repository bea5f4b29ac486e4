// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatchAccessible.h"

#include "ColourSwatch.h"

// Presents a swatch to screen readers in one of two shapes, settled by its index. An index of 0 or
// more gives a radio button with a checked state and a press action; a negative one gives a
// graphic, whose name carries its colour. The index cannot change, so the role fixed here and the
// later answers of isPreview() agree.
ColourSwatchAccessible::ColourSwatchAccessible(ColourSwatch *swatch)
    : QAccessibleWidget(swatch, swatch->index() >= 0 ? QAccessible::RadioButton : QAccessible::Graphic)
{
}

bool ColourSwatchAccessible::isPreview() const
{
    return swatch()->index() < 0;
}

QString ColourSwatchAccessible::text(QAccessible::Text t) const
{
    const QString text = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !isPreview())
        return text;
    // A preview named "Fill" that shows "Red" reads as "Fill: Red".
    return QStringLiteral("%1: %2").arg(text, swatch()->shownColourName());
}

ColourSwatch *ColourSwatchAccessible::swatch() const
{
    return static_cast<ColourSwatch *>(widget());
}

QAccessible::State ColourSwatchAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (isPreview())
        return state;
    state.checkable = true;
    state.checked = swatch()->isChosen();
    return state;
}

QStringList ColourSwatchAccessible::actionNames() const
{
    if (isPreview())
        return QAccessibleWidget::actionNames();
    return QAccessibleWidget::actionNames() << pressAction();
}

void ColourSwatchAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction() && !isPreview())
        swatch()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

// Qt may ask with the names of base classes too, so name and type must both match; null leaves the
// object to other factories.
QAccessibleInterface *ColourSwatchAccessible::factory(const QString &className, QObject *object)
{
    auto *swatch = qobject_cast<ColourSwatch *>(object);
    if (className == QLatin1String("ColourSwatch") && swatch)
        return new ColourSwatchAccessible(swatch);
    return nullptr;
}
