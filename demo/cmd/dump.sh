#!/usr/bin/env bash
# Writes a dump of the demo database to cmd/backups/mgx_demo-<date>-<time>.sql.
# The shell starts it right after the database server, so it first waits for
# the server to accept connections (MGX_DB_WAIT seconds at most, 30 by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd -P)"
MGX_ROOT="$(dirname "$here")"
. "$MGX_ROOT/mysql/share/stack.sh"

mgx_db_wait
mkdir -p "$here/backups"
target="$here/backups/$MGX_DB_NAME-$(date +%Y%m%d-%H%M%S)-$$.sql"
mapfile -t opts < <(mgx_db_client_opts)
# Written beside its final name and renamed, so a backup file is never half written.
if ! mariadb-dump "${opts[@]}" --single-transaction --routines --triggers \
        --databases "$MGX_DB_NAME" >"$target.part"; then
    rm -f "$target.part"
    echo "dump.sh: the dump of $MGX_DB_NAME failed" >&2
    exit 1
fi
mv "$target.part" "$target"
echo "dump.sh: wrote $target"
