#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shell completion as a new user meets it: installed under ~/.local as the
# README says, in a fresh home, bash-completion loads it at the first Tab by
# either name of the program, and zsh finds it on the fpath the README
# gives. Both offer every option that --help lists, no other, and once a
# mode is given (or the name gives it) only the options that the program
# takes with it, as the program itself tells by refusing the others; zsh
# prints no error into the prompt; files and folders where a quote file or a
# base file goes, and for the sources as fortune takes them, with fortune's
# collections by their names; the rules of --pick; nothing to choose where a
# number or a pattern goes.
# Usage: completion.sh BUILD SOURCE
. "$(dirname "$0")/lib.sh"
build=$1
source=$2

command -v zsh >/dev/null && command -v tmux >/dev/null && [ -f /usr/share/bash-completion/bash_completion ] \
    || "$source/scripts/install-deps.sh" --test

home=$work/home
files=$home/files
mkdir -p "$files/mail" "$files/collections"
printf 'Jo\n' >"$files/mail/base.txt"
printf 'Q\r\n' >"$files/quotes.txt"
# ~/.local/bin on the PATH, as the README says it must be.
new_user=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DATA_DIRS -u XDG_STATE_HOME -u XDG_CACHE_HOME
    -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" LANG=C.UTF-8 PATH="$home/.local/bin:$PATH")
"${new_user[@]}" cmake --install "$build" --prefix "$home/.local" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$work/install.log")"

# The long options that --help lists, one a line.
listed=$("${new_user[@]}" "$home/.local/bin/tellomir" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' \
    | grep -oE -- '--[a-z-]+' | sort -u)
[ "$(wc -l <<<"$listed")" -ge 10 ] || fail "--help lists too few options: $listed"
# And with the letters, those of fortune's among them.
letters=$("${new_user[@]}" "$home/.local/bin/tellomir" --help | grep -oE '^  -[a-zA-Z]( |,|$)' | grep -oE -- '-[a-zA-Z]')
modes=$'--print\n--sign\n--signature\n--list\n--find\n--notify'
without() { grep -vxF -f <(printf '%s\n' "$@") <<<"$listed" || true; }
# listed_of NAME...: those of the names that --help lists.
listed_of() { grep -xF -f <(printf '%s\n' "$@") <<<"$listed"$'\n'"$letters" || true; }
# takes OPTIONS MODE...: those of OPTIONS, not the modes, that the program
# takes after the words MODE (a mode and its value), one a line: those with
# which it ends with another status than 2, that of a command line it
# refuses. Each is given a value where it takes one; a run that waits is
# cut short.
takes() {
    local candidates=$1 option value status
    shift
    for option in $candidates; do
        grep -qxF -- "$option" <<<"$modes"$'\n--help\n--version\n-h\n-v\n-f\n-m' && continue
        case $option in
        --quotes) value=(quotes.txt) ;;
        --base) value=(mail/base.txt) ;;
        --max-lines | --max-chars) value=(3) ;;
        # -n parts short from long, with one of them.
        -n) value=(3 -s) ;;
        --pick) value=(even) ;;
        *) value=() ;;
        esac
        status=0
        (cd "$files" && timeout 2 "${new_user[@]}" "$home/.local/bin/tellomir" "$@" "$option" "${value[@]}") \
            >/dev/null 2>&1 || status=$?
        [ "$status" = 2 ] || printf "%s\n" "$option"
    done
}
takes_print=$(takes "$listed" --print)
takes_find=$(takes "$listed" --find x)
takes_list=$(takes "$listed" --list)
takes_signature=$(takes "$listed" --signature)
takes_sign=$(takes "$listed" --sign)
takes_notify=$(takes "$listed" --notify)
# None takes all.
[ "$takes_print" != "$(without $modes --help --version)" ] || fail "--print takes every option: $takes_print"

