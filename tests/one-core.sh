#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window run holds one copy of the core. The program defines every
# symbol of the core's libraries and exports it; the window library, which
# the program loads, defines none of the core's functions and objects (only
# copies of inline template code, which keep no state) and binds every core
# symbol it uses to the program's export.
# Usage: one-core.sh PROGRAM WINDOW-LIBRARY CORE-ARCHIVE...
set -euo pipefail
program=$1 window=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# names KIND FILE...: the mangled names that nm lists, one a line, sorted;
# KIND is a set of nm's letters.
names() {
    local kinds=$1
    shift
    nm -P "$@" | awk -v kinds="$kinds" 'NF >= 2 && $1 !~ /:$/ && index(kinds, $2) { print $1 }' | sort -u
}

# The core's own: its functions and objects with external linkage. Weak
# functions (W) are the inline and template code that every user compiles
# for itself; C names are the tool chain's and Qt's markers.
# The type information of a class without virtual functions, which only
# the sanitizers' checks ask for, is stateless and compared by name: each
# user may keep its own.
names TDBRVu --defined-only "$@" | grep '^_Z' >"$work/all-core" || true
[ -s "$work/all-core" ] || { echo "FAIL: no core symbols in $*"; exit 1; }
sed -n 's/^_ZTV//p' "$work/all-core" | sort -u >"$work/polymorphic"
grep -E '^_ZT[IS]' "$work/all-core" | sed 's/^_ZT[IS]//' | sort -u | comm -23 - "$work/polymorphic" \
    | sed 's/^/_ZTI/; p; s/^_ZTI/_ZTS/' | sort -u >"$work/plain-types"
comm -23 "$work/all-core" "$work/plain-types" >"$work/core"

nm -P --defined-only "$window" | awk '{ print $1 }' | sort -u >"$work/window-defined"
comm -12 "$work/core" "$work/window-defined" >"$work/twice"
if [ -s "$work/twice" ]; then
    echo "FAIL: the window library defines core symbols that the program holds too:"
    c++filt <"$work/twice"
    exit 1
fi

names T --defined-only "$program" >"$work/program-all"
comm -23 <(names T --defined-only "$@" | grep '^_Z') "$work/program-all" >"$work/missing"
if [ -s "$work/missing" ]; then
    echo "FAIL: the program does not hold the whole core; it lacks:"
    c++filt <"$work/missing"
    exit 1
fi

names TDBRVuWV --defined-only -D "$program" >"$work/exported"
names U --undefined-only -D "$window" >"$work/needed"
comm -12 "$work/core" "$work/needed" | comm -23 - "$work/exported" >"$work/unbound"
if [ -s "$work/unbound" ]; then
    echo "FAIL: the window library needs core symbols that the program does not export:"
    c++filt <"$work/unbound"
    exit 1
fi
[ "$(comm -12 "$work/core" "$work/needed" | wc -l)" -gt 0 ] \
    || { echo "FAIL: the window library uses no core symbol of the program's"; exit 1; }
echo "PASS: $(wc -l <"$work/core") core symbols, each defined once, in the program; the window library binds $(comm -12 "$work/core" "$work/needed" | wc -l) of them there"
