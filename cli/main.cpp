// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "StandardOutput.h"
#include "UserPaths.h"

int main(int argc, char *argv[])
{
    runtime::StandardOutput::openStandardDescriptors();
    runtime::settleEnvironment();
    return CommandLine::run(argc, argv);
}
