#!/usr/bin/env bash
# with-tool.sh <command> [arguments...]: runs the command, or reports the test
# as skipped (status 77) when the command is not installed.
command -v "$1" >/dev/null 2>&1 || { echo "SKIP: $1 is not installed (scripts/setup installs it)"; exit 77; }
exec "$@"
