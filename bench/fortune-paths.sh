#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every path a fortune user times, Tellomir beside fortune(6) (and grep -c or
# cat where they are the floor) on the same files, in one hyperfine run per
# row, medians. Prints one table: the path, Tellomir's median, the
# reference's, and their ratio.
# Usage: bench/fortune-paths.sh [BUILD] [--big]
#   BUILD: the build folder (build); --big adds the rows over 1 GiB files
#   (a 1 GiB collection for the limit that three quotations meet, a 1 GiB
#   base for --signature), which take a few GiB of disk in BUILD and a while
#   to write once.
# Needs fortune's own collections (Debian's fortunes package) in
# /usr/share/games/fortunes. The files are made once in BUILD/bench-fortune
# and kept; the cache and the memory are the run's own, warmed before each
# row is timed. Every Tellomir pick runs with --repeats, as fortune keeps no
# memory. No test runs this.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
big=false
for argument in "$@"; do
    case $argument in
    --big) big=true ;;
    *) build=$(cd "$argument" && pwd) ;;
    esac
done

fortune=/usr/games/fortune
folder=/usr/share/games/fortunes
for tool in hyperfine strfile iconv "$fortune"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --test" >&2; exit 1; }
done
[ -s "$folder/fortunes.dat" ] || { echo "fortune's collections are missing: apt-get install fortunes" >&2; exit 1; }
program=$build/tellomir
[ -x "$program" ] || { echo "no program $program: build first" >&2; exit 1; }

data=$build/bench-fortune
mkdir -p "$data/empty"
export XDG_CACHE_HOME=$data/cache XDG_STATE_HOME=$data/state XDG_DATA_HOME=$data/empty XDG_CONFIG_HOME=$data/config
trap 'rm -rf "$XDG_CACHE_HOME" "$XDG_STATE_HOME"' EXIT

