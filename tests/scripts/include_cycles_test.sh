#!/usr/bin/env bash
# The include-cycle check on small trees: one without a circle passes, one where a source file
# closes a circle through another module's header fails and names both modules.
#   include_cycles_test.sh CHECK_SCRIPT
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core"
printf '#pragma once\n#include "core/b.h"\n' > "$tree/core/a.h"
printf '#include "core/a.h"\n' > "$tree/core/a.cpp"
printf '#pragma once\n' > "$tree/core/b.h"
printf '#include "b.h"\n#include <vector>\n' > "$tree/core/b.cpp"
"$check" "$tree" > /dev/null

# b.cpp now needs a.h: a and b include each other as modules.
printf '#include "b.h"\n#include "core/a.h"\n' > "$tree/core/b.cpp"
if "$check" "$tree" 2> "$tree/report"; then
    echo "include_cycles_test: a circle between core/a and core/b was not found" >&2
    exit 1
fi
grep -q 'core/a' "$tree/report" && grep -q 'core/b' "$tree/report" || {
    echo "include_cycles_test: the report does not name both modules:" >&2
    cat "$tree/report" >&2
    exit 1
}
echo "include_cycles_test: passed"
