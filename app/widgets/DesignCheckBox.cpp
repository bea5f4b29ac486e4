// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignCheckBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A check box to a screen reader as Qt's own interface has it (named by its
// caption, checkable, checked while ticked, toggled by its one action), in
// the rectangle that a click toggles it in: the whole control.
class DesignCheckBoxAccessible : public QAccessibleWidget
{
public:
    explicit DesignCheckBoxAccessible(DesignCheckBox *box)
        : QAccessibleWidget(box, QAccessible::CheckBox)
    {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    // Named by its caption, not by the frame it stands in, whose caption Qt
    // gives a control that has no name of its own.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!box()->accessibleName().isEmpty())
            return box()->accessibleName();
        return box()->text().remove(QLatin1Char('&'));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->checkState() == Qt::Checked;
        state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        state.pressed = box()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (box()->isEnabled())
            names << toggleAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == toggleAction() || actionName == pressAction()) {
            if (box()->isEnabled())
                box()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    DesignCheckBox *box() const { return static_cast<DesignCheckBox *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    auto *box = qobject_cast<DesignCheckBox *>(object);
    if (className == QLatin1String("DesignCheckBox") && box)
        return new DesignCheckBoxAccessible(box);
    return nullptr;
}

} // namespace

DesignCheckBox::DesignCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(parent)
{
    // Before the caption: giving it tells a screen reader, whose interface
    // for the box is then made and kept.
    announceByItsRectangle();
    setText(caption);
}

void DesignCheckBox::announceByItsRectangle()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&factory);
        installed = true;
    }
}

bool DesignCheckBox::hitButton(const QPoint &position) const
{
    return rect().contains(position);
}
