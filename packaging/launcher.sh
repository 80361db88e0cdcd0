#!/bin/bash
# Starts mgx from the user's own installation folder, making or updating it
# first from the template installed with the program.
#
#   mgx [--client | --server] [program arguments...]
#
# --client (the default) uses a client installation, --server the demo server
# installation (its database and web server run from the folder); each kind
# has its own folder, $XDG_DATA_HOME/mgx/<kind> (by default under
# ~/.local/share). The installed tree is read-only; the program writes beside
# its own executable, so it runs from a copy of it in that folder.
set -euo pipefail

self="$(readlink -f "$0")"
lib="$(cd "$(dirname "$self")/../lib/mgx" && pwd -P)"
. "$lib/assemble.sh"

kind=client
while [ $# -gt 0 ]; do
    case "$1" in
        --client) kind=client ;;
        --server) kind=server ;;
        *) break ;;
    esac
    shift
done

data="${XDG_DATA_HOME:-}"
# XDG base directories ignore a relative path.
case "$data" in /*) ;; *) data="${HOME:?mgx: neither XDG_DATA_HOME nor HOME is set}/.local/share" ;; esac
dir="$data/mgx/$kind"
mkdir -p "$dir"

# Two launches at once assemble one after the other. The lock is on the folder
# itself and is closed before the program starts, so it holds only this long.
exec 9<"$dir"
flock 9
mgx_assemble "$lib/template" "$dir" "$kind" "$lib/mgx" || {
    echo "mgx: could not make the installation in $dir" >&2
    exit 1
}
exec 9<&-

exec "$dir/mgx" "$@"
