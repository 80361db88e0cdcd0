#!/usr/bin/env bash
# Smoke test of the demo installation, run by hand (as root or as a normal user):
#   demo/smoke.sh            MGX_SMOKE_KEEP=1 keeps the temporary folder
# Assembles a client and a server installation into a temporary folder, starts
# the real database server and PHP's web server through the installation's
# wrappers (the web server on 127.0.0.1 and a free port only), checks the paths
# the shell requests and the installation scripts, and stops everything it started.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd -P)"
# Blanks and accents in the path, as users' folders have them.
work="$(mktemp -d "${TMPDIR:-/tmp}/mgx smoke été.XXXXXX")"
inst="$work/server"
mysqld_pid="" php_pid="" failures=0 passes=0

check() {
    local what="$1"; shift
    if "$@" >/dev/null 2>&1; then
        passes=$((passes + 1)); echo "ok    $what"
    else
        failures=$((failures + 1)); echo "FAIL  $what"
    fi
}

stop_php() {
    [ -n "$php_pid" ] || return 0
    # The workers are the server's children; ending the server alone leaves them running.
    pkill -TERM -P "$php_pid" 2>/dev/null
    kill -TERM "$php_pid" 2>/dev/null
    wait "$php_pid" 2>/dev/null
    php_pid=""
}

stop_mysqld() {
    [ -n "$mysqld_pid" ] || return 0
    kill -TERM "$mysqld_pid" 2>/dev/null
    for _ in $(seq 120); do kill -0 "$mysqld_pid" 2>/dev/null || break; sleep 0.5; done
    kill -KILL "$mysqld_pid" 2>/dev/null
    wait "$mysqld_pid" 2>/dev/null
    mysqld_pid=""
}

cleanup() {
    stop_php
    stop_mysqld
    if [ -n "${MGX_SMOKE_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0"); echo explode(":", stream_socket_get_name($s, false))[1];'
}

# Keys of the .lang files of one language.
lang_keys() { grep -hv '^#' "$inst/langs/$1/"*.lang | sed -n 's/^[[:space:]]*\([^=]*[^=[:space:]]\)[[:space:]]*=.*/\1/p'; }

# Attribute values of an XML file: xml_values FILE ATTRIBUTE-XPATH
xml_values() { xmllint --xpath "$2" "$1" 2>/dev/null | sed -n 's/^ *[A-Za-z_]*="\(.*\)"$/\1/p' | sed "s/&apos;/'/g; s/&quot;/\"/g; s/&amp;/\&/g"; }

# ---------------------------------------------------------------- assembly
echo "== assembling into $work"
check "client installation assembles" "$repo/scripts/make-install" "$work/client" --client
check "client has app.xml, img/a.png and langs" test -f "$work/client/app.xml" -a -f "$work/client/img/a.png" -a -f "$work/client/langs/en_US/program.lang"
check "client has no server marker and no servers" bash -c "! test -e '$work/client/server' -o -e '$work/client/php' -o -e '$work/client/mysql' -o -e '$work/client/cmd'"
check "server installation assembles" "$repo/scripts/make-install" "$inst"
check "server marker is a file" test -f "$inst/server"
for f in mysql/bin/mysqld mysql/bin/mysql_upgrade mysql/bin/mysqlcheck php/php cmd/dump.sh cmd/update_db.sh; do
    check "$f is executable" test -x "$inst/$f"
