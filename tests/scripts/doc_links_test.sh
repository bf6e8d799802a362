#!/usr/bin/env bash
# The documents' link check on a small tree: links and pictures that are there pass; a missing
# picture in docs/ and a missing page in the README each fail, named.
#   doc_links_test.sh CHECK_SCRIPT
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs"
touch "$tree/docs/plot.png"
printf '# Guide\n![plot](plot.png) [back](../README.md#top) [web](https://example.org)\n' \
    > "$tree/docs/guide.md"
printf 'See [the guide](docs/guide.md) and ![plot](docs/plot.png "The plot").\n' > "$tree/README.md"
"$check" "$tree"

printf '![lanes](lanes.png)\n' >> "$tree/docs/guide.md"
printf '[missing](docs/missing.md)\n' >> "$tree/README.md"
if "$check" "$tree" 2> "$tree/report"; then
    echo "doc_links_test: broken links were not found" >&2
    exit 1
fi
for said in "docs/guide.md links to lanes.png" "README.md links to docs/missing.md"; do
    if ! grep -q -F "$said" "$tree/report"; then
        echo "doc_links_test: the report does not say \"$said\": $(cat "$tree/report")" >&2
        exit 1
    fi
done
