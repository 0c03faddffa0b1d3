#!/usr/bin/env bash
# Checks the program's state tier (quintar_state):
#   1. the archive defines and references no Qt or toolkit symbol;
#   2. every quintar:: symbol it references is defined in it (the state tier
#      never calls up into the form tier);
#   3. no state-tier source includes a Qt header, a toolkit/ header or a
#      form-tier file.
# Usage: check_state_tier.sh <archive> <source root> <state sources file> <form sources file>
# (the two files list one path a line, as CMake wrote them).
set -euo pipefail
archive=$1 root=$2 state_list=$3 form_list=$4
status=0

qt=$(nm -C "$archive" | grep -E '(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z]*|tk::|qt_)' || true)
if [ -n "$qt" ]; then
    echo "quintar_state references Qt or toolkit symbols:"
    echo "$qt" | head -n 20
    status=1
fi

undefined=$(nm -C --undefined-only "$archive" | sed -n 's/^ *U //p' | grep -E '^quintar::' | sort -u)
defined=$(nm -C --defined-only "$archive" | sed -n 's/^[0-9a-f]* [A-Za-z] //p' | sort -u)
missing=$(comm -23 <(echo "$undefined") <(echo "$defined") | sed '/^$/d')
if [ -n "$missing" ]; then
    echo "quintar_state calls program symbols it does not define (form tier?):"
    echo "$missing" | head -n 20
    status=1
fi

forms=$(sed "s|^$root/||" "$form_list" | sed '/^$/d')
while read -r source; do
    [ -n "$source" ] || continue
    rel=${source#"$root"/}
    while read -r line; do
        header=$(echo "$line" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/')
        bad=""
        case "$header" in
            Q*|toolkit/*) bad="a Qt or toolkit header" ;;
        esac
        if [ -z "$bad" ] && echo "$forms" | grep -qxF "$header"; then
            bad="a form-tier file"
        fi
        if [ -n "$bad" ]; then
            echo "$rel includes $header, $bad"
            status=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$source" || true)
done < "$state_list"

if [ "$status" -eq 0 ]; then
    echo "quintar_state: no Qt or toolkit symbol, no call into the form tier, no form include"
fi
exit "$status"