done
fake="$work/fake-mgx"; printf '#!/bin/sh\n' >"$fake"; chmod +x "$fake"
check "--binary copies the program" bash -c "'$repo/scripts/make-install' '$work/withbin' --client --binary '$fake' && test -x '$work/withbin/mgx'"
check "--binary with a missing file fails" bash -c "! '$repo/scripts/make-install' '$work/nobin' --binary '$work/missing' 2>/dev/null"
check "app.xml has a port above 1024" bash -c "grep -Eq 'port=\"(10[2-9][5-9]|1[1-9][0-9][0-9]|[2-9][0-9]{3}|[1-9][0-9]{4})\"' '$inst/app.xml'"
for png in "$inst"/img/*.png; do
    identify -format '%w %h' "$png" | grep -Eq '^(16 16|32 32)$' || { echo "FAIL  picture size $png"; failures=$((failures + 1)); }
done

# ---------------------------------------------------------------- servers
echo "== starting the servers"
(cd "$inst/mysql/bin" && exec ./mysqld) >"$work/mysqld.out" 2>&1 &
mysqld_pid=$!
# The shell starts the dump script right after the server, before the first
# start has even created the data folder: the script must wait for it.
check "dump.sh waits for a server that is still starting" "$inst/cmd/dump.sh"
check "the server process is mariadbd with the wrapper's pid" bash -c "[ \"\$(ps -o comm= -p $mysqld_pid)\" = mariadbd ]"
check "socket inside the installation" test -S "$inst/mysql/run/mysqld.sock"
check "no failure recorded" test ! -e "$inst/mysql/log/failure.txt"
check "no TCP port for the database" bash -c "! ss -ltnp | grep -q 'pid=$mysqld_pid,'"
check "a second mysqld refuses to start" bash -c "! (cd '$inst/mysql/bin' && ./mysqld)"

port="$(free_port)"
(cd "$inst/php/web1.1/public" && MGX_LISTEN_HOST=127.0.0.1 exec ../../php -S "0.0.0.0:$port" index.php) >"$work/php.out" 2>&1 &
php_pid=$!
base="http://127.0.0.1:$port"
for _ in $(seq 100); do curl -sf "$base/robots.txt" >/dev/null && break; sleep 0.1; done
check "web server listens on 127.0.0.1 only" bash -c "ss -ltn 'sport = :$port' | grep -q '127.0.0.1:$port' && ! ss -ltn 'sport = :$port' | grep -q '0.0.0.0:$port'"
check "web server runs 4 workers" bash -c "[ \"\$(pgrep -P $php_pid | wc -l)\" -eq 4 ]"

# ---------------------------------------------------------------- web application
echo "== web application on $base"
check "/robots.txt answers 200" curl -sf "$base/robots.txt"
mkdir -p "$work/ui"
labels_en="$(lang_keys en_US)" labels_ar="$(lang_keys ar_AR)"
for lang in fr en ar; do
    for module in a c t i p r d; do
        file="$work/ui/$lang-$module.xml"
        if ! curl -sf "$base/default/$lang/client-$module.xml" -o "$file" || ! xmllint --noout "$file" 2>/dev/null; then
            echo "FAIL  description $lang/$module"; failures=$((failures + 1)); continue
        fi
    done
done
curl -sf -D "$work/menu.headers" "$base/download/menu.xml?variant=simple" -o "$work/ui/menu.xml"
check "menu.xml download is an attachment named menu.xml" grep -qi '^Content-Disposition: attachment; filename="menu.xml"' "$work/menu.headers"
check "menu.xml download is text/xml" grep -qi '^Content-Type: text/xml' "$work/menu.headers"
check "menu.xml is well-formed" xmllint --noout "$work/ui/menu.xml"
check "menu.xml is another ribbon" bash -c "! cmp -s '$work/ui/menu.xml' '$work/ui/fr-c.xml'"
missing_img="" missing_label=""
while IFS= read -r img; do
    [ -f "$inst/img/$img.png" ] || missing_img+=" $img"
done < <(for file in "$work"/ui/*.xml; do xml_values "$file" '//@img'; done | sort -u)
while IFS= read -r label; do
    grep -qxF -- "$label" <<<"$labels_en" || missing_label+=" en:'$label'"
    grep -qxF -- "$label" <<<"$labels_ar" || missing_label+=" ar:'$label'"
done < <(for file in "$work"/ui/*.xml; do xml_values "$file" '//@label'; done | sort -u)
check "every picture of the descriptions exists${missing_img:+ (missing:$missing_img)}" test -z "$missing_img"
check "every label is translated${missing_label:+ (missing:$missing_label)}" test -z "$missing_label"
first_labels="$(for m in a c t i p r d; do xmllint --xpath 'string(//ui/page[1]/@label)' "$work/ui/fr-$m.xml"; echo; done | grep . | sort -u | wc -l)"
check "seven modules, seven first-page labels" test "$first_labels" -eq 7
commands="$(cat "$work"/ui/fr-*.xml | grep -o '\(sid\|url\|s_id\)="[^"]*"' | sed 's/.*="\(.*\)"/\1/' | sort -u)"
for name in ADD_TAB CALC CLOSE_CURRENT_TAB CLOSE_ALL_TABS CUT COPY PASTE HELP PRINT PRINT_PDF PRINT_DIRECT PAGE_SETUP SETUP CLEAN_CACHE CLEAN_CLIENT_CACHE LANG START_SERVER STOP_SERVER \
            BACK FORWARD RELOAD FIND NEXT_TAB; do
    grep -qx "$name" <<<"$commands" || { echo "FAIL  command $name not in the descriptions"; failures=$((failures + 1)); }
done
check "page and dialog addresses in the descriptions" bash -c "grep -q '^/' <<<'$commands' && grep -q '^#' <<<'$commands'"
for xpath in //ui/@app //page/@ui //page/@debug //panel/@s_id //panel/@url //panel/@img //panel/@debug //panel/@server \
             //button/@sid //button/@url //button/@debug //dropButton/@sid //dropButton/@debug //dropButton/button; do
    check "descriptions use $xpath" bash -c "xmllint --xpath '$xpath' '$work/ui/fr-c.xml'"
done

check "start page answers" bash -c "curl -sf '$base/' | grep -q 'id=\"content\"'"
check "customers page lists customers from MariaDB" bash -c "curl -sf -H 'X-Fragment: 1' '$base/customers' | grep -q 'Boulangerie Lefèvre'"
check "search with a prepared statement" bash -c "! curl -sf -H 'X-Fragment: 1' '$base/customers?q=%27%20OR%201%3D1%20--%20' | grep -q 'Boulangerie'"
check "output is escaped" bash -c "curl -sf -H 'X-Fragment: 1' '$base/customers' | grep -q 'Garage &lt;Central&gt;'"
check "invoices page" bash -c "curl -sf -H 'X-Fragment: 1' '$base/invoices' | grep -q 'F2024-001'"
check "invoices of one customer" bash -c "curl -sf -H 'X-Fragment: 1' '$base/invoices?customer=2' | grep -q 'data-title=\"Factures de Café des Arts\"'"
check "reports" bash -c "curl -sf -H 'X-Fragment: 1' '$base/reports?kind=unpaid' | grep -q 'Garage &lt;Central&gt;' && curl -sf -H 'X-Fragment: 1' '$base/reports' | grep -q '2024-01'"
check "invoice page offers a pdf pop-up" bash -c "curl -sf -H 'X-Fragment: 1' '$base/invoice?id=1' | grep -q 'data-popup=\"/pdf/invoice?id=1\"'"
check "print preview answers" bash -c "curl -sf '$base/pdf/invoice?id=1' | grep -q 'F2024-001'"
check "dialog #about" bash -c "curl -sf -H 'X-Fragment: 1' '$base/dialog/about' | grep -q 'MariaDB'"
check "dialog #customer-new" bash -c "curl -sf -H 'X-Fragment: 1' '$base/dialog/customer-new' | grep -q 'name=\"name\"'"
check "unknown page gives 404" bash -c "[ \"\$(curl -s -o /dev/null -w '%{http_code}' '$base/nothing')\" = 404 ]"
check "app.js defines the four functions" bash -c "curl -sf '$base/app.js' | grep -c '^function \\(getPage\\|showDialog\\|hideBanner\\|showBanner\\)(' | grep -qx 4"
check "creating a customer" bash -c "curl -sf -H 'X-Fragment: 1' --data-urlencode 'name=Épicerie Ünïcode' --data-urlencode city=Paris '$base/customers' | grep -q 'Épicerie Ünïcode'"
curl -sf "$base/log?call=getPage&arg=%2Fcustomers%3Fq%3D%C3%A9t%C3%A9%20%22x%22" -o /dev/null
curl -sf "$base/log?call=hideBanner" -o /dev/null
log="$inst/php/web1.1/var/log/access.log"
check "access log records requests" grep -q ' REQ GET /robots.txt$' "$log"
check "access log records getPage with its argument" grep -q ' CALL getPage /customers?q=été "x"$' "$log"
check "access log records hideBanner" grep -q ' CALL hideBanner$' "$log"
check "pages fill the cache folder" bash -c "[ -n \"\$(find '$inst/php/web1.1/var/cache' -type f)\" ]"
rm -rf "$inst/php/web1.1/var/cache"
check "a deleted cache folder comes back" bash -c "curl -sf '$base/default/en/client-r.xml' >/dev/null && curl -sf '$base/' >/dev/null && [ -n \"\$(find '$inst/php/web1.1/var/cache' -type f)\" ]"

# ---------------------------------------------------------------- installation scripts
echo "== installation scripts"
check "update_db.sh applies the migrations" bash -c "'$inst/cmd/update_db.sh' | grep -q '2 migration(s) applied'"
check "update_db.sh a second time applies nothing" bash -c "'$inst/cmd/update_db.sh' | grep -q '0 migration(s) applied'"
check "dump.sh writes a dump" "$inst/cmd/dump.sh"
check "the dump holds the data" bash -c "grep -q 'Boulangerie Lef' \"\$(ls -t '$inst'/cmd/backups/*.sql | head -1)\""
check "mysql_upgrade runs" bash -c "cd '$inst/mysql/bin' && ./mysql_upgrade --force"
check "mysqlcheck -A -r runs" bash -c "cd '$inst/mysql/bin' && ./mysqlcheck -A -r"

# ---------------------------------------------------------------- stopping
echo "== stopping"
pids="$mysqld_pid $php_pid $(pgrep -P "$php_pid" | tr '\n' ' ')"
stop_php
stop_mysqld
check "no server process is left" bash -c "! ps -o pid= -p '${pids// /,}' | grep -q ."
check "the port is free again" bash -c "! ss -ltn 'sport = :$port' | grep -q LISTEN"

# A restart keeps the data: no second initialisation.
(cd "$inst/mysql/bin" && exec ./mysqld) >>"$work/mysqld.out" 2>&1 &
mysqld_pid=$!
check "restart keeps the data" bash -c "'$inst/cmd/update_db.sh' | grep -q '0 migration(s) applied'"
stop_mysqld

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
