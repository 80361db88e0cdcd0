#!/usr/bin/env bash
# Brings the demo database up to date: applies, in name order, each SQL file of
# cmd/migrations (or of the folder given as argument) that has not run yet.
# The table schema_migrations records the files that ran, so each runs once.
# Stops at the first file that fails; that file is not recorded.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd -P)"
MGX_ROOT="$(dirname "$here")"
. "$MGX_ROOT/mysql/share/stack.sh"
migrations="${1:-$here/migrations}"

mgx_db_wait
mapfile -t opts < <(mgx_db_client_opts)
sql() { mariadb "${opts[@]}" --batch --skip-column-names "$MGX_DB_NAME" "$@"; }

sql -e "CREATE TABLE IF NOT EXISTS schema_migrations (
          name VARCHAR(190) NOT NULL PRIMARY KEY,
          applied_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP)"

applied=0
shopt -s nullglob
files=("$migrations"/*.sql)
# Name order, whatever the locale.
mapfile -t files < <(printf '%s\n' "${files[@]}" | LC_ALL=C sort)
for file in "${files[@]}"; do
    [ -n "$file" ] || continue
    name="$(basename "$file")"
    # The name goes into SQL: allow only plain file names.
    if [[ ! "$name" =~ ^[A-Za-z0-9._-]+$ ]]; then
        echo "update_db.sh: skipping $name: only letters, digits, '.', '_' and '-' are allowed in a migration name" >&2
        continue
    fi
    done_already="$(sql -e "SELECT COUNT(*) FROM schema_migrations WHERE name = '$name'")"
    [ "$done_already" = "0" ] || continue
    echo "update_db.sh: applying $name"
    if ! sql <"$file"; then
        echo "update_db.sh: $name failed; later migrations were not applied" >&2
        exit 1
    fi
    sql -e "INSERT INTO schema_migrations (name) VALUES ('$name')"
    applied=$((applied + 1))
done
echo "update_db.sh: $applied migration(s) applied"
