// SPDX-License-Identifier: GPL-3.0-or-later
// The program with its earlier start-up, for the window comparisons: the
// setup dialog is made at start-up, right after the settings load, and the
// quote box, given its design font when it is made, takes the four stored
// font properties one change at a time. Everything else is the program's own
// code, so any difference that a screenshot shows comes from the start-up.

#include "app/MainWindow.h"
#include "app/QuoteBox.h"
#include "app/WindowApplication.h"
#include "runtime/gui/ApplicationStart.h"
#include "runtime/gui/ErrorReport.h"
#include "runtime/gui/Screen.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

class StepwiseFontQuoteBox : public QuoteBox
{
public:
    using QuoteBox::QuoteBox;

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
    MainWindow form{QuoteSources()};
    form.quoteBox->setFont(QuoteBox::designFont());
    const bool loaded = runtime::guarded(nullptr, [&form] {
        runtime::centreOnScreen(&form);
        form.pickQuote();
        StepwiseFontQuoteBox quoteBox(form.quoteBox, form.quoteFrame);
        form.loadSettings(quoteBox);
        form.setupDialog();
        form.okButton->setFocus();
    });
    if (!loaded)
        return 1;
    form.show();
    return app->exec();
}
