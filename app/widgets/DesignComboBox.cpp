// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignComboBox.h"

#include "app/widgets/DesignLineEdit.h"

#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

DesignComboBox::DesignComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

bool DesignComboBox::event(QEvent *event)
{
    // The text box comes with setEditable(); it is watched from then on.
    if (event->type() == QEvent::ChildAdded) {
        auto *child = static_cast<QChildEvent *>(event)->child();
        if (auto *edit = qobject_cast<QLineEdit *>(child))
            edit->installEventFilter(this);
    }
    return QComboBox::event(event);
}

bool DesignComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // After the style's own polish, which has run by now.
    if (watched == lineEdit())
        DesignLineEdit::keepTextWholeAfter(lineEdit(), event);
    return QComboBox::eventFilter(watched, event);
}

// Whether the style paints the editable box without a frame: its left edge,
// half way down, is the text box's background, as the inside is.
bool DesignComboBox::styleDrawsItFlat() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QImage probe(size(), QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    }
    const QRgb inside = probe.pixel(width() / 2, height() / 2);
    const int middle = height() / 2;
    return probe.pixel(0, middle) == inside && probe.pixel(1, middle) == inside;
}

void DesignComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!isEditable() || !styleDrawsItFlat())
        return;
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(option);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    painter.drawPrimitive(QStyle::PE_PanelLineEdit, frame);
    QStyleOption arrow(option);
    arrow.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    arrow.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::Text));
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
}
