#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds each layering probe and checks that it reaches the header it must reach, or fails on
# exactly the header it must miss; then checks that no source of the project climbs out of its
# folder with an include of "../", which no include folder could stop, and that no script outside
# app/ sources one of app/.
#   check_layering.sh BUILD_DIR PROBES_FILE SOURCE_DIR
# PROBES_FILE has one probe a line: TARGET REACHES|MISSES HEADER.
set -euo pipefail
build=$1 probes=$2 source=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT

failures=0
count=0
while read -r target expectation header; do
    [ -n "$target" ] || continue
    count=$((count + 1))
    if cmake --build "$build" --target "$target" >"$log" 2>&1; then
        if [ "$expectation" = MISSES ]; then
            echo "FAIL: $target: $header is in reach of what it links, and must not be" >&2
            failures=$((failures + 1))
        fi
    elif [ "$expectation" = REACHES ]; then
        echo "FAIL: $target: $header did not build:" >&2
        sed 's/^/  /' "$log" >&2
        failures=$((failures + 1))
    elif ! grep -q -E "(${header//./\\.}: No such file or directory|'${header//./\\.}' file not found)" "$log"; then
        # It failed, but for some other reason than the header being out of reach.
        echo "FAIL: $target: failed to build, but not for want of $header:" >&2
        sed 's/^/  /' "$log" >&2
        failures=$((failures + 1))
    fi
done <"$probes"
[ "$count" -gt 0 ] || { echo "FAIL: no probes in $probes" >&2; exit 1; }

climbing=$(cd "$source" && grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' \
    --include='*.cpp' --include='*.h' app cipher support ui || true)
if [ -n "$climbing" ]; then
    echo "FAIL: includes that climb out of their folder; include the library's own folder instead:" >&2
    echo "$climbing" | sed 's/^/  /' >&2
    failures=$((failures + 1))
fi

# The scripts' side of the same rule: what the program's tests share lies in support/, and no
# script outside app/ sources one of app/.
reaching=$(cd "$source" && grep -rn -E '^[[:space:]]*(source|\.)[[:space:]].*app/' \
    --include='*.sh' cipher support ui || true)
if [ -n "$reaching" ]; then
    echo "FAIL: scripts outside app/ that source one of app/; share it from support/ instead:" >&2
    echo "$reaching" | sed 's/^/  /' >&2
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "layering: $failures failures among $count probes and the include scan" >&2
    exit 1
fi
echo "layering: all $count probes hold, no include climbs out of its folder and no script" \
    "outside app/ sources one of app/"
