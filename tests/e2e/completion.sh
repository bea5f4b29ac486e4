#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shell completion as a new user meets it: installed under ~/.local as the
# README says, in a fresh home, bash-completion loads it at the first Tab by
# either name of the program, and zsh finds it on the fpath the README
# gives. Both offer every option that --help lists, no other, and none of
# another mode once one is given; files and folders where a quote file or a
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
new_user=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DATA_DIRS -u XDG_STATE_HOME -u XDG_CACHE_HOME
    -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" LANG=C.UTF-8)
"${new_user[@]}" cmake --install "$build" --prefix "$home/.local" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$work/install.log")"

# The long options that --help lists, one a line.
listed=$("${new_user[@]}" "$home/.local/bin/tellomir" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' \
    | grep -oE -- '--[a-z-]+' | sort -u)
[ "$(wc -l <<<"$listed")" -ge 10 ] || fail "--help lists too few options: $listed"
modes=$'--print\n--sign\n--signature\n--list\n--find\n--notify'
without() { grep -vxF -f <(printf '%s\n' "$@") <<<"$listed" || true; }

# complete_bash WORD...: the candidates, one a line, that bash offers for the
# last word of a command line of these words (split as bash splits them,
# "=" a word of its own), after bash-completion has loaded the command's
# completion by its name, as it does at the first Tab; in $files.
complete_bash() {
    (cd "$files" && "${new_user[@]}" bash --norc --noprofile -c '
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
expect_bash "$(without $modes)" tellomir-signature --
expect_bash "$(without $modes --help --version)" tellomir --print --
expect_bash "$(without $modes --help --version --base)" tellomir --signature --base mail/base.txt --
# --quotes may be given again; the others once.
expect_bash "$(without $modes --help --version --max-lines)" tellomir --print --quotes a --max-lines 2 --
expect_bash "$(without $modes --help --version)" tellomir --list --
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
cleanup_tmux() {
    tmux -S "$tmux_socket" kill-server 2>/dev/null || true
    cleanup
}
trap cleanup_tmux EXIT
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
    echo "$screen"
}

screen=$(complete_zsh 'tellomir --' $listed)
# Each listed with its description; none that --help does not list.
offered=$(grep -oE -- '^--[a-z-]+ +-- ' <<<"$screen" | grep -oE -- '^--[a-z-]+' | sort -u)
[ "$offered" = "$listed" ] || fail "zsh offers $(tr '\n' ' ' <<<"$offered"); --help lists $(tr '\n' ' ' <<<"$listed")"
screen=$(complete_zsh 'tellomir-signature --' $(without $modes))
! grep -qE -- '^--(print|sign|signature) ' <<<"$screen" || fail "zsh offers another mode to tellomir-signature: $screen"
complete_zsh 'tellomir --quotes files/' collections mail quotes.txt >/dev/null
# One file there: zsh puts it on the line.
complete_zsh 'tellomir --signature --base=files/mail/' base.txt >/dev/null
complete_zsh 'tellomir --pick ' even bytes >/dev/null
complete_zsh 'tellomir --print files/' collections mail quotes.txt >/dev/null
[ ! -f /usr/share/games/fortunes/riddles ] || complete_zsh 'tellomir --print ridd' riddles >/dev/null

echo "PASS: bash (loaded by bash-completion by either name) and zsh (on the README's fpath) offer the" \
    "$(wc -l <<<"$listed") options of --help and no other, none of another mode, files and folders for" \
    "--quotes and --base"
