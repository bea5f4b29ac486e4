// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's name as a two-colour title, the program icon
// in a raised frame, the version, three lines about the program and a tip.
// Shown modally from the main window, created afresh at each opening;
// Cool closes it, and so does the title bar's close button.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);
    ~Form2() override;

    QPushButton *const Command1;
    QLabel *const Label4;
    // The copyright, e-mail and web lines, top to bottom.
    QLabel *const Label3[3];
    QLabel *const Label2;
    // The title: Label1[1] in front, Label1[0] showing as its edge.
    QLabel *const Label1[2];
    QLabel *const Image1;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void inkTexts();
};
