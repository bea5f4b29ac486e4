// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteBox.h"

#include "app/SwatchColours.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"

// Passes colour and font settings straight to two widgets held by plain pointer and keeps no copy
// of them, so the getters ask the text widget each time. Copies of the object share the widgets,
// which must outlive them.
QuoteBox::QuoteBox(QWidget *text, QWidget *frame)
    : m_text(text)
    , m_frame(frame)
{
}

QFont QuoteBox::designFont()
{
    return runtime::msSansSerif(10);
}

void QuoteBox::setColour(const runtime::Colour &colour)
{
    runtime::setBackground(m_text, colour);
    runtime::setBackground(m_frame, colour);
}

void QuoteBox::colourQuoteBox(qint16 index)
{
    // Index 4 gives the fixed colour (128, 0, 0); the index just past the palette gives a system
    // colour. It must not be negative.
    setColour(SwatchColours::colour(index));
}

void QuoteBox::setFont(const QString &name, double points, bool bold, bool italic)
{
    runtime::setFont(m_text, designFont(), name, points, bold, italic);
}

QString QuoteBox::fontName() const
{
    // The setup dialog matches this name, case included, against its font list.
    return runtime::fontName(m_text);
}

void QuoteBox::setFontName(const QString &name)
{
    runtime::setFontName(m_text, name);
}

void QuoteBox::setFontSize(double points)
{
    runtime::setFontSize(m_text, points);
}

double QuoteBox::fontSize() const
{
    return runtime::fontSize(m_text);
}

void QuoteBox::setFontBold(bool bold)
{
    runtime::setFontBold(m_text, bold);
}

bool QuoteBox::fontBold() const
{
    return runtime::fontBold(m_text);
}

void QuoteBox::setFontItalic(bool italic)
{
    runtime::setFontItalic(m_text, italic);
}

bool QuoteBox::fontItalic() const
{
    return runtime::fontItalic(m_text);
}
