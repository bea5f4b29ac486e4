// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class ColourSwatch;

// What a screen reader learns of a swatch of a control array: a radio button
// named by its colour, checked while it holds the chosen colour, whose press
// picks it as a click does. A swatch of no array, the preview, is a picture
// that says which colour it shows after its name.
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
