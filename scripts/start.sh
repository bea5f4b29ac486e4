#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tellomir and starts it: the program and what it loads (its window
# library, the translations, the sample quotes.txt beside it), none of the
# tests and benchmarks, which scripts/test.sh builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tellomir --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build/tellomir
