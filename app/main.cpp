#include "app/Form1.h"
#include "runtime/Fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    runtime::useDesignDefaultFont();
    Form1 form;
    if (!form.load())
        return 1;
    form.show();
    return app.exec();
}
