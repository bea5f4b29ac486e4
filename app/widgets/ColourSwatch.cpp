// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatch.h"

#include "runtime/gui/Colour.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// What a screen reader learns of a swatch of a control array: a radio button
// named by its colour, checked while it holds the chosen colour, whose press
// picks it as a click does. A swatch of no array, the preview, is a picture
// that says which colour it shows after its name. It lives beside the swatch
// because the swatch installs it before its first interface is asked for.
class ColourSwatchAccessible : public QAccessibleWidget
{
public:
    explicit ColourSwatchAccessible(ColourSwatch *swatch);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    static QAccessibleInterface *factory(const QString &className, QObject *object);

private:
    ColourSwatch *swatch() const;
    bool isPreview() const;
};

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

QAccessibleInterface *ColourSwatchAccessible::factory(const QString &className, QObject *object)
{
    auto *swatch = qobject_cast<ColourSwatch *>(object);
    if (className == QLatin1String("ColourSwatch") && swatch)
        return new ColourSwatchAccessible(swatch);
    return nullptr;
}

} // namespace

ColourSwatch::ColourSwatch(QWidget *parent, int index)
    : PictureBox(parent)
    , m_index(index)
{
    setFocusPolicy(Qt::StrongFocus);
    // Before anything asks a screen reader's interface of a swatch: one made
    // by Qt's own factory would stand for the swatch from then on.
    announceAsRadioButtons();
}

void ColourSwatch::announceAsRadioButtons()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&ColourSwatchAccessible::factory);
        installed = true;
    }
}

QString ColourSwatch::shownColourName() const
{
    if (m_index >= 0)
        return accessibleName();
    const runtime::Colour shown = runtime::background(this);
    if (parentWidget()) {
        const QList<ColourSwatch *> swatches =
            parentWidget()->findChildren<ColourSwatch *>(QString(), Qt::FindDirectChildrenOnly);
        for (const ColourSwatch *swatch : swatches) {
            if (swatch->index() >= 0 && runtime::background(swatch) == shown)
                return swatch->accessibleName();
        }
    }
    const QColor colour = shown.resolved();
    return tr("red %1, green %2, blue %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The preview's colour changes as a change of its palette; a screen reader
// learns it as a change of its name.
void ColourSwatch::changeEvent(QEvent *event)
{
    PictureBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_index < 0) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void ColourSwatch::click()
{
    Q_EMIT clicked(m_index);
}

void ColourSwatch::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ColourSwatch::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    PictureBox::mousePressEvent(event);
}

// A click is a press and a release of the left button over the swatch.
void ColourSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    PictureBox::mouseReleaseEvent(event);
    if (click)
        this->click();
}

// From the keyboard, Space picks the swatch that has the focus.
void ColourSwatch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        click();
        return;
    }
    PictureBox::keyPressEvent(event);
}

void ColourSwatch::paintEvent(QPaintEvent *event)
{
    PictureBox::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus shows as a dotted rectangle inside the border, its dots
    // black and white in turn, so that it stands out on every colour.
    QPainter painter(this);
    const QRect ring = contentsRect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(ring);
    QPen dots(Qt::black, 0);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(ring);
}
