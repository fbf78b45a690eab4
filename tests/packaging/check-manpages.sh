#!/usr/bin/env bash
# check-manpages.sh <version> <page>...: formats each manual page the way
# lintian does and fails on any complaint of man or groff, and on a page whose
# header names another version than the project's.
set -uo pipefail
version=$1
shift
command -v man >/dev/null 2>&1 || { echo "SKIP: man is not installed (man-db)"; exit 77; }
status=0
for page in "$@"; do
  complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$complaints" ]; then
    echo "FAIL: $page: $complaints"
    status=1
  fi
  if ! grep -q "^\.TH .*\"Parlino $version\"" "$page"; then
    echo "FAIL: $page: the .TH line does not name Parlino $version: $(grep '^\.TH' "$page")"
    status=1
  fi
done
exit $status
