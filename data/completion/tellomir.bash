# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tellomir and tellomir-signature (bash-completion loads
# it by the command's name).

# Every option, one a line: its names (a letter and a long name, or one of
# them, joined by a ","), what it takes, and where it goes. What it takes,
# one of
#   -        nothing
#   source   a quote file or a folder of them
#   file     a file
#   number   a whole number
#   pattern  a regular expression
#   a|b      one of these words
# and where it goes: "mode" for the options that pick what the program
# does, of which a command line holds one, "ends" for those that end it at
# once, "all" for those of every mode and the window, else the modes it
# goes with (print, signature, sign, list, find, notify), joined by a ",".
_tellomir_options='
-h,--help - ends
-v,--version - ends
--print - mode
--signature - mode
--sign - mode
-f,--list - mode
-m,--find pattern mode
--notify - mode
--quotes source all
-e,--even - all
--max-lines number all
--max-chars number all
--pick even|bytes all
--repeats - all
-c,--show-file - print
-i,--ignore-case - find
-s,--short - print,find,signature,sign,list,notify
-l,--long - print,find,signature,sign,list,notify
-n number print,find,signature,sign,list,notify
-o,--offensive - print,find,list,signature,sign,notify
-a,--all - print,find,list,signature,sign,notify
-w,--wait - print
-u - print,find
--base file signature
--dashes - signature
--no-dashes - signature
--notify-failure - sign
'

# The names that PROGRAM's --help lists, one a line; nothing when it
# cannot be asked. Asked once a shell for each program.
declare -gA _tellomir_listed
_tellomir_listed_by()
{
    local program=$1 line name
    if [[ -z ${_tellomir_listed[$program]+set} ]]; then
        local listed=
        while IFS= read -r line; do
            [[ $line == '  -'* ]] || continue
            line=${line:2}
            line=${line%%  *}
            for name in $line; do
                [[ $name == -* ]] && listed+="${name%,} "
            done
        done < <("$program" --help 2>/dev/null)
        _tellomir_listed[$program]=$listed
    fi
    printf '%s' "${_tellomir_listed[$program]}"
}

_tellomir()
{
    local cur prev words cword split
    _init_completion -s || return

    local names takes where name
    while read -r names takes where; do
        [[ -n $names && $takes != - && ,$names, == *,"$prev",* ]] || continue
        case $takes in
        source | file) _filedir ;;
        number | pattern) COMPREPLY=() ;;
        *) COMPREPLY=($(compgen -W "${takes//|/ }" -- "$cur")) ;;
        esac
        return
    done <<<"$_tellomir_options"
    $split && return

    # The mode given, if any: tellomir-signature is in the --signature mode
    # already. A mode, --help or --version given leaves out the others;
    # a mode leaves out the options that do not go with it. Every other
    # option may be given once, but --quotes again and again. Of the
    # options, only those that the program's --help lists, so that a
    # completion newer or older than the program offers none that it
    # refuses.
    local given=" ${words[*]:1:cword-1} " mode='' chosen=''
    [[ ${1##*/} == tellomir-signature ]] && mode=signature
    local word
    for word in "${words[@]:1:cword-1}"; do
        case $word in
        --print) mode=print ;;
        --signature) mode=signature ;;
        --sign) mode=sign ;;
        -f | --list) mode=list ;;
        -m* | --find | --find=*) mode=find ;;
        --notify) mode=notify ;;
        -h | --help | -v | --version) ;;
        *) continue ;;
        esac
        chosen=yes
    done
    local program=${words[0]/#\~/$HOME}
    [[ $program == */* ]] || program=$(type -P "$program")
    local listed=
    [[ -x $program ]] && listed=" $(_tellomir_listed_by "$program")"
    local offered=() option
    while read -r names takes where; do
        [[ -n $names ]] || continue
        [[ $where == ends && -n $chosen ]] && continue
        [[ $where == mode && (-n $mode || -n $chosen) ]] && continue
        [[ -n $mode && $where != mode && $where != ends && $where != all && ,$where, != *,"$mode",* ]] && continue
        local repeated=
        for option in ${names//,/ }; do
            [[ $option != --quotes && $given == *" $option "* ]] && repeated=yes
        done
        [[ -n $repeated ]] && continue
        for option in ${names//,/ }; do
            [[ $listed == " " || -z $listed || $listed == *" $option "* ]] || continue
            # A long name takes its value after "=" too; a letter after a space.
            [[ $takes != - && $option == --* ]] && option+='='
            offered+=("$option")
        done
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
    local collections=/usr/share/games/fortunes
    if [[ $cur != */* && -d $collections ]]; then
        for name in "$collections"/* "$collections"/off/*; do
            [[ -f $name && $name != *.dat && $name != *.u8 ]] || continue
            name=${name#"$collections"/}
            [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
        done
    fi
}
complete -F _tellomir tellomir tellomir-signature
