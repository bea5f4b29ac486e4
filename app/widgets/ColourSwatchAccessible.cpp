// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatchAccessible.h"

#include "ColourSwatch.h"

ColourSwatchAccessible::ColourSwatchAccessible(ColourSwatch *swatch)
    : QAccessibleWidget(swatch, QAccessible::RadioButton)
{
}

ColourSwatch *ColourSwatchAccessible::swatch() const
{
    return static_cast<ColourSwatch *>(widget());
}

QAccessible::State ColourSwatchAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = swatch()->isChosen();
    return state;
}

QStringList ColourSwatchAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << pressAction();
}

void ColourSwatchAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        swatch()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QAccessibleInterface *ColourSwatchAccessible::factory(const QString &className, QObject *object)
{
    auto *swatch = qobject_cast<ColourSwatch *>(object);
    if (className == QLatin1String("ColourSwatch") && swatch && swatch->index() >= 0)
        return new ColourSwatchAccessible(swatch);
    return nullptr;
}
