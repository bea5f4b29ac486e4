// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The holder of the settings that the load fills besides the working copy
// it gives the setup dialog: the quote box on the main window, with the
// frame around it. There is no settings object besides them.
class SettingsHolders
{
public:
    virtual ~SettingsHolders() = default;

    // The quote box, then its frame, take the colour of the swatch with that
    // colour index, 0 to 16.
    virtual void colourQuoteBox(qint16 index) = 0;

    // The quote box font, all four properties in one change from its design
    // font; the result is the same as setting them one at a time on the
    // design font.
    virtual void setFont(const QString &name, double points, bool bold, bool italic) = 0;
    // What the font took, which need not be what it was given.
    virtual double fontSize() const = 0;
    virtual bool fontBold() const = 0;
    virtual bool fontItalic() const = 0;
};
