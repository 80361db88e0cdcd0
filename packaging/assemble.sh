# Assembles an installation folder: shared by scripts/make-install (from the
# source tree's demo/) and the installed launcher (from the template the
# package installs, which has the same layout with its pictures drawn).
#
# Sourced, it defines mgx_assemble; run, it calls it with its arguments.
#
#   mgx_assemble SOURCE DIR KIND [PROGRAM]
#
# KIND is "server" (program, app.xml, marker file "server", img, langs, the web
# application and its PHP wrapper, the database server and tools, cmd),
# "client" (program, app.xml, img, langs) or "template" (a server's files
# without the program, the marker or any folder the installation fills itself:
# what the package installs). SOURCE/img holds either the drawn pictures or
# draw.sh, which then draws them into DIR/img. PROGRAM is the path of the
# executable "mgx"; those it starts, "mgx-shell" and "mgx-help", lie beside it.
#
# An existing DIR is updated in place: the source's files replace their own,
# what the installation made itself (database data, backups, logs, caches,
# instances) stays. The program is replaced by renaming a fresh copy over it,
# so a copy that is running goes on undisturbed; an identical one is left as is.

mgx_assemble() {
    local src="$1" dir="$2" kind="$3" program="${4:-}"
    case "$kind" in
        server|client|template) ;;
        *) echo "mgx_assemble: unknown kind '$kind' (server, client or template)" >&2; return 2 ;;
    esac
    if [ -n "$program" ] && { [ ! -f "$program" ] || [ ! -f "$(dirname "$program")/mgx-shell" ] ||
                              [ ! -f "$(dirname "$program")/mgx-help" ]; }; then
        echo "mgx_assemble: no program at $program (with mgx-shell and mgx-help beside it)" >&2
        return 1
    fi
    mkdir -p "$dir" || return 1

    # A folder of the source into the installation, replacing files of the same name.
    _mgx_copy() { mkdir -p "$dir/$1" && cp -R "$src/$1/." "$dir/$1/"; }

    if [ -n "$program" ]; then
        # The program is three executables side by side: "mgx" and the two it
        # hands over to, "mgx-shell" and "mgx-help". Copies, not links: the
        # program takes its installation folder from the resolved path of its
        # own executable. "mgx" last, so that a new one never finds old ones.
        local file
        for file in mgx-shell mgx-help mgx; do
            local from="$program"
            [ "$file" = mgx ] || from="$(dirname "$program")/$file"
            cmp -s "$from" "$dir/$file" && continue
            cp "$from" "$dir/.$file.new" && chmod 755 "$dir/.$file.new" && mv -f "$dir/.$file.new" "$dir/$file" ||
                return 1
        done
    fi
    cp "$src/app.xml" "$dir/app.xml" || return 1
    if [ -f "$src/img/draw.sh" ]; then
        bash "$src/img/draw.sh" "$dir/img" || return 1
    else
        _mgx_copy img || return 1
    fi
    _mgx_copy langs || return 1

    if [ "$kind" = client ]; then
        rm -f "$dir/server"
        return 0
    fi
    [ "$kind" = server ] && { : >"$dir/server" || return 1; }
    # Only the source's own files: never data a server run may have left in it.
    mkdir -p "$dir/php" "$dir/cmd" || return 1
    cp "$src/php/php" "$dir/php/php" || return 1
    local part
    for part in public src templates; do _mgx_copy "php/web1.1/$part" || return 1; done
    _mgx_copy mysql/bin || return 1
    _mgx_copy mysql/share || return 1
    _mgx_copy cmd/migrations || return 1
    cp "$src/cmd/"*.sh "$dir/cmd/" || return 1
    chmod 755 "$dir/php/php" "$dir/mysql/bin/"* "$dir/cmd/"*.sh || return 1
    if [ "$kind" = server ]; then
        mkdir -p "$dir/php/web1.1/var/cache" "$dir/php/web1.1/var/log" || return 1
    fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    mgx_assemble "$@"
fi
