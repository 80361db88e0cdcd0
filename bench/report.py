#!/usr/bin/env python3
"""Makes the table of scripts/bench from the raw results it collected.

    report.py RESULTS_DIR COMMAND_LINE RUNS

Each figure is a median; the ratio is figure / baseline of the same run."""
import json
import os
import platform
import statistics
import subprocess
import sys
import time
from collections import defaultdict

results, command_line, runs = sys.argv[1], sys.argv[2], sys.argv[3]


def path(name):
    return os.path.join(results, name)


def lines(name):
    if not os.path.exists(path(name)):
        return []
    with open(path(name)) as f:
        return [line.split() for line in f if line.strip()]


def steps(name):
    """{step: [ms of each run]} from "RUN STEP MS" lines."""
    out = defaultdict(list)
    for words in lines(name):
        if len(words) == 3:
            out[words[1]].append(float(words[2]))
    return out


def median(values):
    return statistics.median(values) if values else None


def shell(command):
    try:
        return subprocess.run(command, shell=True, capture_output=True, text=True).stdout.strip()
    except OSError:
        return ""


def benchmarks(name):
    """{(benchmark name, aggregate): entry} of a Google Benchmark JSON file."""
    if not os.path.exists(path(name)):
        return {}
    with open(path(name)) as f:
        data = json.load(f)
    out = {}
    for entry in data.get("benchmarks", []):
        base = entry.get("run_name", entry["name"]).split("/")[0]
        out[(base, entry.get("aggregate_name", ""))] = entry
    return out


def ms(entry, key="real_time"):
    if not entry:
        return None
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry[key] * factor


def fmt(value, unit="ms", digits=0):
    if value is None:
        return "n/a"
    return f"{value:,.{digits}f} {unit}".replace(",", " ")


def ratio(figure, baseline):
    if figure is None or not baseline:
        return "n/a"
    return f"{figure / baseline:.2f}x"


def verdict(ok):
    if ok is None:
        return "n/a"
    return "met" if ok else "**missed**"


rows = []

# 1 and 2: start-up.
floor = steps("floor.txt")
warm = steps("warm.txt")
floor_cold = steps("floor_cold.txt")
cold = steps("cold.txt")
f1, m1 = median(floor["loaded"]), median(warm["loaded"])
rows.append(("1", "Start-up to first page, stack up (exec to first `wxEVT_WEBVIEW_LOADED`)", fmt(m1),
             f"{fmt(f1)} (bare GTK + WebKitGTK view)", ratio(m1, f1), "<= 0.90x floor",
             verdict(None if m1 is None or f1 is None else m1 <= 0.9 * f1)))

# 1s: the same start-ups beside the floor with WebKit's sandbox on, as the
# program runs its pages (measured in the same rounds).
floor_sandbox = steps("floor_sandbox.txt")
fs1 = median(floor_sandbox["loaded"])
if fs1 is not None:
    rows.append(("1s", "Start-up to first page, stack up, beside the floor with WebKit's sandbox on (as the program "
                 "runs its pages)", fmt(m1), f"{fmt(fs1)} (bare view, sandbox on)", ratio(m1, fs1),
                 "<= 1.0x sandboxed floor", verdict(None if m1 is None else m1 <= fs1)))
    rows.append(("1s", "Start-up to first page: the sandboxed floor beside the bare one (what the sandbox costs)",
                 fmt(fs1), fmt(f1), ratio(fs1, f1), "", ""))


def span(data, start, end):
    """Median over the runs of end - start (start None: from exec)."""
    runs = defaultdict(dict)
    for words in lines(data):
        if len(words) == 3:
            runs[words[0]][words[1]] = float(words[2])
    values = [r[end] - (r[start] if start else 0.0) for r in runs.values()
              if end in r and (start is None or start in r)]
    return median(values)


