/*
 * Sets the application's default font, and reads or changes one trait of a widget's font at a
 * time. The setters work through changeFont(), which alters a copy of the font and puts it back,
 * so the other traits stay. A size that is not above 0 and at most 2048 goes into a dynamic
 * property of the widget instead, and fontSize() looks there first, so callers read back the
 * number they set.
 */
#include "runtime/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

namespace runtime {

namespace {

// Where a control keeps a size that its font could not take.
constexpr char unusableSize[] = "tellomirUnusablePointSize";

template <typename Change>
void changeFont(QWidget *control, Change &&change)
{
    QFont font = control->font();
    change(font);
    control->setFont(font);
}

} // namespace

void useDesignDefaultFont()
{
    const QString design = QStringLiteral("MS Sans Serif");
    QFont::insertSubstitutions(design, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                        QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    QFont font(design);
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

QStringList installedFamilies()
{
    return QFontDatabase::families();
}

QString fontName(const QWidget *control)
{
    return control->font().family();
}

void setFontName(QWidget *control, const QString &name)
{
    changeFont(control, [&](QFont &font) { font.setFamily(name); });
}

double fontSize(const QWidget *control)
{
    const QVariant kept = control->property(unusableSize);
    return kept.isValid() ? kept.toDouble() : control->font().pointSizeF();
}

void setFontSize(QWidget *control, double points)
{
    // Beyond this a glyph alone would take more memory than the quote box
    // is worth, and far beyond it the pixel size overflows.
    constexpr double largestDrawable = 2048;
    if (points > 0 && points <= largestDrawable) {
        // An invalid QVariant removes the property; left there, an old refused size would hide the
        // new one from fontSize().
        control->setProperty(unusableSize, QVariant());
        changeFont(control, [&](QFont &font) { font.setPointSizeF(points); });
    } else {
        // The font itself stays as it was: after 12 and then 0, text is still drawn at 12 while
        // fontSize() gives 0.
        control->setProperty(unusableSize, points);
    }
}

bool fontBold(const QWidget *control)
{
    return control->font().bold();
}

void setFontBold(QWidget *control, bool bold)
{
    changeFont(control, [&](QFont &font) { font.setBold(bold); });
}

bool fontItalic(const QWidget *control)
{
    return control->font().italic();
}

void setFontItalic(QWidget *control, bool italic)
{
    changeFont(control, [&](QFont &font) { font.setItalic(italic); });
}

} // namespace runtime
