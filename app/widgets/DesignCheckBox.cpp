// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignCheckBox.h"

#include "runtime/gui/Colour.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStyleOptionButton>
#include <QImage>
#include <QPainter>

namespace {

// WCAG 2's least contrast for what shows a control and its state.
constexpr double leastFocusContrast = 3.0;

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

void DesignCheckBox::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool focused = option.state & QStyle::State_HasFocus;
    const QColor window = option.palette.color(QPalette::Window);
    // The focus shows in the highlight colour, which a dark scheme may set
    // close to its window colour (qt6ct's "darker" about 1.1:1 where Fusion
    // blends it): it stands out from the window as a control must.
    if (focused) {
        option.palette.setColor(QPalette::Highlight, runtime::readableOn(option.palette.color(QPalette::Highlight),
                                                                         window, leastFocusContrast));
    }
    const QRect fitted = fittedBox(style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this));
    draw(this, option, fitted);
    if (!focused || focusStandsOut(option, fitted))
        return;
    // A style whose focus hardly shows here (Adwaita's, about 2:1 in all its
    // variants): the box's edge shows it.
    QPainter painter(this);
    painter.setPen(QPen(option.palette.color(QPalette::Highlight), 1));
    painter.drawRect(fitted.adjusted(0, 0, -1, -1));
}

// The style's box where it fits in the rectangle; else as large as fits,
// clear of the rectangle's edges as the styles that fit leave it.
QRect DesignCheckBox::fittedBox(const QRect &box) const
{
    if (rect().contains(box))
        return box;
    const int side = qMin(box.height(), height() - 2);
    return QRect(box.x(), (height() - side) / 2, side, side);
}

// The style's own check box where its box is the fitted one; else the
// style's steps for it, with its box made to fit.
void DesignCheckBox::draw(QPaintDevice *device, const QStyleOptionButton &option, const QRect &fitted) const
{
    QPainter painter(device);
    if (fitted == style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this)) {
        style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
        return;
    }
    QStyleOptionButton indicator = option;
    indicator.rect = fitted;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    style()->drawControl(QStyle::CE_CheckBoxLabel, &label, &painter, this);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Whether what the style draws for the focus stands out from the window:
// the pixels that differ with the focus and without.
bool DesignCheckBox::focusStandsOut(const QStyleOptionButton &focused, const QRect &fitted) const
{
    QStyleOptionButton unfocused = focused;
    unfocused.state &= ~QStyle::State_HasFocus;
    const QColor window = focused.palette.color(QPalette::Window);
    const auto drawn = [&](const QStyleOptionButton &option) {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(window);
        draw(&image, option, fitted);
        return image;
    };
    const QImage with = drawn(focused);
    const QImage without = drawn(unfocused);
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)
                && runtime::contrastRatio(QColor(with.pixel(x, y)), window) >= leastFocusContrast)
                return true;
        }
    }
    return false;
}
