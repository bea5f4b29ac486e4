#include "runtime/ErrorReport.h"

#include "runtime/MessageBox.h"
#include "runtime/Program.h"

#include <cstdio>

namespace runtime {

void reportAndStop(const QString &message, QWidget *parent)
{
    const QByteArray line = message.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    MessageBox::error(parent, message);
    Program::end(1);
}

} // namespace runtime
