#!/usr/bin/env bash
# Builds the package with scripts/package from BUILD_DIR, unpacks it into a
# temporary root (paths with spaces) and checks its metadata, its files, its
# desktop entries and AppStream metadata, lintian's verdict, and that the
# launcher makes user installations that start and keep their own data.
#   package_test.sh BUILD_DIR
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd -P)"
build="${1:?usage: package_test.sh BUILD_DIR}"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

tmp="$(mktemp -d)"
xvfb_pid="" program_pid="" user="" installed_here=false
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    if [ -n "$user" ]; then
        pkill -KILL -u "$user" 2>/dev/null
        userdel --remove "$user" 2>/dev/null
        rm -rf "/tmp/mgx-pkg-runtime-$$"
    fi
    $installed_here && dpkg --purge mgx >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# --- The package and its metadata -------------------------------------------
deb="$(bash "$source_dir/scripts/package" "$build" "$tmp/out")" || { fail "scripts/package"; exit 1; }
[ -f "$deb" ] || { fail "no package at '$deb'"; exit 1; }
pass "scripts/package made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
version="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$source_dir/packaging/org.mgx.mgx.metainfo.xml" | head -n 1)"
check "Package is mgx" test "$(field Package)" = mgx
check "Version is the latest release ($version)" test "$(field Version)" = "$version"
check "Architecture is this machine's" test "$(field Architecture)" = "$(dpkg --print-architecture)"
depends="$(field Depends)"
for lib in libwxgtk libwxgtk-webview libwebkit2gtk libcurl libc6 bubblewrap xdg-dbus-proxy; do
    check "Depends names $lib" grep -q "$lib" <<<"$depends"
done
recommends="$(field Recommends)"
for pkg in mariadb-server php-cli php-mysql hunspell-fr hunspell-en-us hunspell-ar; do
    check "Recommends names $pkg" grep -qw "$pkg" <<<"$recommends"
done
check "every file belongs to root" test -z "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"

# --- Its files ----------------------------------------------------------------
root="$tmp/unpacked root"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x"; exit 1; }
usr="$root/usr"
template="$usr/lib/mgx/template"
check "the launcher is bin/mgx, executable" test -x "$usr/bin/mgx"
for program in mgx mgx-shell mgx-help; do
    check "the program's $program is an ELF executable" \
        sh -c 'test -x "$1" && head -c 4 "$1" | grep -q ELF' - "$usr/lib/mgx/$program"
    check "the program's $program is stripped" sh -c '! file "$1" | grep -q "not stripped"' - "$usr/lib/mgx/$program"
done
for f in app.xml img/a.png img/m_c.png langs/fr_FR/program.lang langs/ar_AR/demo.lang \
         php/php php/web1.1/public/index.php mysql/bin/mysqld mysql/share/schema.sql \
         cmd/update_db.sh cmd/migrations/001_payments.sql; do
    check "the template holds $f" test -s "$template/$f"
done
for f in php/php mysql/bin/mysqld mysql/bin/mysql_upgrade cmd/dump.sh; do
    check "the template's $f is executable" test -x "$template/$f"
done
# What an installation makes or marks itself is no part of the template.
for f in server mgx img/draw.sh mysql/data cache instances php/web1.1/var; do
    check "the template has no $f" test ! -e "$template/$f"
done
for size in 16 24 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/mgx.png"
    check "the icon is drawn at ${size}x${size}" test "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}"
done
check "the copyright file is there" test -s "$usr/share/doc/mgx/copyright"
check "the manual page is there" test -s "$usr/share/man/man1/mgx.1.gz"

# --- Desktop conventions --------------------------------------------------------
apps="$usr/share/applications"
metainfo="$usr/share/metainfo/org.mgx.mgx.metainfo.xml"
check "desktop-file-validate passes" desktop-file-validate "$apps/mgx.desktop" "$apps/mgx-server.desktop"
check "appstreamcli validate passes" appstreamcli validate --no-net "$metainfo"
key() { sed -n "s/^$2=//p" "$apps/$1" | head -n 1; }
for entry in mgx.desktop mgx-server.desktop; do
    check "$entry names the program in English and French" \
        sh -c 'grep -q "^Name=." "$1" && grep -q "^Name\[fr\]=." "$1"' - "$apps/$entry"
    check "$entry has keywords" grep -q '^Keywords=.' "$apps/$entry"
    check "$entry is in Office;Finance;" test "$(key "$entry" Categories)" = "Office;Finance;"
    check "$entry starts the packaged launcher" test -x "$usr/bin/$(key "$entry" Exec | cut -d' ' -f1)"
    check "$entry's icon is in the package" test -f "$usr/share/icons/hicolor/48x48/apps/$(key "$entry" Icon).png"
    check "the metainfo launches $entry" grep -q "<launchable type=\"desktop-id\">$entry<" "$metainfo"
