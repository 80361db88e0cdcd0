#!/usr/bin/env bash
# Writes a dump of the demo database to cmd/backups/mgx_demo-<date>-<time>.sql.
# The shell starts it right after the database server, so it first waits for
# the server to accept connections (MGX_DB_WAIT seconds at most, 30 by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd -P)"
MGX_ROOT="$(dirname "$here")"
. "$MGX_ROOT/mysql/share/stack.sh"

mgx_db_wait
# A backup holds the whole customer database: its owner's eyes only, and so
# are the backups an older version left open to all.
umask 077
mkdir -p "$here/backups"
chmod 700 "$here/backups"
find "$here/backups" -maxdepth 1 -type f -name '*.sql' -perm /077 -exec chmod go= {} +
target="$here/backups/$MGX_DB_NAME-$(date +%Y%m%d-%H%M%S)-$$.sql"
mapfile -t opts < <(mgx_db_client_opts)
# Written beside its final name and renamed, so a backup file is never half written.
# A first run updates the database right after this script starts, and a table
# changed during the dump makes it fail: try again a little later.
attempt=1
until mariadb-dump "${opts[@]}" --single-transaction --routines --triggers \
        --databases "$MGX_DB_NAME" >"$target.part"; do
    rm -f "$target.part"
    if [ "$attempt" -ge 5 ]; then
        echo "dump.sh: the dump of $MGX_DB_NAME failed" >&2
        exit 1
    fi
    attempt=$((attempt + 1))
    sleep 2
done
mv "$target.part" "$target"
echo "dump.sh: wrote $target"
