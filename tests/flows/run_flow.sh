#!/bin/sh
# Runs one flow: its scenario files, in order, as separate app runs over one fresh data folder.
# COMMANDO and the files are absolute paths (CTest gives them so).
# usage: run_flow.sh COMMANDO FILE...
set -u
commando=$1
shift
folder=$(mktemp -d "${TMPDIR:-/tmp}/commando_flow_XXXXXX") || exit 2
# Run inside the data folder: files the game writes beside itself (screenshots) go there too.
(cd "$folder" && "$commando" script --data-dir "$folder" "$@")
status=$?
rm -rf "$folder"
exit $status