done
check "the client entry chooses the client" test "$(key mgx.desktop Exec)" = "mgx --client"
check "the server entry chooses the server" test "$(key mgx-server.desktop Exec)" = "mgx --server"

if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1
    sed 's/^/  lintian: /' "$tmp/lintian.log"
    check "lintian reports no error" sh -c '! grep -q "^E:" "$1"' - "$tmp/lintian.log"
else
    fail "lintian is missing (scripts/packages.txt)"
fi

# --- The launcher, from the unpacked tree ---------------------------------------
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || { fail "Xvfb did not start"; exit 1; }
data="$tmp/my data"
run_env=(env HOME="$tmp/home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$tmp/config"
         XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime" DISPLAY=":$display"
         NO_AT_BRIDGE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1)
mkdir -p "$tmp/home" "$tmp/runtime" && chmod 700 "$tmp/runtime"
client="$data/mgx/client" server="$data/mgx/server"

# Two launches at once on a folder not made yet: each gets a whole installation
# and runs the program from it (--help: its usage text, then it ends).
"${run_env[@]}" "$usr/bin/mgx" --client --help >"$tmp/help1" 2>&1 & first=$!
"${run_env[@]}" "$usr/bin/mgx" --client --help >"$tmp/help2" 2>&1 & second=$!
wait "$first" "$second"
for out in "$tmp/help1" "$tmp/help2"; do
    check "a launch of two at once ran the program" grep -q -- "--firstrun" "$out" ||
        sed 's/^/  /' "$out" >&2
done
for program in mgx mgx-shell mgx-help; do
    check "the client installation's $program is a copy, not a link" \
        sh -c 'test -f "$1" && test ! -L "$1" && cmp -s "$1" "$2"' - "$client/$program" "$usr/lib/mgx/$program"
done
for f in app.xml img/a.png langs/fr_FR/program.lang; do
    check "the client installation holds $f" test -s "$client/$f"
done
for f in server php mysql cmd; do
    check "the client installation has no $f" test ! -e "$client/$f"
done

# It starts: a window of the program, running from the user's copy.
"${run_env[@]}" "$usr/bin/mgx" --client >"$tmp/client.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 300); do
    window="$(DISPLAY=":$display" xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -n "$window" ]; then
    pass "the client installation starts and shows a window"
    check "the launcher became the program's shell, run from the user's folder" \
        test "$(readlink "/proc/$program_pid/exe")" = "$client/mgx-shell"
    wm_class="$(DISPLAY=":$display" xprop -id "$window" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')"
    check "the window's class ($wm_class) is the entries' StartupWMClass" \
        test "$wm_class" = "$(key mgx.desktop StartupWMClass)" -a "$wm_class" = "$(key mgx-server.desktop StartupWMClass)"
else
    fail "no window from the client installation; its output:"
    sed 's/^/  /' "$tmp/client.log" >&2
fi
kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; program_pid=""

# A second launch brings the template's files back and keeps the installation's own.
mkdir -p "$client/instances" && echo kept >"$client/instances/kept.xml"
rm -f "$client/langs/fr_FR/program.lang"
echo "changed" >"$client/app.xml"
"${run_env[@]}" "$usr/bin/mgx" --client --help >/dev/null 2>&1
check "a second launch keeps instances/" grep -qx kept "$client/instances/kept.xml"
check "a second launch restores a deleted translation" test -s "$client/langs/fr_FR/program.lang"
check "a second launch restores the descriptor" cmp -s "$client/app.xml" "$template/app.xml"

# The server kind: its own folder, the servers' parts, and their data kept.
"${run_env[@]}" "$usr/bin/mgx" --server --help >/dev/null 2>&1
check "--server makes a server installation (marker file)" test -f "$server/server"
for f in mgx mgx-shell mgx-help php/php mysql/bin/mysqld cmd/update_db.sh; do
    check "the server installation's $f is executable" test -x "$server/$f"