# The split of start-up: the program's steps beside the floor's that match.
fm, mm = span("floor.txt", None, "main"), span("warm.txt", None, "main")
rows.append(("1a", "Start-up split: exec to `main()` (the dynamic loader and static constructors; the program's: "
             "`mgx`, then its shell's)", fmt(mm),
             fmt(fm), ratio(mm, fm), "<= floor + 30 ms",
             verdict(None if mm is None or fm is None else mm <= fm + 30)))
mh = span("warm.txt", None, "launch")
rows.append(("1a", "Start-up split: of which exec to `mgx` handing over to its shell (`mgx` loaded, the command "
             "line read)", fmt(mh, digits=1), "none", "", "", ""))
ml = span("warm.txt", "main", "language")
rows.append(("1b", "Start-up split: `main()` to the toolkit's start (the language: locale, translations, "
             "command line; the floor has no such step)", fmt(ml), "none", "", "", ""))
ft, mt = span("floor.txt", "main", "toolkit"), span("warm.txt", "language", "toolkit")
rows.append(("1c", "Start-up split: the toolkit's start (GTK, and wxWidgets over it)", fmt(mt), fmt(ft),
             ratio(mt, ft), "", ""))
fx, mx = span("floor.txt", None, "toolkit"), span("warm.txt", None, "toolkit")
rows.append(("1d", "Start-up split: exec to the toolkit up (the program's former \"init\")", fmt(mx), fmt(fx),
             ratio(mx, fx), "", ""))
fe, me = span("floor.txt", "toolkit", "engine"), span("warm.txt", "toolkit", "engine")
rows.append(("1e", "Start-up split: toolkit up to the web process asked for (program: descriptor, engine with "
             "the proxy environment, its web process; floor: the first view and its load)", fmt(me), fmt(fe),
             ratio(me, fe), "", ""))
mp = span("warm.txt", "engine", "preload")
rows.append(("1f", "Start-up split: then to the start page asked for (program: wxWidgets' catalogs, settings, "
             "the stack's probe; the floor asked with its view)", fmt(mp), "none", "", "", ""))
fw, mw = span("floor.txt", "engine", "shown"), span("warm.txt", "preload", "shown")
rows.append(("1g", "Start-up split: then to the window shown (program: interface download and its ribbon "
             "reading, the frame, the first tab; floor: its window)", fmt(mw), fmt(fw), ratio(mw, fw), "", ""))
fl, ml2 = span("floor.txt", "shown", "loaded"), span("warm.txt", "shown", "loaded")
rows.append(("1h", "Start-up split: window shown to the first page loaded", fmt(ml2), fmt(fl), ratio(ml2, fl),
             "", ""))
f2, m2 = median(floor_cold["loaded"]), median(cold["loaded"])
rows.append(("2", "Cold start (the program starts MariaDB and PHP, waits for the probe)", fmt(m2),
             f"{fmt(f2)} (floor, stack up)", ratio(m2, f2), "<= floor + 2 000 ms",
             verdict(None if m2 is None or f2 is None else m2 <= f2 + 2000)))

# 3: ribbon.
ribbon = benchmarks("ribbon.json")
base_build = ms(ribbon.get(("BM_ToolkitRibbonBaseline", "median")))
first = ms(ribbon.get(("BM_RibbonFirstBuild", "median")))
base_page = ms(ribbon.get(("BM_ToolkitPageBaseline", "median")))
rebuild = ribbon.get(("BM_RibbonRebuilds", "median"))
median_rebuild = ms(rebuild)
slowest = rebuild.get("slowest_ms") if rebuild else None
heap = rebuild.get("heap_MB_growth") if rebuild else None
select = ribbon.get(("BM_RibbonSelectPage", "median"))
median_select = ms(select)
slowest_select = select.get("slowest_ms") if select else None
rows.append(("3a", "Ribbon: first `setupUI`, 40 pages x 8 panels x 12 buttons with pictures (the active page built)",
             fmt(first), f"{fmt(base_build)} (the toolkit alone, every page)", ratio(first, base_build), "< 100 ms",
             verdict(None if first is None else first < 100)))
