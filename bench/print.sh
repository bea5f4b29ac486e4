#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tellomir --print beside fortune(6), side by side in one hyperfine run, over
# quote files of growing size that hold the same quotations (fortune's with
# its strfile index, Tellomir's without any). --print must need at most 3
# times fortune's wall time, and stay flat as the file grows.
# Usage: bench/print.sh [BUILD [SIZE_MIB...]]   (BUILD: build; sizes: 4 100 1024;
# a size is rounded up to whole blocks of 4 MiB)
# The quote files are kept in BUILD/bench-print, since a gigabyte takes a
# while to write.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(4 100 1024)

fortune=/usr/games/fortune
for tool in hyperfine strfile "$fortune"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --test" >&2; exit 1; }
done
program=$build/tellomir
[ -x "$program" ] || { echo "no program $program: build first" >&2; exit 1; }

data=$build/bench-print
mkdir -p "$data/empty"

# One block of 4 MiB of quotations of one to four lines and an author, then
# that block again and again: in Tellomir's format (CR LF lines, a line of
# one space between) and in fortune's (LF lines, a line of % between).
blockBytes=$((4 * 1024 * 1024))
if [ ! -s "$data/block-tellomir" ] || [ ! -s "$data/block-fortune" ]; then
    awk -v bytes="$blockBytes" -v tellomir="$data/block-tellomir" -v fortune="$data/block-fortune" 'BEGIN {
        srand(1)
        for (n = 1; total < bytes; n++) {
            q = sprintf("Quotation %d: patience is the letter that arrives after the reply.", n)
            lines = 1 + int(rand() * 4)
            for (i = 1; i < lines; i++) q = q "\nA further line of quotation " n ", line " i "."
            q = q "\n    -- Someone " n
            printf "%s\n%%\n", q >fortune
            gsub(/\n/, "\r\n", q)
            printf "%s\r\n \r\n", q >tellomir
            total += length(q) + 5
        }
    }'
fi
make_files() {
    local mib=$1 quotes=$data/quotes-$1.txt fortunes=$data/fortunes-$1
    [ -s "$quotes" ] && [ -s "$fortunes.dat" ] && return
    local copies=$(( (mib * 1024 * 1024 + blockBytes - 1) / blockBytes ))
    for _ in $(seq "$copies"); do cat "$data/block-tellomir"; done >"$quotes"
    for _ in $(seq "$copies"); do cat "$data/block-fortune"; done >"$fortunes"
    strfile -s "$fortunes" "$fortunes.dat"
}

results=$data/results.csv
echo "size MiB,fortune ms,tellomir --print ms,ratio" >"$results"
for mib in "${sizes[@]}"; do
    echo "== $mib MiB"
    make_files "$mib"
    csv=$data/print-$mib.csv
    XDG_DATA_HOME=$data/empty hyperfine -N --warmup 20 --runs 300 --export-csv "$csv" \
        -n fortune "$fortune $data/fortunes-$mib" \
        -n "tellomir --print" "$program --print --quotes $data/quotes-$mib.txt"
    awk -F, -v mib="$mib" 'NR == 2 { f = $2 } NR == 3 { t = $2 }
        END { printf "%s,%.2f,%.2f,%.2f\n", mib, f * 1000, t * 1000, t / f }' "$csv" >>"$results"
done
echo
column -s, -t "$results"
awk -F, 'NR > 1 && $4 > 3 { bad = 1; print "FAIL: " $1 " MiB: --print takes " $4 " times fortune" }
    END { exit bad }' "$results"
