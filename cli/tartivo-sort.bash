# bash completion for tartivo-sort
_tartivo_sort() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
        --table | -o | --output | --check-table | --random-source | --files0-from)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        -T | --temporary-directory)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return ;;
        --compress-program)
            mapfile -t COMPREPLY < <(compgen -c -- "$cur")
            return ;;
        -l | --levels)
            mapfile -t COMPREPLY < <(compgen -W '1 2 3' -- "$cur")
            return ;;
        -t | --field-separator | -k | --key | -S | --buffer-size | --batch-size | --parallel)
            return ;;
    esac
    case $cur in
        --sort=*)
            mapfile -t COMPREPLY < <(compgen -P --sort= -W 'general-numeric human-numeric month
                numeric random version' -- "${cur#--sort=}")
            return ;;
        --check=*)
            mapfile -t COMPREPLY < <(compgen -P --check= -W 'diagnose-first quiet silent' -- "${cur#--check=}")
            return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--table -b --ignore-leading-blanks
            -d --dictionary-order -f --ignore-case -g --general-numeric-sort
            -i --ignore-nonprinting -M --month-sort -h --human-numeric-sort -n --numeric-sort
            -R --random-sort --random-source --sort -r --reverse -V --version-sort
            --batch-size -c --check -C --compress-program --debug --files0-from -k --key
            -m --merge -o --output -s --stable -S --buffer-size -t --field-separator
            -T --temporary-directory --parallel -u --unique -z --zero-terminated
            -l --levels --csv --print-keys --check-table --help --version' -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _tartivo_sort tartivo-sort
