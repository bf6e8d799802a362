#!/usr/bin/env bash
# Fails, naming the files, when the project's files include each other in a circle. A header and
# its source file count as one module (a.h with a.cpp), so a.cpp including b.h while b.h or b.cpp
# includes a.h is a circle too.
#   scripts/check-include-cycles.sh [SOURCE_FOLDER]
set -euo pipefail
root="$(realpath "${1:-$(dirname "$0")/..}")"
cd "$root"

# "module included-module" for every quoted include that names a file of the project (from the
# source folder, else from the including file's folder).
edges() {
    find . \( -path './build*' -o -path './.git' \) -prune -o \
        \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort |
        while IFS= read -r file; do
            folder="$(dirname "$file")"
            sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
                while IFS= read -r included; do
                    if [ -f "$included" ]; then
                        target="$included"
                    elif [ -f "$folder/$included" ]; then
                        target="$(realpath --relative-to=. "$folder/$included")"
                    else
                        continue  # a system or generated header
                    fi
                    from="${file%.*}"
                    to="${target%.*}"
                    [ "$from" = "$to" ] || echo "$from $to"
                done
        done
}

if ! loop="$(edges | tsort 2>&1 >/dev/null)"; then
    echo "check-include-cycles: files that include each other (a module is X.h with X.cpp):" >&2
    # tsort names each loop's members after a line of its own.
    echo "$loop" | awk '/input contains a loop/ { if (line) print line; line = "  "; next }
                        { sub(/^tsort: /, ""); line = line (line == "  " ? "" : " -> ") $0 }
                        END { if (line) print line }' >&2
    exit 1
fi
echo "check-include-cycles: no include cycles"