rows.append(("3b", "Ribbon: median of 200 successive rebuilds (setupUI, then the idle pass removing the replaced pages)",
             fmt(median_rebuild), fmt(base_build), ratio(median_rebuild, base_build), "< 100 ms",
             verdict(None if median_rebuild is None else median_rebuild < 100)))
rows.append(("3c", "Ribbon: slowest of the 200 rebuilds", fmt(slowest), fmt(base_build), ratio(slowest, base_build),
             "< 150 ms", verdict(None if slowest is None else slowest < 150)))
rows.append(("3d", "Ribbon: selecting a page not built yet (median of 39)", fmt(median_select, "ms", 1),
             f"{fmt(base_page, 'ms', 1)} (the toolkit alone making that page)", ratio(median_select, base_page),
             "< 50 ms", verdict(None if median_select is None else median_select < 50)))
rows.append(("3d", "Ribbon: slowest page selection", fmt(slowest_select, "ms", 1), fmt(base_page, "ms", 1),
             ratio(slowest_select, base_page), "", ""))
rows.append(("3e", "Ribbon: heap after 200 rebuilds, beyond after the first", fmt(heap, "MB", 1), "", "", "< 5 MB",
             verdict(None if heap is None else heap < 5)))
stall = ribbon.get(("BM_LargeDownloadStall", "median"))
stall_base = ribbon.get(("BM_LargeDownloadOnGuiThreadBaseline", "median"))
stall_ms, stall_base_ms = ms(stall), ms(stall_base)
size = f"{stall['MiB']:.1f} MiB" if stall else "8 MiB"
rows.append(("3f", f"Ribbon: longest stall of the window while a downloaded {size} `menu.xml` replaces the ribbon "
             "(widest gap between 1 ms timer ticks, download event to the new ribbon painted)", fmt(stall_ms),
             f"{fmt(stall_base_ms)} (the same file read, parsed and applied on the GUI thread)",
             ratio(stall_ms, stall_base_ms), "< 100 ms", verdict(None if stall_ms is None else stall_ms < 100)))
rows.append(("3f", "Ribbon: slowest of those stalls; time from the download to the new ribbon (median)",
             f"{fmt(stall.get('slowest_ms') if stall else None)}; {fmt(stall.get('applied_after_ms') if stall else None)}",
             f"{fmt(stall_base.get('slowest_ms') if stall_base else None)}; "
             f"{fmt(stall_base.get('applied_after_ms') if stall_base else None)}", "", "", ""))

# 4: translations.
tr = benchmarks("translations.json")
load = tr.get(("BM_LoadTranslations", "median"))
read = tr.get(("BM_ReadFilesBaseline", "median"))
load_ms, read_ms = ms(load), ms(read)
rows.append(("4", "Translations: `loadTranslations`, 50 files, 20 000 entries",
             f"{fmt(load_ms, digits=1)} (CPU {fmt(ms(load, 'cpu_time'), digits=1)})",
             f"{fmt(read_ms, digits=1)} (reading the files' text)", ratio(load_ms, read_ms), "< 20 ms",
             verdict(None if load_ms is None else load_ms < 20)))


# 5: memory per tab.
def pss(name):
    """{views: [MB of each run]} from "RUN mgx-pss: VIEWS KB PROCESSES" lines."""
    out = defaultdict(list)
    for words in lines(name):
        if len(words) == 5 and words[1] == "mgx-pss:":
            out[int(words[2])].append(int(words[3]) / 1024.0)
    return out


pf, pt = pss("pss_floor.txt"), pss("pss_tabs.txt")
for n in sorted(pt):
    rows.append(("5", f"PSS, shell and engine processes, {n} tab{'s' if n > 1 else ''}", fmt(median(pt[n]), "MB"),
                 f"{fmt(median(pf.get(n, [])), 'MB')} (bare views, unrelated)", ratio(median(pt[n]),
                                                                                       median(pf.get(n, []))),
                 "", ""))
