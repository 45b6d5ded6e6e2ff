# bash completion for tartivo-sort
_tartivo_sort() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --table | -o | --output | --check-table)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        -l | --levels)
            mapfile -t COMPREPLY < <(compgen -W '1 2 3' -- "$cur")
            return ;;
        -t | --field-separator | -k | --key)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--table -o --output -r --reverse -u --unique
            -l --levels -n --numeric-sort -d --dictionary-order -t --field-separator -k --key
            -s --stable -z --zero-terminated --csv --print-keys -c --check --check-table -h --help
            --version' -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _tartivo_sort tartivo-sort
