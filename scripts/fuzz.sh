#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the quote picker's libFuzzer target with clang (in build-fuzz) and
# runs it for a bounded time from the seeds in fuzz/corpus and the sample
# quote file. A mismatch with the model, a crash or a sanitizer report ends
# the run with a failure and leaves the input in build-fuzz/findings.
# Usage: fuzz.sh [SECONDS]   (60 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
seconds=${1:-60}

cmake -S . -B build-fuzz -DTELLOMIR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELLOMIR_WERROR=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz --target fuzz_quotepicker --parallel

# The fuzzer adds what it finds to its corpus; the seeds stay as committed.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/
cp data/quotes.txt "$corpus"/sample-quotes.txt
mkdir -p build-fuzz/findings
# Inputs up to 4 KiB: the model searches after every byte, so its time grows
# with the square of a quotation's length.
build-fuzz/fuzz_quotepicker -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/ "$corpus"
echo "fuzz_quotepicker: 1 passed, 0 failed"
