#!/bin/sh
# expect-fault.sh CHECKER CONTENT_DIR TEXT: the checker must exit 2 and name TEXT.
out=$("$1" "$2" 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq 2 ] || { echo "expect-fault: exit status $rc, not 2"; exit 1; }
echo "$out" | grep -qF -- "$3" || { echo "expect-fault: no mention of: $3"; exit 1; }