# The collections of fortune's folder that fortune reads: those with an index.
collections=()
for dat in "$folder"/*.dat; do
    [ -f "${dat%.dat}" ] && collections+=("${dat%.dat}")
done

# collection NAME MIB: a collection of at least MIB MiB, fortune's own
# quotations again and again, with its index.
collection() {
    local file=$data/$1 mib=$2
    if [ ! -s "$file.dat" ]; then
        : >"$file"
        while [ "$(stat -c %s "$file")" -lt $((mib * 1024 * 1024)) ]; do
            cat "${collections[@]}" >>"$file"
        done
        strfile -s "$file" "$file.dat"
    fi
    echo "$file"
}

# copies COUNT: a folder of COUNT collections with their indexes, fortune's
# own files over again under other names.
copies() {
    local count=$1 target=$data/folder-$1 i=0
    if [ ! -d "$target" ]; then
        mkdir -p "$target.new"
        while [ "$i" -lt "$count" ]; do
            for file in "${collections[@]}"; do
                [ "$i" -lt "$count" ] || break
                cp "$file" "$target.new/c$i"
                cp "$file.dat" "$target.new/c$i.dat"
                i=$((i + 1))
            done
        done
        mv "$target.new" "$target"
    fi
    echo "$target"
}

results=$data/results.tsv
printf 'path\ttellomir ms\treference\treference ms\tratio\n' >"$results"

# row NAME REFERENCE-NAME TELLOMIR-COMMAND REFERENCE-COMMAND: both warmed
# (which also fills the cache), then timed in turns.
row() {
    local name=$1 reference=$2 ours=$3 theirs=$4 csv=$data/row.csv
    echo "== $name"
    # -i: fortune -m and --find end with 1 where nothing matched.
    hyperfine -N -i --warmup 3 --min-runs 10 --export-csv "$csv" -n tellomir "$ours" -n "$reference" "$theirs" >/dev/null
    awk -F, -v name="$name" -v reference="$reference" 'NR == 2 { t = $4 } NR == 3 { r = $4 }
        END { printf "%s\t%.2f\t%s\t%.2f\t%.2f\n", name, t * 1000, reference, r * 1000, t / r }' "$csv" >>"$results"
}

row "--find 'light bulb', fortune's folder" "fortune -m" \
    "$program --find 'light bulb' $folder" "$fortune -m 'light bulb' $folder"
row "--find 'light bulb', fortune's folder" "grep -c" \
    "$program --find 'light bulb' $folder" "grep -c 'light bulb' ${collections[*]}"
hundred=$(collection hundred 100)
row "--find 'light bulb', one 100 MiB collection" "fortune -m" \
    "$program --find 'light bulb' $hundred" "$fortune -m 'light bulb' $hundred"
row "--find 'light bulb', one 100 MiB collection" "grep -c" \
    "$program --find 'light bulb' $hundred" "grep -c 'light bulb' $hundred"

row "warm even pick, fortune's folder (${#collections[@]} collections)" fortune \
    "$program --print --repeats $folder" "$fortune $folder"
for count in 300 3000; do
    many=$(copies "$count")
    row "warm even pick, a folder of $count collections" fortune \
        "$program --print --repeats $many" "$fortune $many"
done

four=$(collection four 4)
row "warm even pick, one 4 MiB collection" fortune "$program --print --repeats $four" "$fortune $four"
row "warm even pick, one 100 MiB collection" fortune "$program --print --repeats $hundred" "$fortune $hundred"

# An 8-bit collection beside its UTF-8 copy: the same quotations.
if [ ! -s "$data/latin1.dat" ]; then
    iconv -f UTF-8 -t ISO-8859-1//TRANSLIT "$root/tests/fixtures/fortunes/de/sprueche" >"$data/latin1-one"
    : >"$data/latin1"
    for _ in $(seq 2000); do cat "$data/latin1-one" >>"$data/latin1"; done
    iconv -f ISO-8859-1 -t UTF-8 "$data/latin1" >"$data/utf8"
    strfile -s "$data/latin1" "$data/latin1.dat"
    strfile -s "$data/utf8" "$data/utf8.dat"
fi
row "warm pick, an 8-bit collection beside its UTF-8 copy" "the UTF-8 copy" \
    "$program --print --repeats $data/latin1" "$program --print --repeats $data/utf8"

# --max-chars N is fortune's -s -n N+2 on ASCII: fortune counts the bytes of
# a quotation with its final line break and the line of % after it.
row "--max-chars 20, fortune's folder" "fortune -s -n 22" \
    "$program --print --repeats --max-chars 20 $folder" "$fortune -s -n 22 $folder"

if $big; then
    # 1 GiB of quotations of more than 40 bytes, and three short ones.
    rare=$data/rare
    if [ ! -s "$rare.dat" ]; then
        awk 'BEGIN { for (i = 0; i < 2000; i++) printf "A quotation long enough to be long, number %d of the block.\n%%\n", i }' \
            >"$data/rare-block"
        : >"$rare"
        while [ "$(stat -c %s "$rare")" -lt $((1024 * 1024 * 1024)) ]; do cat "$data/rare-block" >>"$rare"; done
        printf 'Short one.\n%%\nShort two.\n%%\nShort six.\n%%\n' >>"$rare"
        strfile -s "$rare" "$rare.dat"
    fi
    row "a limit that 3 quotations of 1 GiB meet" "fortune -s -n 14" \
        "$program --print --repeats --max-chars 12 $rare" "$fortune -s -n 14 $rare"
    base=$data/base-1g
    if [ ! -s "$base" ]; then
        printf -- '-- \n' >"$base"
        yes 'Jane Doe, a line of a very long signature base in UTF-8: ünïcödé.' | head -c $((1024 * 1024 * 1024)) >>"$base"
        printf '\n' >>"$base"
    fi
    row "--signature with a 1 GiB base" "cat base; fortune" \
        "$program --signature --repeats --base $base $four" "sh -c 'cat $base; exec $fortune $four'"
fi

echo
column -s $'\t' -t "$results"
