// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"

#include "app/MainWindow.h"
#include "runtime/gui/MessageBox.h"
#include "runtime/ProcessExit.h"
#include "runtime/ProgramFolder.h"
#include "runtime/StandardError.h"

#include <QTest>

// Puts a temporary program folder and recording hooks around a window test and takes them away
// again. start() comes before loadedForm(), so that the window loads with them in place; finish()
// also runs from the destructor, since the hooks point into this object.
ProgramFixture::ProgramFixture() = default;

ProgramFixture::~ProgramFixture()
{
    finish();
}

void ProgramFixture::start(const QByteArray &quotes)
{
    folder = std::make_unique<TestFolder>();
    folder->write(QStringLiteral("quotes.txt"), quotes);
    runtime::ProgramFolder::setOverride(folder->path());
    endStatus.reset();
    boxes.clear();
    errorLines.clear();
    // Keeps the first status only: an end with 1 and then one with 0 leaves 1.
    runtime::ProcessExit::setEndHook([this](int status) {
        if (!endStatus)
            endStatus = status;
    });
    runtime::MessageBox::setHook([this](runtime::MessageBox::Kind, const QString &text) { boxes << text; });
    runtime::StandardError::setHook([this](const QString &line) { errorLines << line; });
}

void ProgramFixture::finish()
{
    // The window goes first, while the hooks and the folder it ran with are still there.
    form.reset();
    runtime::ProcessExit::setEndHook({});
    runtime::MessageBox::setHook({});
    runtime::StandardError::setHook({});
    runtime::ProgramFolder::setOverride(QString());
    folder.reset();
}

MainWindow *ProgramFixture::loadedForm()
{
    form = std::make_unique<MainWindow>(QuoteSources());
    if (!form->load())
        return nullptr;
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form.get();
}
