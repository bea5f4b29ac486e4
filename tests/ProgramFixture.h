// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/TestFiles.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

class MainWindow;

// What a window test puts in place of the platform: a program folder of its
// own holding a quote file, and hooks that record the end of the program,
// the message boxes and the lines on stderr instead of acting on them.
// start() belongs in a suite's init(), finish() in its cleanup().
class ProgramFixture
{
public:
    ProgramFixture();
    ~ProgramFixture();

    void start(const QByteArray &quotes);
    void finish();

    // A main window that has run its start-up and is shown; nullptr when
    // start-up failed or the window did not appear.
    MainWindow *loadedForm();

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<MainWindow> form;
    std::optional<int> endStatus;
    // The texts of the message boxes, in order.
    QStringList boxes;
    QStringList errorLines;
};
