# Where the demo installation keeps its database server, for the wrappers in
# mysql/bin and the scripts in cmd. Source it with MGX_ROOT set to the
# installation folder (as given by pwd -P). Data, logs and temporary files live
# inside that folder; the server is reached only through its Unix socket, as the
# operating-system user (unix_socket authentication, no password).
#
# The socket is mysql/run/mysqld.sock when that path fits a Unix socket address
# (107 bytes). In a deeper installation it is mgx-<key>.sock, <key> made from
# the installation's path, in $XDG_RUNTIME_DIR, or in /tmp/mgx-<uid> (a folder
# of this user's only) when there is no runtime folder or it is too deep too.
# The server's wrapper records that place in mysql/run/socket, so that programs
# started with another environment (another XDG_RUNTIME_DIR) find the same
# socket; the web application (php/web1.1/src/app.php) follows the same rule.

MGX_DB_DATA="$MGX_ROOT/mysql/data"
MGX_DB_RUN="$MGX_ROOT/mysql/run"
MGX_DB_PIDFILE="$MGX_DB_RUN/mysqld.pid"
MGX_DB_SOCKET_RECORD="$MGX_DB_RUN/socket"
MGX_DB_LOG="$MGX_ROOT/mysql/log/error.log"
# One line saying why the last start of the server failed; the web application
# shows it on its "database unavailable" page. A new start removes it.
MGX_DB_FAILURE="$MGX_ROOT/mysql/log/failure.txt"
MGX_DB_TMP="$MGX_ROOT/mysql/tmp"
MGX_DB_NAME="mgx_demo"
MGX_DB_USER="$(id -un)"
# The longest path a Unix socket address holds (108 bytes with the final zero).
MGX_DB_SOCKET_MAX=107

mgx_bytes() { printf '%s' "$1" | LC_ALL=C wc -c; }

# The name of the socket outside the installation: the same for the same folder,
# different for another one.
mgx_db_socket_name() {
    printf 'mgx-%s.sock' "$(printf '%s' "$MGX_ROOT" | sha1sum | cut -c1-16)"
}

# Where a server started now puts its socket; empty (and a message) when there
# is no place for it.
mgx_db_socket_for_start() {
    local inside="$MGX_DB_RUN/mysqld.sock" name candidate private
    if [ "$(mgx_bytes "$inside")" -le "$MGX_DB_SOCKET_MAX" ]; then
        printf '%s\n' "$inside"
        return 0
    fi
    name="$(mgx_db_socket_name)"
    if [ -n "${XDG_RUNTIME_DIR:-}" ] && [[ "$XDG_RUNTIME_DIR" == /* ]] &&
            [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ] && [ -w "$XDG_RUNTIME_DIR" ]; then
        candidate="${XDG_RUNTIME_DIR%/}/$name"
        if [ "$(mgx_bytes "$candidate")" -le "$MGX_DB_SOCKET_MAX" ]; then
            printf '%s\n' "$candidate"
            return 0
        fi
    fi
    # /tmp is shared: the folder must be a real folder of this user's, closed to others.
    private="/tmp/mgx-$(id -u)"
    mkdir -m 700 "$private" 2>/dev/null || true
    if [ -d "$private" ] && [ ! -L "$private" ] && [ -O "$private" ] && chmod 700 "$private" 2>/dev/null; then
        printf '%s\n' "$private/$name"
        return 0
    fi
    echo "no place for the server's socket: $inside is longer than $MGX_DB_SOCKET_MAX bytes and $private is not a private folder of this user" >&2
    return 1
}

# Where the installation's server listens: inside the installation when the path
# fits, else the place the server's wrapper recorded when it belongs to this
# folder (an installation copied elsewhere gets a name of its own), else where a
# server started now would listen.
mgx_db_socket() {
    local inside="$MGX_DB_RUN/mysqld.sock" recorded=""
    if [ "$(mgx_bytes "$inside")" -le "$MGX_DB_SOCKET_MAX" ]; then
        printf '%s\n' "$inside"
        return 0
    fi
    if [ -f "$MGX_DB_SOCKET_RECORD" ]; then IFS= read -r recorded <"$MGX_DB_SOCKET_RECORD" || true; fi
    if [ -n "$recorded" ] && [ "${recorded##*/}" = "$(mgx_db_socket_name)" ]; then
        printf '%s\n' "$recorded"
        return 0
    fi
    mgx_db_socket_for_start 2>/dev/null || printf '%s\n' "$inside"
}

MGX_DB_SOCKET="$(mgx_db_socket)"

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
# The socket is looked up again each time: a server starting now may record another place.
mgx_db_wait() {
    local limit="${MGX_DB_WAIT:-30}" waited=0 since
    # A failure of the last few seconds is this start's: its wrapper removes
    # the file of an older one as soon as it begins.
    since=$(($(date +%s) - 5))
    until MGX_DB_SOCKET="$(mgx_db_socket)" && mgx_db_ping; do
        # A start that failed while we waited: no use waiting longer.
        if [ "$waited" -ge "$((limit * 4))" ] ||
                { [ -s "$MGX_DB_FAILURE" ] && [ "$(stat -c %Y "$MGX_DB_FAILURE" 2>/dev/null || echo 0)" -ge "$since" ]; }; then
            echo "$(basename "$0"): the database server did not answer on $MGX_DB_SOCKET" >&2
            if [ -s "$MGX_DB_FAILURE" ]; then cat "$MGX_DB_FAILURE" >&2; fi
            return 1
        fi
        sleep 0.25
        waited=$((waited + 1))
    done
}

# Whether the log, from byte $1 on, says the server got ready for connections.
mgx_db_log_ready() {
    tail -c "+$1" "$MGX_DB_LOG" 2>/dev/null | grep -a -q 'ready for connections'
}

# Records why the server could not start: one line, for the web application's
# page and for whoever looks at mysql/log, and the same on standard error.
mgx_db_fail() {
    local line
    line="$(date '+%Y-%m-%d %H:%M:%S') mysqld: $1; see $MGX_DB_LOG"
    mkdir -p "$(dirname "$MGX_DB_FAILURE")" 2>/dev/null || true
    if printf '%s\n' "$line" >"$MGX_DB_FAILURE.part" 2>/dev/null; then
        mv -f "$MGX_DB_FAILURE.part" "$MGX_DB_FAILURE" || true
    fi
    echo "$line" >&2
}

# The first error line the log gained from byte $1 on (the cause; later ones
# tell what it led to), as ": <line>", empty when there is none. "Can't" with
# its apostrophe: a first start's report before it says "you can test".
mgx_db_log_error() {
    local line
    line="$(tail -c "+$1" "$MGX_DB_LOG" 2>/dev/null | tr -d '\r' |
        grep -a -m 1 -E "\\[ERROR\\]|[Ee]rror|[Cc]annot|[Cc]an('|’)t|[Ff]atal" |
        sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} +[0-9:]+ +[0-9]+ +//; s/^[[:space:]]+//' | cut -c1-300)" || true
    if [ -n "$line" ]; then printf ': %s' "$line"; fi
}
