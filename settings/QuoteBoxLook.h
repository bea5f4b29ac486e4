// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The look of the quote box on the main window, as the settings load gives
// it: the colour of the box and of the frame around it, and its font, which
// reads back what it took.
class QuoteBoxLook
{
public:
    virtual ~QuoteBoxLook() = default;

    // The quote box, then its frame, take the colour that the colour index
    // names.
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
