#!/usr/bin/env bash
# Every relative link and picture of the project's documents leads to a file that is there:
# README.md and the Markdown files of docs/. Links to the web and to places inside a page are
# left alone.
#   scripts/check-doc-links.sh [PROJECT_FOLDER]
set -euo pipefail
root="$(realpath "${1:-$(dirname "$0")/..}")"
status=0
while IFS= read -r -d '' page; do
    folder="$(dirname "$page")"
    # "](target)" and "](target "title")": the target up to a blank or the closing parenthesis.
    while IFS= read -r target; do
        target="${target%%#*}"
        case "$target" in
            "" | http://* | https://* | mailto:*) continue ;;
        esac
        if [ ! -e "$folder/$target" ]; then
            echo "check-doc-links: ${page#"$root/"} links to $target, which is not there" >&2
            status=1
        fi
    done < <(grep -o '](\([^) ]*\)' "$page" | sed 's/^](//')
done < <(find "$root" -maxdepth 1 -name '*.md' -print0; \
         [ -d "$root/docs" ] && find "$root/docs" -name '*.md' -print0)
exit "$status"
