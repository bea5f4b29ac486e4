// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A combo box of the design, lower than some styles make their combo boxes.
// An editable one shows its frame and its arrow at any height: where the
// style draws it as a flat field without either (as Adwaita's does below
// about 28 pixels), the box draws them with the style's own text box frame
// and arrow. Its text box keeps its text whole, as a DesignLineEdit does.
class DesignComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DesignComboBox(QWidget *parent);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool styleDrawsItFlat() const;
};