if len(pt) >= 2:
    low, high = min(pt), max(pt)
    per_tab = (median(pt[high]) - median(pt[low])) / (high - low)
    per_view = None
    if low in pf and high in pf:
        per_view = (median(pf[high]) - median(pf[low])) / (high - low)
    rows.append(("5", f"PSS per extra tab ({low} to {high} tabs)", fmt(per_tab, "MB", 1),
                 f"{fmt(per_view, 'MB', 1)} (bare views, unrelated)", ratio(per_tab, per_view), "< 30 MB",
                 verdict(per_tab < 30)))

pfg, ptg = pss("pss_floor_gl.txt"), pss("pss_tabs_gl.txt")
if len(ptg) >= 2:
    low, high = min(ptg), max(ptg)
    per_tab = (median(ptg[high]) - median(ptg[low])) / (high - low)
    per_view = None
    if low in pfg and high in pfg:
        per_view = (median(pfg[high]) - median(pfg[low])) / (high - low)
    rows.append(("5", f"PSS per extra tab with the engine's compositing mode on ({low} to {high} tabs; "
                 "one run, for comparison)", fmt(per_tab, "MB", 1),
                 f"{fmt(per_view, 'MB', 1)} (bare views, unrelated)", ratio(per_tab, per_view), "", ""))

# 6: command latency.
commands, trips = defaultdict(list), defaultdict(list)
for words in lines("commands.txt"):
    if len(words) == 3:
        commands[words[0]].append(float(words[1]))
        trips[words[0]].append(float(words[2]))
c6, b6 = median(commands["command"]), median(commands["baseline"])
t6, tb6 = median(trips["command"]), median(trips["baseline"])
rows.append(("6", f"Command latency: dispatch of a page command to the page's `getPage` running, measured as the "
             f"round trip to the title `getPage` sets first ({len(trips['command'])} commands)",
             fmt(t6, digits=1), f"{fmt(tb6, digits=1)} (the same script handed to the engine directly)",
             ratio(t6, tb6), "< 20 ms", verdict(None if t6 is None else t6 < 20)))
rows.append(("6", "Command latency by the page's own clock (1 ms resolution, not synchronised to better than "
             "about 1 ms)", fmt(c6, digits=1), fmt(b6, digits=1), "", "", ""))

# 7: answers without a display; what the loader does before main.
quick = defaultdict(list)
quick_rss = defaultdict(list)
for words in lines("quick.txt"):
    if len(words) == 4:
        quick[words[1]].append(float(words[2]))
        quick_rss[words[1]].append(int(words[3]) / 1024.0)
for switch in ("help", "version"):
    q = median(quick[switch])
    rows.append(("7", f"`mgx --{switch}` without a display, start to end (largest resident set: "
                 f"{fmt(median(quick_rss[switch]), 'MB')})", fmt(q, digits=1),
                 f"{fmt(fm)} (the floor's exec to `main()`)", ratio(q, fm), "< 50 ms",
                 verdict(None if q is None else q < 50)))
loader = {words[0]: words[1:] for words in lines("loader.txt") if len(words) == 3}
for name, what in (("program", "`mgx` (every start's first step)"),
                   ("help", "`mgx-help` (what `--help` and `--version` load then)"),
                   ("shell", "`mgx-shell` (what a start with a window loads then)")):
    if name in loader and "floor" in loader:
        rows.append(("7", f"Libraries mapped before `main()`, {what}; symbol relocations resolved then "
                     "(`LD_DEBUG=statistics`)",
                     f"{loader[name][0]}; {int(loader[name][1]):,}".replace(",", " "),
                     f"{loader['floor'][0]}; {int(loader['floor'][1]):,}".replace(",", " "),
                     f"{int(loader[name][0]) / int(loader['floor'][0]):.2f}x; "
                     f"{int(loader[name][1]) / int(loader['floor'][1]):.2f}x", "", ""))

# 8: memory at the first page.
fp, mpss = median(floor["pss-kb"]), median(warm["pss-kb"])
fp = fp / 1024.0 if fp is not None else None
mpss = mpss / 1024.0 if mpss is not None else None
rows.append(("8", "PSS at the first page, stack up, one tab: the program and the engine's processes, 1.5 s after "
             f"the load ({fmt(median(warm['processes']), '', 0).strip()} processes)", fmt(mpss, "MB"),
             f"{fmt(fp, 'MB')} (floor, {fmt(median(floor['processes']), '', 0).strip()} processes)",
             ratio(mpss, fp), "<= 1.0x floor", verdict(None if mpss is None or fp is None else mpss <= fp)))

