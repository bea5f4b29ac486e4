// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleSheetShield.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <optional>

namespace runtime {

namespace {

// The dynamic property by which a control's own sheet picks out the control
// itself from its children.
constexpr char shieldedProperty[] = "tellomirShielded";

QString cssString(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + quoted + u'"';
}

QString fontRule(const QFont &font)
{
    QString rule = QStringLiteral("* { font-family: %1; font-weight: %2; font-style: %3;")
                       .arg(cssString(font.family()))
                       .arg(int(font.weight()))
                       .arg(font.italic() ? QLatin1String("italic") : QLatin1String("normal"));
    if (font.pointSizeF() > 0)
        rule += QStringLiteral(" font-size: %1pt;").arg(font.pointSizeF(), 0, 'g', 15);
    else if (font.pixelSize() > 0)
        rule += QStringLiteral(" font-size: %1px;").arg(font.pixelSize());
    return rule + QLatin1String(" }\n");
}

// The background fills the control's whole place, as its palette's does: no
// border or padding of the application's sheet narrows it.
QString colourRule(const QColor &background, const QColor &text)
{
    return QStringLiteral(
               "*[%1=\"true\"] { background-color: %2; color: %3; border: none; padding: 0px; margin: 0px; }\n")
        .arg(QLatin1String(shieldedProperty), background.name(QColor::HexArgb), text.name(QColor::HexArgb));
}

} // namespace

class StyleSheetShield : public QObject
{
    Q_OBJECT

public:
    explicit StyleSheetShield(QWidget *control)
        : QObject(control)
        , m_control(control)
    {
        control->setProperty(shieldedProperty, true);
        control->installEventFilter(this);
    }

    std::optional<QFont> font;
    std::optional<std::pair<QColor, QColor>> colours;

    // The application's style sheet coming, changing or going reaches every
    // control as a change of its style.
    void apply()
    {
        const QString sheet = qApp->styleSheet().isEmpty() ? QString() : ownSheet();
        if (m_control->styleSheet() != sheet)
            m_control->setStyleSheet(sheet);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control && event->type() == QEvent::StyleChange)
            apply();
        return false;
    }

private:
    QString ownSheet() const
    {
        QString sheet;
        if (font)
            sheet += fontRule(*font);
        if (colours)
            sheet += colourRule(colours->first, colours->second);
        return sheet;
    }

    QWidget *const m_control;
};

namespace {

StyleSheetShield *shieldOf(QWidget *control)
{
    auto *shield = control->findChild<StyleSheetShield *>(QString(), Qt::FindDirectChildrenOnly);
    return shield ? shield : new StyleSheetShield(control);
}

} // namespace

void shieldFont(QWidget *control, const QFont &font)
{
    StyleSheetShield *shield = shieldOf(control);
    shield->font = font;
    shield->apply();
}

void shieldColours(QWidget *control, const QColor &background, const QColor &text)
{
    StyleSheetShield *shield = shieldOf(control);
    shield->colours = std::make_pair(background, text);
    shield->apply();
}

} // namespace runtime

#include "StyleSheetShield.moc"