# complete_bash WORD...: the candidates, one a line, that bash offers for the
# last word of a command line of these words (split as bash splits them,
# "=" a word of its own), after bash-completion has loaded the command's
# completion by its name, as it does at the first Tab; in $files.
complete_bash() {
    local path=$home/.local/bin:$PATH
    [ -z "${older:-}" ] || path=$work/older:$PATH
    (cd "$files" && "${new_user[@]}" PATH="$path" bash --norc --noprofile -c '
        . /usr/share/bash-completion/bash_completion
        _completion_loader "$1"
        function=$(complete -p "$1" 2>/dev/null | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
        [ -n "$function" ] || { echo "no completion for $1" >&2; exit 3; }
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$(IFS=" "; echo "$*" | sed "s/ = /=/g; s/ =$/=/")
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
        printf "%s\n" "${COMPREPLY[@]}"
    ' completion "$@") || fail "bash completes nothing for $*"
}

# expect_bash WANTED WORD...: bash offers exactly the candidates WANTED (one
# a line, in any order; an option's "=" left out).
expect_bash() {
    local wanted=$1 got
    shift
    got=$(complete_bash "$@" | sed 's/=$//' | grep -v '^$' | sort -u || true)
    [ "$got" = "$(grep -v '^$' <<<"$wanted" | sort -u)" ] \
        || fail "bash offers for \"$*\": $(tr '\n' ' ' <<<"$got"); wanted: $(tr '\n' ' ' <<<"$wanted")"
}

expect_bash "$listed" tellomir --
expect_bash "$listed"$'\n'"$letters" tellomir -
# Each mode, and each name, only what it takes.
expect_bash "$(listed_of --help --version)"$'\n'"$takes_signature" tellomir-signature --
expect_bash "$takes_print" tellomir --print --
expect_bash "$takes_print"$'\n'"$(takes "$letters" --print)" tellomir --print -
expect_bash "$takes_find"$'\n'"$(takes "$letters" --find x)" tellomir --find x -
expect_bash "$(grep -vx -- --base <<<"$takes_signature")" tellomir --signature --base mail/base.txt --
# --quotes may be given again; the others once.
expect_bash "$(grep -vx -- --max-lines <<<"$takes_print")" tellomir --print --quotes a --max-lines 2 --
expect_bash "$takes_list" tellomir --list --
expect_bash "$takes_find" tellomir --find x --
expect_bash "$takes_find" tellomir --find = x --
expect_bash "$takes_sign" tellomir --sign --
if grep -qx -- --notify <<<"$listed"; then
    expect_bash "$takes_notify" tellomir --notify --
fi
# fortune's letters, where the program has them: by their letters too.
if grep -qx -- -m <<<"$letters"; then
    expect_bash "$takes_find" tellomir -m x --
    # The pattern glued to its letter.
    expect_bash "$takes_find" tellomir -mx --
    expect_bash "$takes_list" tellomir -f --
    expect_bash '' tellomir -m ''
    expect_bash '' tellomir --print -n ''
fi
# A program whose --help lists fewer options is offered only those.
mkdir -p "$work/older"
cat >"$work/older/tellomir" <<'HELP'
#!/bin/sh
cat <<'TEXT'
Usage: tellomir [options]

Options:
  -h, --help       Shows these options and ends.
  --print          Prints one quotation.
  --quotes <file>  Picks from <file>.
TEXT
HELP
chmod +x "$work/older/tellomir"
older=yes expect_bash $'--help\n--print\n--quotes' tellomir --
older=yes expect_bash '--quotes' tellomir --print --
expect_bash $'collections\nmail\nquotes.txt' tellomir --quotes ''
expect_bash quotes.txt tellomir --quotes = q
expect_bash mail/base.txt tellomir --signature --base mail/
expect_bash mail/base.txt tellomir-signature --base = mail/
expect_bash '' tellomir --max-lines ''
expect_bash '' tellomir --max-chars = ''
expect_bash '' tellomir --find ''
expect_bash $'even\nbytes' tellomir --pick ''
expect_bash bytes tellomir-signature --pick = b
# Sources as fortune takes them: files and folders here, and fortune's
# collections by their names; no choice for a share.
expect_bash quotes.txt tellomir --print quo
expect_bash mail tellomir --print mai
expect_bash mail/base.txt tellomir 30% mail/b
expect_bash '' tellomir 30%
if [ -f /usr/share/games/fortunes/riddles ]; then
    expect_bash $'riddles' tellomir --print ridd
fi
# Options with a value take it after "=" too.
complete_bash tellomir --qu | grep -qx -- '--quotes=' || fail "bash does not offer --quotes= for --qu"

# zsh, interactive in tmux, with the fpath line of the README before
# compinit.
readme_line='fpath=(~/.local/share/zsh/site-functions $fpath)'
grep -qF -- "$readme_line" "$source/README.md" || fail "the README does not give $readme_line"
mkdir -p "$home/zsh"
printf '%s\nautoload -Uz compinit && compinit\nPS1="> "\n' "$readme_line" >"$home/.zshrc"
tmux_socket=$work/tmux.sock
(cd "$home" && tmux -S "$tmux_socket" -f /dev/null new-session -d -x 160 -y 50 \
    "${new_user[@]}" TERM=screen zsh -i)

# complete_zsh LINE MUST...: types LINE and Tab into zsh, and waits for the
# listing below it to show every MUST; prints the screen.
complete_zsh() {
    local line=$1 screen= must all
    shift
    tmux -S "$tmux_socket" send-keys C-u C-l
    sleep 0.2
    tmux -S "$tmux_socket" send-keys -l "$line"
    tmux -S "$tmux_socket" send-keys Tab
    for _ in $(seq 100); do
        screen=$(tmux -S "$tmux_socket" capture-pane -p)
        all=yes
        for must in "$@"; do
            grep -qE -- "(^| |/)$must( |/|$)" <<<"$screen" || all=
        done
        [ -n "$all" ] && break
        sleep 0.1
    done
    [ -n "$all" ] || fail "zsh does not list $* for \"$line\": $screen"
    # A completion function's error, such as "_alternative:7: bad option: -t".
    ! grep -qE '^_[a-z_]+:[0-9]+: ' <<<"$screen" || fail "zsh prints errors for \"$line\": $screen"
    echo "$screen"
}

# offered_zsh SCREEN: the long options that a listing shows, each with its
# description (and its letter, if it has one, beside it).
offered_zsh() { grep -oE -- '^--[a-z-]+( +-[a-zA-Z])? +-- ' <<<"$1" | grep -oE -- '^--[a-z-]+' | sort -u; }
screen=$(complete_zsh 'tellomir --' $listed)
# Each listed with its description; none that --help does not list.
offered=$(offered_zsh "$screen")
[ "$offered" = "$listed" ] || fail "zsh offers $(tr '\n' ' ' <<<"$offered"); --help lists $(tr '\n' ' ' <<<"$listed")"
screen=$(complete_zsh 'tellomir-signature --' $takes_signature)
[ "$(offered_zsh "$screen")" = "$(sort -u <<<"$(listed_of --help --version)"$'\n'"$takes_signature")" ] \
    || fail "zsh offers tellomir-signature what it does not take: $screen"
screen=$(complete_zsh 'tellomir --print --' $takes_print)
[ "$(offered_zsh "$screen")" = "$(sort -u <<<"$takes_print")" ] || fail "zsh offers --print what it does not take: $screen"
screen=$(complete_zsh 'tellomir --find x --' $takes_find)
[ "$(offered_zsh "$screen")" = "$(sort -u <<<"$takes_find")" ] || fail "zsh offers --find what it does not take: $screen"
complete_zsh 'tellomir --quotes files/' collections mail quotes.txt >/dev/null
# One file there: zsh puts it on the line.
complete_zsh 'tellomir --signature --base=files/mail/' base.txt >/dev/null
complete_zsh 'tellomir --pick ' even bytes >/dev/null
complete_zsh 'tellomir --print files/' collections mail quotes.txt >/dev/null
[ ! -f /usr/share/games/fortunes/riddles ] || complete_zsh 'tellomir --print ridd' riddles >/dev/null
# A source first, with no option before it.
[ ! -f /usr/share/games/fortunes/riddles ] || complete_zsh 'tellomir rid' riddles >/dev/null
complete_zsh 'tellomir fil' files >/dev/null

echo "PASS: bash (loaded by bash-completion by either name) and zsh (on the README's fpath) offer the" \
    "$(wc -l <<<"$listed") options of --help and no other, each mode and name only what it takes, no error in" \
    "the prompt, files and folders for --quotes and --base"
