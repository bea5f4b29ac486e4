// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "StandardOutput.h"

int main(int argc, char *argv[])
{
    runtime::StandardOutput::openStandardDescriptors();
    return CommandLine::run(argc, argv);
}
