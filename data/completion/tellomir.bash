# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tellomir and tellomir-signature (bash-completion loads
# it by the command's name).

# Every option, one a line: the option and what it takes, one of
#   -        nothing
#   source   a quote file or a folder of them
#   file     a file
#   number   a whole number
#   pattern  a regular expression
#   a|b      one of these words
# and "mode" for the options that pick what the program does, of which a
# command line holds one, "ends" for those that end it at once.
_tellomir_options='
--help - ends
--version - ends
--print - mode
--signature - mode
--sign - mode
--list - mode
--find pattern mode
--notify - mode
--quotes source
--even -
--max-lines number
--max-chars number
--pick even|bytes
--repeats -
--show-file -
--ignore-case -
--base file
--dashes -
--no-dashes -
--notify-failure -
'

_tellomir()
{
    local cur prev words cword split
    _init_completion -s || return

    local option takes what
    while read -r option takes what; do
        [[ -n $option && $prev == "$option" && $takes != - ]] || continue
        case $takes in
        source | file) _filedir ;;
        number | pattern) COMPREPLY=() ;;
        *) COMPREPLY=($(compgen -W "${takes//|/ }" -- "$cur")) ;;
        esac
        return
    done <<<"$_tellomir_options"
    $split && return

    # A mode already given leaves out the others, and --help and --version;
    # tellomir-signature is in the --signature mode already. Every other
    # option may be given once, but --quotes again and again.
    local given=" ${words[*]:1:cword-1} " chosen= signature=
    [[ ${1##*/} == tellomir-signature ]] && signature=yes
    while read -r option takes what; do
        [[ -n $what && $given == *" $option "* ]] && chosen=yes
    done <<<"$_tellomir_options"
    local offered=()
    while read -r option takes what; do
        [[ -n $option ]] || continue
        [[ -n $what && -n $chosen ]] && continue
        [[ $what == mode && -n $signature ]] && continue
        [[ $option != --quotes && $given == *" $option "* ]] && continue
        [[ $takes != - ]] && option+==
        offered+=("$option")
    done <<<"$_tellomir_options"
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${offered[*]}" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    # Anything else is a source, as fortune takes them: a quote file or a
    # folder, or a collection of fortune's by its name; a share such as 30%
    # is typed, not chosen.
    [[ $cur == *% ]] && return
    _filedir
    local collections=/usr/share/games/fortunes name
    if [[ $cur != */* && -d $collections ]]; then
        for name in "$collections"/* "$collections"/off/*; do
            [[ -f $name && $name != *.dat && $name != *.u8 ]] || continue
            name=${name#"$collections"/}
            [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
        done
    fi
}
complete -F _tellomir tellomir tellomir-signature
