#!/usr/bin/env bash
# Compares third_party/highs with the HiGHS release tarball it was unpacked from. Every file that
# differs must be listed in third_party/highs/CHANGES.md and carry the TALVEX marker comment;
# otherwise the check fails. Without the tarball (it lives in the shared folder beside the
# repository) the check is skipped.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TREE="$ROOT/third_party/highs"
TARBALL=""
for d in "$ROOT/../shared/third_party" "$ROOT/../../shared/third_party"; do
    if [ -f "$d/highs-1.11.0.tar.gz" ]; then TARBALL="$d/highs-1.11.0.tar.gz"; break; fi
done
if [ -z "$TARBALL" ]; then
    echo "highs_diff: release tarball not found, check skipped"
    exit 0
fi
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
tar xzf "$TARBALL" -C "$TMP"
ORIG="$TMP/highs-1.11.0"
status=0
changed=$(cd "$TREE" && { find . -type f ! -name CHANGES.md; (cd "$ORIG" && find . -type f); } | sort -u |
    while read -r f; do
        if ! cmp -s "$TREE/$f" "$ORIG/$f"; then echo "${f#./}"; fi
    done)
for f in $changed; do
    if ! grep -qF "\`$f\`" "$TREE/CHANGES.md"; then
        echo "highs_diff: $f differs from the release but is not listed in CHANGES.md"
        status=1
    elif [ -f "$TREE/$f" ] && ! grep -q "TALVEX" "$TREE/$f"; then
        echo "highs_diff: $f differs from the release but carries no TALVEX marker"
        status=1
    fi
done
if [ $status -eq 0 ]; then
    echo "highs_diff: $(echo "$changed" | grep -c . || true) changed files, all listed in CHANGES.md"
fi
exit $status
