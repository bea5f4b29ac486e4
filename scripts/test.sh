#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tellomir with warnings as errors and runs every test.
# Usage: test.sh [--sanitize]   (--sanitize: AddressSanitizer and UBSan, in build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

build=build
options=(-DTELLOMIR_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    build=build-asan
    options=(-DTELLOMIR_WERROR=ON -DTELLOMIR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
fi

cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" --parallel
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
