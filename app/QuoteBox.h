// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/QuoteBoxLook.h"

#include <QFont>

class QWidget;

namespace runtime {
class Colour;
}

// The quote box Text1 on the main window and the frame Picture2 around it,
// as the settings reach them: their colour and the quote box font, from the
// load at start-up and from each OK of the setup dialog.
class QuoteBox : public QuoteBoxLook
{
public:
    QuoteBox(QWidget *text, QWidget *frame);

    // The quote box's font in the form design, which the settings load
    // changes.
    static QFont designFont();

    // The quote box, then its frame.
    void setColour(const runtime::Colour &colour);
    void colourQuoteBox(qint16 index) override;

    void setFont(const QString &name, double points, bool bold, bool italic) override;
    // The font one property at a time; reading gives what the font took.
    QString fontName() const;
    void setFontName(const QString &name);
    void setFontSize(double points);
    double fontSize() const override;
    void setFontBold(bool bold);
    bool fontBold() const override;
    void setFontItalic(bool italic);
    bool fontItalic() const override;

private:
    QWidget *m_text;
    QWidget *m_frame;
};