# 8b, 8c, 9: the first page's memory by process, GDK's OpenGL probe, the
# first text field.
def mb(values):
    m = median(values)
    return m / 1024.0 if m is not None else None


if warm["pss-ui-kb"] and floor["pss-ui-kb"]:
    ui, fui = mb(warm["pss-ui-kb"]), mb(floor["pss-ui-kb"])
    rest = mb([t - u for t, u in zip(warm["pss-kb"], warm["pss-ui-kb"])])
    frest = mb([t - u for t, u in zip(floor["pss-kb"], floor["pss-ui-kb"])])
    rows.append(("8a", "PSS at the first page, by process: the UI process (the program; the floor's own); the "
                 "engine's other processes", f"{fmt(ui, 'MB')}; {fmt(rest, 'MB')}", f"{fmt(fui, 'MB')}; "
                 f"{fmt(frest, 'MB')}", f"{ratio(ui, fui)}; {ratio(rest, frest)}", "", ""))
for name, what in (("warm", "the program"), ("floor", "the floor")):
    off, on = steps(f"{name}_gl_off.txt"), steps(f"{name}_gl_on.txt")
    if not off["pss-kb"]:
        continue
    t_off, t_on, u_off, u_on = mb(off["pss-kb"]), mb(on["pss-kb"]), mb(off["pss-ui-kb"]), mb(on["pss-ui-kb"])
    rows.append(("8b", f"PSS at the first page with GDK's OpenGL off (`GDK_GL=disable`), {what}: all processes; "
                 "its UI process", f"{fmt(t_off, 'MB')}; {fmt(u_off, 'MB')}",
                 f"{fmt(t_on, 'MB')}; {fmt(u_on, 'MB')} (GDK's OpenGL as it is, the same rounds)",
                 f"{ratio(t_off, t_on)}; {ratio(u_off, u_on)}", "", ""))
    rows.append(("8b", f"Start-up to first page with GDK's OpenGL off, {what}", fmt(median(off["loaded"])),
                 f"{fmt(median(on['loaded']))} (GDK's OpenGL as it is)",
                 ratio(median(off["loaded"]), median(on["loaded"])), "", ""))
field = defaultdict(lambda: defaultdict(list))
for words in lines("first_field.txt"):
    if len(words) == 4:
        field[words[1]][words[2]].append(float(words[3]))
if field["thread"]["stall"]:
    st, sg = median(field["thread"]["stall"]), median(field["gui"]["stall"])
    rows.append(("9", "First text field: longest stall of the GUI thread from the click on a field of the start "
                 "page through typing \"clinet satisfait \" (25 ms a key) until the spell checker is on (widest gap "
                 f"between 1 ms timer ticks; {len(field['thread']['stall'])} runs, a process each)", fmt(st, digits=1),
                 f"{fmt(sg, digits=1)} (the dictionary read on the GUI thread at the click)", ratio(st, sg),
                 "", ""))
    rows.append(("9", "First text field: slowest of those stalls; click to the spell checker on (median)",
                 f"{fmt(max(field['thread']['stall']), digits=1)}; {fmt(median(field['thread']['ready']))}",
                 f"{fmt(max(field['gui']['stall']) if field['gui']['stall'] else None, digits=1)}; "
                 f"{fmt(median(field['gui']['ready']))}", "", "", ""))


