#!/usr/bin/env python3
"""Serves the big page of scripts/bench on a free port of 127.0.0.1: a table
of 20 000 rows, a field in each (some 2.6 MB of HTML), ending in a red block
that the screen probe looks for. Never cached, so each load is the network's
and the engine's whole work.

    big_page_server.py PORT_FILE

Writes the port to PORT_FILE once it listens; serves until ended."""
import http.server
import sys

ROWS = 20000


def page():
    head = (
        "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Grande table</title>\n"
        "<style>body{margin:0;font:14px sans-serif}td{padding:1px 6px}"
        # The caret's blinking would change the field's pixels on its own.
        # A field shows that it has the keyboard outside its inside, where
        # the screen probe waits for its click to have taken.
        "input{caret-color:transparent;width:24em}input:focus{outline:2px solid #00f;outline-offset:1px}"
        "#end{height:200px;background:#f00}</style>\n"
        "</head><body><table>\n")
    rows = "".join(
        f"<tr><td>{n}</td><td>Client {n:05d}</td><td>{n} rue de la R\u00e9publique, 75001 Paris</td>"
        f"<td><input name=\"r{n}\" value=\"\"></td></tr>\n" for n in range(1, ROWS + 1))
    tail = (
        "</table><div id=\"end\"></div>\n"
        # The last field, in the view's coordinates; "scrolling" while the
        # scroll to the end still moves (the red block shows before it ends).
        "<script>function benchField() { var e = document.scrollingElement; "
        "if (e.scrollHeight - innerHeight - scrollY > 1) return 'scrolling'; "
        "var f = document.querySelectorAll('input'); "
        "var r = f[f.length - 1].getBoundingClientRect(); "
        "return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); }\n"
        # What the page saw, told when the probe did not see a key arrive.
        "var benchSeen = []; ['mousedown', 'mouseup', 'focusin', 'keydown'].forEach(function(t) {"
        " document.addEventListener(t, function(e) { benchSeen.push(t + ' ' + (e.target.name || e.target.tagName)"
        " + (t[0] == 'm' ? ' at ' + e.clientX + ',' + e.clientY : '')); }, true); });\n"
        "function benchState() { var f = document.querySelectorAll('input'); var a = document.activeElement; "
        "return 'keyboard in ' + (a.name || a.tagName) + ', last field [' + f[f.length - 1].value + '], scrolled to ' "
        "+ scrollY + ', seen: ' + (benchSeen.slice(-8).join('; ') || 'nothing'); }</script>\n"
        "</body></html>\n")
    return (head + rows + tail).encode()


BODY = page()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.split("?")[0] != "/big.html":
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(BODY)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(BODY)

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[1], "w") as f:
        f.write(f"{server.server_address[1]}\n")
    server.serve_forever()


if __name__ == "__main__":
    main()