done
check "the client installation stays a client" test ! -e "$client/server"
mkdir -p "$server/mysql/data/mgx_demo" "$server/cmd/backups" "$server/mysql/log"
echo row >"$server/mysql/data/mgx_demo/t.ibd"
echo dump >"$server/cmd/backups/mgx_demo.sql"
echo log >"$server/php/web1.1/var/log/access.log"
"${run_env[@]}" "$usr/bin/mgx" --server --help >/dev/null 2>&1
for f in mysql/data/mgx_demo/t.ibd cmd/backups/mgx_demo.sql php/web1.1/var/log/access.log; do
    check "a second launch keeps $f" test -s "$server/$f"
done

# --- Installed for real, started by its desktop entry as a new user, removed ---
# Needs root (dpkg, a user of its own) and a system where mgx is not
# installed already (it would be replaced, then removed).
# Two suites run side by side (two clones) take turns here.
if [ "$(id -u)" -eq 0 ]; then
    exec 9>/var/lock/mgx-package-test.lock
    flock -w 600 9 || echo "the lock of the package's installation was not had in 10 minutes: going on without it"
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package (needs root)"
elif dpkg-query -W -f='${Status}' mgx 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: installing the package (mgx is installed on this system already)"
else
    installed_ok=false
    installed_here=true
    if dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1; then
        installed_ok=true
        pass "dpkg installs the package: everything it depends on is there"
    else
        fail "dpkg -i: its dependencies are not met by this system's packages"
        sed 's/^/  /' "$tmp/dpkg.log" >&2
    fi
    if $installed_ok; then
        user="mgx-pkg-test-$$"
        useradd --create-home --shell /bin/sh "$user"
        home="$(getent passwd "$user" | cut -d: -f6)"
        runtime_dir="/tmp/mgx-pkg-runtime-$$"
        mkdir -p "$runtime_dir" && chown "$user" "$runtime_dir" && chmod 700 "$runtime_dir"
        entry=/usr/share/applications/mgx.desktop
        exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1)"
        check "the installed entry's command is on PATH" test -x "$(command -v "${exec_line%% *}")"
        # As the desktop starts it: the entry's command line, in a session of
        # the user's own, with none of this test's environment (its folders
        # are root's).
        setsid su -s /bin/sh "$user" -c "cd && exec env -i HOME=$home USER=$user LOGNAME=$user \
            PATH=/usr/local/bin:/usr/bin:/bin DISPLAY=:$display XDG_RUNTIME_DIR=$runtime_dir \
            NO_AT_BRIDGE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 $exec_line" >"$tmp/installed.log" 2>&1 &
        su_pid=$!
        shell_pid="" window=""
        for _ in $(seq 300); do
            shell_pid="$(pgrep -u "$user" -x mgx-shell | head -n 1)"
            [ -n "$shell_pid" ] && window="$(DISPLAY=":$display" xdotool search --onlyvisible --pid "$shell_pid" 2>/dev/null | head -n 1)"
            [ -n "$window" ] && break
            kill -0 "$su_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -n "$window" ]; then
            pass "the installed program, started by its desktop entry as a new user, shows a window"
            check "it runs from the user's own installation" \
                test "$(readlink "/proc/$shell_pid/exe")" = "$home/.local/share/mgx/client/mgx-shell"
        else
            fail "no window from the installed program started as $user; its output:"
            sed 's/^/  /' "$tmp/installed.log" >&2
        fi
        pkill -u "$user" 2>/dev/null; sleep 0.5; pkill -KILL -u "$user" 2>/dev/null
        wait "$su_pid" 2>/dev/null
        userdel --remove "$user" 2>/dev/null
        user=""
        rm -rf "$runtime_dir"
    fi
    if $installed_ok; then
        installed_here=false
        if dpkg --purge mgx >"$tmp/purge.log" 2>&1; then
            pass "dpkg removes the package"
        else
            fail "dpkg --purge mgx"
            sed 's/^/  /' "$tmp/purge.log" >&2
        fi
        check "nothing of the package is left in /usr/lib/mgx" test ! -e /usr/lib/mgx
    fi
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
