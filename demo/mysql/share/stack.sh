# Where the demo installation keeps its database server, for the wrappers in
# mysql/bin and the scripts in cmd. Source it with MGX_ROOT set to the
# installation folder. Everything lives inside that folder; the server is
# reached only through its Unix socket, as the operating-system user (unix_socket
# authentication, no password).

MGX_DB_DATA="$MGX_ROOT/mysql/data"
MGX_DB_RUN="$MGX_ROOT/mysql/run"
MGX_DB_SOCKET="$MGX_DB_RUN/mysqld.sock"
MGX_DB_PIDFILE="$MGX_DB_RUN/mysqld.pid"
MGX_DB_LOG="$MGX_ROOT/mysql/log/error.log"
MGX_DB_TMP="$MGX_ROOT/mysql/tmp"
MGX_DB_NAME="mgx_demo"
MGX_DB_USER="$(id -un)"

# Options every client tool takes first: no option files of the machine, our socket, our user.
mgx_db_client_opts() {
    printf '%s\n' --no-defaults "--socket=$MGX_DB_SOCKET" "--user=$MGX_DB_USER"
}

mgx_db_ping() {
    [ -S "$MGX_DB_SOCKET" ] &&
        mariadb-admin --no-defaults "--socket=$MGX_DB_SOCKET" "--user=$MGX_DB_USER" \
            --connect-timeout=2 ping >/dev/null 2>&1
}

# Waits until the server accepts connections: at most MGX_DB_WAIT seconds (30 by default).
# A first start creates the data folder before the server listens, which takes a few seconds.
mgx_db_wait() {
    local limit="${MGX_DB_WAIT:-30}" waited=0
    until mgx_db_ping; do
        if [ "$waited" -ge "$((limit * 4))" ]; then
            echo "$(basename "$0"): the database server did not answer on $MGX_DB_SOCKET within ${limit}s" >&2
            return 1
        fi
        sleep 0.25
        waited=$((waited + 1))
    done
}
