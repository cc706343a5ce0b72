#!/bin/sh
# Renders a built man page as man -l shows it, at several widths, and checks that a command can
# be copied out of it: no word is broken by a hyphen at a line's end (U+2010, or an ASCII one
# ending a line), no dash of the page is any other character than "-", and every line of the
# scdoc source's literal blocks (``` ... ```) stands in the rendered page exactly as written.
# Usage: man-page-examples.sh PAGE.1.gz PAGE.1.scd [LITERAL-LINES]
# LITERAL-LINES, when given, is how many lines the literal blocks must hold, so that a page
# whose examples went astray in the source fails too.
page=$1
source=$2
failed=0
examples="$(awk '/^```$/ { inside = !inside; next } inside' "$source")"
count="$(printf '%s' "$examples" | grep -c '')"
if [ -n "${3:-}" ] && [ "$count" -ne "$3" ]; then
    echo "$source has $count lines in literal blocks, not $3"
    exit 1
fi

for width in 80 64; do
    rendered="$(LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$page" 2>&1)" ||
        { echo "man -l $page failed: $rendered"; exit 1; }
    broken="$(printf '%s\n' "$rendered" | grep -n -e '‐' -e '−' -e '–' -e '[[:alpha:]]-$')"
    if [ -n "$broken" ]; then
        echo "At $width columns, $page breaks or changes a dash:"
        echo "$broken"
        failed=1
    fi
    printf '%s\n' "$examples" | while IFS= read -r line; do
        printf '%s\n' "$rendered" | sed 's/^ *//' | grep -qxF -- "$line" && continue
        echo "At $width columns, $page does not show the example line: $line"
        exit 1
    done || failed=1
done
exit $failed
