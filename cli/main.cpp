// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "StandardOutput.h"
#include "UserPaths.h"

#include <malloc.h>

int main(int argc, char *argv[])
{
    // A large base file goes to --signature and --sign in pieces of a
    // mebibyte, each copied a few times on its way. Above the allocator's
    // default bounds every copy would be a new mapping whose pages the
    // system faults in anew, and that cost more than the work itself; kept
    // in the heap, the same few pieces of memory serve every piece.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    runtime::StandardOutput::openStandardDescriptors();
    runtime::settleEnvironment();
    return CommandLine::run(argc, argv);
}
