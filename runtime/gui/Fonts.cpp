// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include "runtime/gui/Layout.h"
#include "runtime/gui/StyleSheetShield.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace runtime {

namespace {

constexpr QLatin1String designFamily{"MS Sans Serif"};

// Where a control keeps the size it was given, where its font has another:
// one that the font could not take, or any at a scale other than 1.
constexpr char givenSize[] = "tellomirGivenPointSize";

// The application font that useDesignDefaultFont set last, which is no
// desktop's, by its description.
QString &designApplicationFont()
{
    static QString font;
    return font;
}

template <typename Change>
void changeFont(QWidget *control, Change &&change)
{
    QFont font = control->font();
    change(font);
    setDesignFont(control, font);
}

// Qt names a family that several foundries provide as "Family [foundry]",
// in its list and in what a font reports it drew with. Users, and the
// settings, know the family by its name alone, and a font given that name
// draws the same face.
QString withoutFoundry(const QString &family)
{
    if (!family.endsWith(QLatin1Char(']')))
        return family;
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    return open > 0 ? family.left(open) : family;
}

QString drawnFamily(const QFont &font)
{
    return withoutFoundry(QFontInfo(font).family());
}

// The largest size at which desktops set their general font unless the
// user chooses another: 12 points, Qt's own default, which qt6ct keeps
// where no font is set (GNOME's is 11, KDE's and Xfce's 10, Qt's generic
// theme's 9). At it and below, the windows are drawn as designed.
constexpr double usualDesktopPoints = 12;

// The scale that a desktop's general font asks of the windows: its size
// over the usual size where it is larger, else 1.
double scaleForDesktopFont(const QFont &font)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return points > usualDesktopPoints ? points / usualDesktopPoints : 1;
}

} // namespace

void useDesignDefaultFont()
{
    QFont::insertSubstitutions(designFamily, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                              QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    const QFont desktop = QApplication::font();
    if (desktop.toString() != designApplicationFont())
        setWindowScale(scaleForDesktopFont(desktop));
    const QFont design = designDefaultFont();
    designApplicationFont() = design.toString();
    QApplication::setFont(design);
}

// Every font that the program gives a control, the quote box's from the
// settings too, comes this way: it holds against a desktop's style sheet
// and reads back as given.
void setDesignFont(QWidget *control, const QFont &font)
{
    shieldFont(control, font);
    control->setFont(font);
}

QFont designDefaultFont()
{
    return msSansSerif(8.25);
}

QFont designFont(const QString &family, qreal points, bool bold, bool italic)
{
    QFont font(familyToRequest(family));
    font.setPointSizeF(points * windowScale());
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont msSansSerif(qreal points, bool bold)
{
    return designFont(designFamily, points, bold);
}

QStringList installedFamilies()
{
    QStringList families;
    QSet<QString> seen;
    const QStringList all = QFontDatabase::families();
    for (const QString &entry : all) {
        if (QFontDatabase::isPrivateFamily(entry))
            continue;
        const QString family = withoutFoundry(entry);
        if (!seen.contains(family)) {
            seen.insert(family);
            families << family;
        }
    }
    return families;
}

// Qt looks an uninstalled family up in vain before it turns to the family's
// substitutes, and the failed lookup costs two fontconfig sorts of every
// installed font, one of them for the fallbacks of the face it then takes:
// a few milliseconds at start-up, where every window asks for the design
// family. Asking for the first installed substitute at once draws the same
// face and costs neither.
QString familyToRequest(const QString &name)
{
    const QStringList substitutes = QFont::substitutes(name);
    if (substitutes.isEmpty())
        return name;
    const QStringList installed = installedFamilies();
    if (installed.contains(name, Qt::CaseInsensitive))
        return name;
    for (const QString &substitute : substitutes) {
        for (const QString &family : installed) {
            if (family.compare(substitute, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return name;
}

QString fontName(const QWidget *control)
{
    const QString given = control->font().family();
    if (installedFamilies().contains(given))
        return given;
    return drawnFamily(control->font());
}

void setFontName(QWidget *control, const QString &name)
{
    changeFont(control, [&](QFont &font) { font.setFamily(familyToRequest(name)); });
}

double fontSize(const QWidget *control)
{
    const QVariant kept = control->property(givenSize);
    return kept.isValid() ? kept.toDouble() : control->font().pointSizeF();
}

namespace {

// Keeps the size given for reading where the font has another: one that the
// font cannot take, or the size of a font drawn at a scale other than 1.
// True when the font can take it.
bool keepSize(QWidget *control, double points)
{
    // Beyond this a glyph alone would take more memory than the quote box
    // is worth, and far beyond it the pixel size overflows.
    constexpr double largestDrawable = 2048;
    const bool drawable = points > 0 && points <= largestDrawable;
    const bool asGiven = drawable && windowScale() == 1;
    control->setProperty(givenSize, asGiven ? QVariant() : QVariant(points));
    return drawable;
}

} // namespace

void setFontSize(QWidget *control, double points)
{
    if (keepSize(control, points))
        changeFont(control, [&](QFont &font) { font.setPointSizeF(points * windowScale()); });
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

void setFont(QWidget *control, QFont font, const QString &name, double points, bool bold, bool italic)
{
    font.setFamily(familyToRequest(name));
    if (keepSize(control, points))
        font.setPointSizeF(points * windowScale());
    font.setBold(bold);
    font.setItalic(italic);
    setDesignFont(control, font);
}

} // namespace runtime