# 10: memory over repeated work, after a warm-up: growth per hundred (per
# thousand navigations), the least-squares slope over each round's samples,
# the median of the rounds. PSS moves with what other programs mapping the
# same libraries do and with the engine's caches; private memory less (it
# still counts a library's pages no other process maps at that moment), the
# anonymous memory and the heap in use not at all.
def growth(name):
    """{kind: {round: [(done, shell PSS, engine PSS, heap, shell private, engine private[, shell anonymous,
    engine anonymous])]}}, KB, from "ROUND mgx-growth: KIND DONE SHELL ENGINE HEAP SHELL_PRIVATE ENGINE_PRIVATE
    [SHELL_ANONYMOUS ENGINE_ANONYMOUS]" lines."""
    out = defaultdict(lambda: defaultdict(list))
    for words in lines(name):
        if len(words) in (9, 11) and words[1] == "mgx-growth:":
            out[words[2]][words[0]].append(tuple(int(w) for w in words[3:]))
    return out


def slope(samples, column, per):
    """MB per `per` of work, fitted over one round's samples; None with fewer than two, or without that column."""
    if len(samples) < 2 or any(len(s) <= column for s in samples):
        return None
    xs = [s[0] for s in samples]
    ys = [s[column] / 1024.0 for s in samples]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    if not sxx:
        return None
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx * per


def median_slope(rounds, column, per):
    return median([v for v in (slope(samples, column, per) for samples in rounds.values()) if v is not None])


def growth_rows():
    """The rows of 10, in a function of their own: its names stay in it."""
    grown, grown_floor = growth("growth.txt"), growth("growth_floor.txt")
    for kind, per, what, bare in (
            ("cycles", 100, "tab cycles (Ctrl+N, the start page loaded, Ctrl+W), after 100",
             "a bare GTK program, its views opened and destroyed as often"),
            ("ribbons", 100, "`menu.xml` replacements (the page's links, downloaded by the engine), after 100",
             "a bare GTK program clicking the same links in one view, each file saved, read and removed"),
            ("navigations", 1000, "navigations in one tab between the demo's pages, after 100", "")):
        samples, floor_samples = grown.get(kind, {}), grown_floor.get(kind, {})
        done = max((r[-1][0] for r in samples.values()), default=0)
        unit = f"per {'thousand' if per == 1000 else 'hundred'}"
        shell_mb, engine_mb, heap, shell_private, engine_private, shell_anon, engine_anon = (
            median_slope(samples, c, per) for c in range(1, 8))
        floor = [median_slope(floor_samples, c, per) for c in range(1, 8)] if floor_samples else [None] * 7

        def base(value):
            return f"{fmt(value, 'MB', 2)} ({bare})" if floor_samples else "none"

        def mb(*values):
            return "; ".join(fmt(v, "MB", 2) for v in values)

        rows.append(("10", f"Shell's PSS growth {unit} {what}; {done} measured, {len(samples)} round{'s' if len(samples) != 1 else ''}", fmt(shell_mb, "MB", 2), base(floor[0]),
                     "", "< 1 MB", verdict(None if shell_mb is None else shell_mb < 1)))
        rows.append(("10", f"Its private memory; its anonymous memory (no pages of files); its heap in use (`mallinfo2`, "
                     f"its mapped blocks too), growth {unit} of the same",
                     mb(shell_private, shell_anon, heap),
                     mb(floor[3], floor[5], floor[2]) if floor_samples else "none", "", "", ""))
        rows.append(("10", f"The engine's processes' PSS growth {unit} of the same (private: "
                     f"{fmt(engine_private, 'MB', 2)}; anonymous: {fmt(engine_anon, 'MB', 2)}"
                     + (f", the bare program's {fmt(floor[6], 'MB', 2)}" if floor_samples else "") + ")",
                     fmt(engine_mb, "MB", 2), base(floor[1]), "", "< 1 MB",
                     verdict(None if engine_mb is None else engine_mb < 1)))


growth_rows()

# 11: the big page, 20 000 rows with a field each: load, scroll, a key.
def big(name):
    """{measure: [ms]} from "RUN MEASURE MS" lines; keys of every run pooled."""
    out = defaultdict(list)
    for words in lines(name):
        if len(words) == 3 and words[1] in ("load", "scroll", "key"):
            out[words[1]].append(float(words[2]))
    return out


def percentile(values, share):
    if not values:
        return None
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


