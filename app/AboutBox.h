// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box, object name "Form2": the program's name as a two-colour
// title, the program icon in a raised frame, the version, three lines about
// the program and a tip. Shown modally from the main window, created afresh
// at each opening; Cool closes it, and so does the title bar's close button.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);
    ~AboutBox() override;

    // The controls, each with its design name as its object name.
    QPushButton *const coolButton; // "Command1"
    QLabel *const tipLabel;        // "Label4"
    // The copyright, e-mail and web lines, top to bottom: "Label3(0)" to
    // "Label3(2)".
    QLabel *const makerLabels[3];
    QLabel *const versionLabel; // "Label2"
    // The title: titleLabels[1] ("Label1(1)") in front, titleLabels[0]
    // ("Label1(0)") showing as its edge.
    QLabel *const titleLabels[2];
    QLabel *const iconLabel; // "Image1"

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void inkTexts();
};
