#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every tracked C++ source against .clang-format, then runs the checks
# of .clang-tidy over the tracked .cpp files that the build compiles: the
# libraries, both faces, the tests and the benchmarks (not fuzz/, which only
# the clang build of scripts/fuzz.sh compiles). clang-tidy reads the compile
# commands of its own build in build-lint, which only needs the generated
# sources, not a full build.
#
# clang-tidy runs as many files at once as there are processors (LINT_JOBS),
# the libraries and the faces first, the tests and the benchmarks last. It
# may be given a time bound, LINT_TIDY_SECONDS since the start, after which it
# starts no new file: the files it did not reach are named.
#
# Usage: lint.sh [--strict]
#   A format difference, and a source that clang-tidy cannot compile, fail the
#   run (after both tools have run). clang-tidy's findings fail it only with
#   --strict, which checks every file: it has no time bound unless
#   LINT_TIDY_SECONDS sets one, and a file left unchecked fails it, as a
#   finding would, since a file that was not checked is not clean. Without
#   --strict the bound is 300 seconds, and the files it leaves are named.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --lint

strict=false
if [ "${1:-}" = "--strict" ]; then
    strict=true
elif [ $# -gt 0 ]; then
    echo "Usage: $0 [--strict]" >&2
    exit 2
fi
jobs=${LINT_JOBS:-$(nproc)}
if $strict; then
    seconds=${LINT_TIDY_SECONDS:-}
else
    seconds=${LINT_TIDY_SECONDS:-300}
fi
start=$(date +%s)

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
# The first difference in each file; clang-format -i shows them all.
if ! clang-format-14 --dry-run --Werror --ferror-limit=1 "${sources[@]}"; then
    echo "clang-format: the files above differ from .clang-format; format them with" >&2
    echo "  git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i" >&2
    status=1
fi

build=build-lint
# moc's output and the icon's pixels, which the sources include.
if ! buildLog=$(cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON 2>&1 && cmake --build "$build" --target autogen --parallel "$jobs" 2>&1); then
    printf '%s\n' "$buildLog" >&2
    exit 1
fi

# The tracked .cpp files the build compiles: the libraries and the faces,
# then the tests, then the benchmarks.
mapfile -t files < <(python3 - "$build/compile_commands.json" "${sources[@]}" <<'EOF'
import json, os, sys
compiled = {os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))}
tracked = [path for path in sys.argv[2:] if path.endswith(".cpp") and os.path.realpath(path) in compiled]
order = {"tests": 1, "bench": 2}
print("\n".join(sorted(tracked, key=lambda path: (order.get(path.split("/")[0], 0), path))))
EOF
)
# Diagnostics in the tracked headers too, not in Qt's or the generated ones.
root=$(printf '%s' "$PWD" | sed 's/[][\.*^$+?(){}|]/\\&/g')
headerFilter="^$root/($(git ls-files '*.h' | xargs -n1 dirname | sort -u | paste -sd'|'))/[^/]*\$"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
tidyOptions=(-p "$build" --quiet "--header-filter=$headerFilter")
$strict && tidyOptions+=("--warnings-as-errors=*")
export out deadline=${seconds:+$((start + seconds))}
tidyOne() {
    local name
    name=$(printf '%s' "$1" | tr / _)
    if [ -n "$deadline" ] && [ "$(date +%s)" -ge "$deadline" ]; then
        echo "$1" >"$out/$name.skipped"
        return 0
    fi
    clang-tidy-14 "${@:2}" "$1" >"$out/$name.log" 2>&1 || { touch "$out/$name.failed"; return 1; }
}
export -f tidyOne
echo "clang-tidy: ${#files[@]} files, $jobs at a time"
printf '%s\n' "${files[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'tidyOne "$@"' _ {} "${tidyOptions[@]}" || status=1

# One line per finding (a header's findings come once, not once per file
# that includes it).
shopt -s nullglob
logs=("$out"/*.log)
skipped=("$out"/*.skipped)
failed=("$out"/*.failed)
diagnostics=$( ( [ ${#logs[@]} -eq 0 ] || cat "${logs[@]}" ) | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error|note): ' |
    sed "s|^$PWD/||" | awk '!seen[$0]++' || true)
[ -z "$diagnostics" ] || printf '%s\n' "$diagnostics"
findings=$(printf '%s\n' "$diagnostics" | grep -cE ': (warning|error): ' || true)
if [ ${#skipped[@]} -gt 0 ]; then
    echo "clang-tidy: no file started after ${seconds}s; not checked:" $(cat "${skipped[@]}")
    if $strict; then
        echo "clang-tidy: --strict checks every file; give it more time (LINT_TIDY_SECONDS) or processors (LINT_JOBS)" >&2
        status=1
    fi
fi
echo "clang-tidy: $findings findings, ${#failed[@]} files failed, ${#skipped[@]} not checked, $(($(date +%s) - start))s in all"
exit $status
