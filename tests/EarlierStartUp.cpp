// SPDX-License-Identifier: GPL-3.0-or-later
// The program with its earlier start-up, for the window comparisons: the
// setup dialog is made before the settings load, which then writes straight
// into its controls, and the quote box, given its design font when it is
// made, takes the four stored font properties one change at a time. Everything else is the program's own
// code, so any difference that a screenshot shows comes from the start-up.

#include "Form1.h"
#include "WindowApplication.h"
#include "WindowSettingsHolders.h"
#include "ApplicationStart.h"
#include "ErrorReport.h"
#include "Screen.h"
#include "SettingsStore.h"
#include "StoredSettings.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

class StepwiseFontHolders : public WindowSettingsHolders
{
public:
    using WindowSettingsHolders::WindowSettingsHolders;

    void setFont(const QString &name, double points, bool bold, bool italic) override
    {
        setFontName(name);
        setFontSize(points);
        setFontBold(bold);
        setFontItalic(italic);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> app = runtime::startApplication(argc, argv);
    setUpWindowApplication();
    Form1 form;
    form.Text1->setFont(Form1::quoteBoxDesignFont());
    const bool loaded = runtime::guarded(nullptr, [&form] {
        runtime::centreOnScreen(&form);
        form.GetQuote();
        form.setupDialog();
        runtime::SettingsStore store;
        StepwiseFontHolders holders(form);
        StoredSettings::load(store, holders);
        form.cmdOK->setFocus();
    });
    if (!loaded)
        return 1;
    form.show();
    return app->exec();
}
