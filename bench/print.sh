#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tellomir --print beside fortune(6), side by side in one hyperfine run, over
# quote files of growing size that hold the same quotations: fortune's
# collection with its strfile index, Tellomir's quote file, and that same
# collection read by Tellomir, without any index. --print must need at most 3
# times fortune's wall time, and stay flat as the file grows.
# Usage: bench/print.sh [BUILD [SIZE_MIB...]]   (BUILD: build; sizes: 4 100 1024;
# a size is rounded up to whole blocks of 4 MiB)
# The files up to 1 GiB are kept in BUILD/bench-print, since a gigabyte takes
# a while to write. A size of 4 GiB or more (10240 for 10 GiB) is made only
# as a collection, after a check for free disk space, and is removed when the
# run ends; its run also checks that the picks past 4 GiB are whole
# quotations, which fortune's 32-bit index cannot give. No test runs this.
# On the collection, Tellomir picks evenly (every quotation the same
# chance, as fortune does), from its cache of where the quotations begin;
# the run also times the first even pick of a collection not seen before
# (the cache emptied before each), and sets the later even picks beside a
# pick by bytes of the same file (--pick bytes, which needs no cache): the
# later ones are to stay within 1.1 times it, the first from 1 GiB within
# 1.5 s. The picks run with --repeats, each as its rule gives it.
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
# The cache and the memory of recent picks, the run's own.
export XDG_CACHE_HOME=$data/cache XDG_STATE_HOME=$data/state
huge=()
trap 'for f in "${huge[@]}"; do rm -f "$f" "$f.dat"; done; rm -rf "$XDG_CACHE_HOME" "$XDG_STATE_HOME"' EXIT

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
copies_of() {
    local count=$1 block=$2
    for _ in $(seq "$count"); do cat "$block"; done
}
make_files() {
    local mib=$1 quotes=$data/quotes-$1.txt fortunes=$data/fortunes-$1
    local copies=$(( (mib * 1024 * 1024 + blockBytes - 1) / blockBytes ))
    if [ "$mib" -ge 4096 ]; then
        local need=$(( copies * blockBytes / 1024 * 105 / 100 )) free
        free=$(df -Pk "$data" | awk 'NR == 2 { print $4 }')
        [ "$free" -gt "$need" ] || { echo "$mib MiB needs $need KiB free in $data; $free KiB are" >&2; exit 1; }
        huge+=("$fortunes")
    else
        [ -s "$quotes" ] || copies_of "$copies" "$data/block-tellomir" >"$quotes"
    fi
    [ -s "$fortunes" ] && [ -s "$fortunes.dat" ] && return
    copies_of "$copies" "$data/block-fortune" >"$fortunes"
    strfile -s "$fortunes" "$fortunes.dat"
}

# whole_picks COUNT COMMAND...: how many of COUNT runs print one whole
# quotation of the block, its first line and its author's number matching.
whole_picks() {
    local count=$1 whole=0 out
    shift
    for _ in $(seq "$count"); do
        out=$("$@" 2>/dev/null || true)
        awk 'NR == 1 && match($0, /^Quotation [0-9]+:/) { n = substr($0, 11, RLENGTH - 11) }
            { last = $0 } END { exit !(n != "" && last == "    -- Someone " n) }' <<<"$out" && whole=$((whole + 1))
    done
    echo "$whole"
}

results=$data/results.csv
echo "size MiB,fortune ms,tellomir --print ms,ratio,on the collection ms,ratio,by bytes ms,even/bytes,first even ms" >"$results"
for mib in "${sizes[@]}"; do
    echo "== $mib MiB"
    make_files "$mib"
    csv=$data/print-$mib.csv
    fortunes=$data/fortunes-$mib
    commands=(-n fortune "$fortune $fortunes")
    if [ "$mib" -lt 4096 ]; then
        commands+=(-n "tellomir --print" "$program --print --quotes $data/quotes-$mib.txt")
    fi
    commands+=(-n "tellomir --print on the collection" "$program --print --repeats --quotes $fortunes")
    commands+=(-n "tellomir --print --pick bytes on the collection"
        "$program --print --repeats --pick bytes --quotes $fortunes")
    XDG_DATA_HOME=$data/empty hyperfine -N --warmup 20 --runs 300 --export-csv "$csv" "${commands[@]}"
    first=$data/first-$mib.csv
    XDG_DATA_HOME=$data/empty hyperfine -N --runs 5 --prepare "rm -rf $XDG_CACHE_HOME" --export-csv "$first" \
        -n "first even pick" "$program --print --repeats --quotes $fortunes"
    # The median, not the mean: the runs of a busy machine.
    awk -F, -v mib="$mib" -v first="$(awk -F, 'NR == 2 { print $4 }' "$first")" \
        'NR == 2 { f = $4 } NR > 2 { t[NR - 2] = $4; n = NR - 2 }
        END {
            q = n == 3 ? t[1] : ""
            c = t[n - 1]
            b = t[n]
            printf "%s,%.2f,%s,%s,%.2f,%.2f,%.2f,%.2f,%.0f\n", mib, f * 1000, q == "" ? "-" : sprintf("%.2f", q * 1000),
                q == "" ? "-" : sprintf("%.2f", q / f), c * 1000, c / f, b * 1000, c / b, first * 1000
        }' "$csv" >>"$results"
    du -sk "$XDG_CACHE_HOME" | awk -v mib="$mib" '{ printf "cache after %s MiB: %d KiB\n", mib, $1 }' 
    if [ "$mib" -ge 4096 ]; then
        peak=$( { XDG_DATA_HOME=$data/empty /usr/bin/time -f %M "$program" --print --quotes "$fortunes" >/dev/null; } 2>&1 )
        echo "tellomir --print from $mib MiB: peak resident memory $peak KiB"
        echo "whole quotations in 100 picks: tellomir $(whole_picks 100 "$program" --print --quotes "$fortunes")," \
            "fortune $(whole_picks 100 "$fortune" "$fortunes")"
        [ "$(whole_picks 100 "$program" --print --quotes "$fortunes")" = 100 ] \
            || { echo "FAIL: tellomir printed a broken quotation from $mib MiB" >&2; exit 1; }
    fi
done
echo
column -s, -t "$results"
awk -F, 'NR > 1 && (($4 != "-" && $4 > 3) || $6 > 3) { bad = 1; print "FAIL: " $1 " MiB: --print takes " $4 " / " $6 " times fortune" }
    NR > 1 && $8 > 1.1 { print "over the target: " $1 " MiB: a later even pick takes " $8 " times a pick by bytes" }
    NR > 1 && $1 == 1024 && $9 > 1500 { print "over the target: the first even pick from 1 GiB takes " $9 " ms" }
    END { exit bad }' "$results"