big_p, big_f, big_s = big("big_program.txt"), big("big_floor.txt"), big("big_floor_sandbox.txt")
big_size = next((f"{words[2]}x{words[3]}" for words in lines("big_program.txt") if len(words) == 4
                 and words[1] == "view"), "n/a")
if big_p or big_f:
    for key, label, pick, digits in (
            ("load", "Big page (20 000 table rows with a field each, 2.6 MB): its request in a tab whose start page "
             "is up to the load's end", median, 0),
            ("scroll", f"Big page: End pressed (XTest) to its end on the screen (view {big_size}, the screen "
             "read back)", median, 1),
            ("key", "Big page: a letter typed in its last field (XTest) to the field's pixels changed (median of "
             f"{len(big_p['key'])} keys)", median, 1),
            ("key", "Big page: the same keys, 90th percentile", lambda v: percentile(v, 0.9), 1)):
        p, f, sb = pick(big_p[key]), pick(big_f[key]), pick(big_s[key])
        target = "<= 1.02x floor" if pick is median else ""
        worst = max((p / b for b in (f, sb) if p is not None and b), default=None)
        rows.append(("11", label, fmt(p, digits=digits),
                     f"{fmt(f, digits=digits)} (bare floor); {fmt(sb, digits=digits)} (sandboxed floor)",
                     f"{ratio(p, f)}; {ratio(p, sb)}", target,
                     verdict(None if worst is None else worst <= 1.02) if target else ""))


# The table.
cores = os.cpu_count()
memory = ""
with open("/proc/meminfo") as f:
    for line in f:
        if line.startswith("MemTotal:"):
            memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
cpu = ""
with open("/proc/cpuinfo") as f:
    for line in f:
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
# The engine's generation the build took (cmake/engine_version.cmake), as
# scripts/bench read it from the build's cache.
webkit_api = os.environ.get("MGX_WEBKIT_API", "4.0")
webkit = shell(f"pkg-config --modversion webkit2gtk-{webkit_api}")
release = shell(". /etc/os-release && echo \"$PRETTY_NAME\"")
wx = shell("wx-config --version")
load = shell("cut -d' ' -f1-3 /proc/loadavg")

print("# Benchmarks")
print()
print(f"Made by `{command_line}` on {time.strftime('%Y-%m-%d')}.")
print()
print(f"- Machine: {cores} cores ({cpu}), {memory} memory; {release}, {platform.system()} {platform.release()}; "
      f"load average at the end {load}")
print(f"- WebKitGTK {webkit} (API {webkit_api}), wxWidgets {wx}; Xvfb, software rendering, "
      "`WEBKIT_DISABLE_COMPOSITING_MODE=1` as in `scripts/test` unless a row says otherwise")
print(f"- Start-ups: median of {runs} runs each, the program and its floor interleaved; ribbon and "
      "translations: Google Benchmark repetitions, randomly interleaved; memory: median of the runs, each "
      "measured 1.5 s after the last load")
print()
print("| # | Benchmark | Figure (median) | Baseline (median, same run) | Ratio | Target | |")
print("|---|---|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()


def step_line(name, data):
    order = sorted((s for s in data if s != "processes" and not s.startswith("pss-")), key=lambda s: median(data[s]))
    return f"- {name}: " + ", ".join(f"{s} {median(data[s]):.0f}" for s in order)


print("Start-up steps, median ms after exec (`MGX_TRACE_STARTUP=1`):")
print()
if any(floor.values()):
    print(step_line("floor", floor))
if any(floor_sandbox.values()):
    print(step_line("floor, sandbox on", floor_sandbox))
if any(warm.values()):
    print(step_line("program, stack up", warm))
if any(cold.values()):
    print(step_line("program, cold", cold))

# The profiles, which no run's load changes: kept beside this file (memory
# over a day, rows 10, profiled once).
for name in ("startup_profile.md", "big_page_profile.md", "growth_profile.md"):
    profile = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    if os.path.exists(profile):
        print()
        with open(profile) as f:
            print(f.read().rstrip())
