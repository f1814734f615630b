# bash completion for zorvik-convert: its options, the class names after
# --list and --names, and the catalogue's unit names for FROM and TO, all
# asked of the program being completed (so a build tree's copy completes
# its own names). Names with blanks come back escaped, or within the quote
# the word was started with.

# The word being completed without the quoting bash leaves in it.
_zorvik_convert_unquoted() {
    local text=$1 plain="" i
    [[ $text == [\'\"]* ]] && text=${text:1}
    for ((i = 0; i < ${#text}; i++)); do
        [[ ${text:i:1} == \\ ]] && ((i++))
        plain+=${text:i:1}
    done
    printf '%s' "$plain"
}

# COMPREPLY: the lines of standard input that begin with $1, quoted as the
# word $2 was started.
_zorvik_convert_reply() {
    local prefix=$1 word=$2 line
    COMPREPLY=()
    while IFS= read -r line; do
        [[ -n $line && $line == "$prefix"* ]] || continue
        if [[ $word == [\'\"]* ]]; then
            COMPREPLY+=("$line")
        else
            COMPREPLY+=("$(printf '%q' "$line")")
        fi
    done
}

_zorvik_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]/#\~/$HOME}
    # "--list=Len" may come as three words, "--list" "=" "Len".
    if [[ $prev == = ]] && ((COMP_CWORD >= 2)); then prev=${COMP_WORDS[COMP_CWORD - 2]}=; fi
    if [[ $cur == = ]]; then prev+==; cur=; fi
    # Or as one, where COMP_WORDBREAKS has no "=": the reply keeps the option.
    local option=
    if [[ $cur == --list=* || $cur == --names=* ]]; then
        option=${cur%%=*}= prev=${cur%%=*}= cur=${cur#*=}
    fi
    case $prev in
    --list | --names | --list= | --names=)
        _zorvik_convert_reply "$(_zorvik_convert_unquoted "$cur")" "$cur" \
            < <("$program" --list 2>/dev/null)
        [[ -n $option ]] && COMPREPLY=("${COMPREPLY[@]/#/$option}")
        return ;;
    -d | --digits | --digits= | --decimals | --decimals= | --decimal-mark | --decimal-mark=)
        return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--catalogue --exponent --digits= --decimals= --factor --list
            --names --decimal-mark= --help --version -e -d -h -V' -- "$cur"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi
    # The first operand is a VALUE, unless --factor asks for two units alone.
    local word operands=0 factor= i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
        --factor) factor=1 ;;
        -d | --digits | --decimals | --decimal-mark) ((i++)) ;;
        -[0-9.,]*) ((operands++)) ;;
        -* | =) ;;
        *) [[ ${COMP_WORDS[i - 1]} == = ]] || ((operands++)) ;;
        esac
    done
    [[ -z $factor && $operands -eq 0 ]] && return
    _zorvik_convert_reply "$(_zorvik_convert_unquoted "$cur")" "$cur" \
        < <("$program" --names 2>/dev/null | cut -f1)
}
complete -F _zorvik_convert zorvik-convert
