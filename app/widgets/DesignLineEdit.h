// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A one-line text box of the design, lower than some styles make their
// text boxes. Its text keeps its whole height, descenders too: where the
// margins that a style adds above and below the text leave less room than
// the font needs, they give way.
class DesignLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    DesignLineEdit(const QString &text, QWidget *parent);

    // The same for the text box of an editable combo box, or any other.
    static void keepTextWhole(QLineEdit *edit);
    // keepTextWhole(edit) after an event that may change the room for its
    // text (its polish, a change of style or font, a resize), once the
    // event has been handled.
    static void keepTextWholeAfter(QLineEdit *edit, const QEvent *event);

protected:
    bool event(QEvent *event) override;
};
