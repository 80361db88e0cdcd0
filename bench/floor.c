/* The floor of the benchmarks: the least a GTK program must do to show a
 * page with WebKitGTK 4.0. A window, a notebook, web views each loaded in
 * turn. It traces its steps as `mgx` does with MGX_TRACE_STARTUP
 * ("mgx-startup: STEP SECONDS", CLOCK_MONOTONIC), those it shares with the
 * program under the same names: "main" (main entered), "toolkit" (GTK up),
 * "engine" (the first view made and its page asked for), "shown", "loaded"
 * (the first load's end).
 *
 *   bench_floor URL                 ends at the first load's end
 *   bench_floor --hold URL          stays after it, until ended (for a
 *                                   measure of its memory then)
 *   bench_floor --pss N,N... URL    opens views one after the other (each
 *                                   unrelated, as plain views are); when
 *                                   there are N it writes "mgx-pss: N KB
 *                                   PROCESSES" for itself and every process
 *                                   it started, and ends after the last N
 *   bench_floor --cycles N URL      keeps one view, then opens a second and
 *                                   destroys it once loaded, N times after a
 *                                   warm-up of 100, writing "mgx-growth:
 *                                   cycles DONE SHELL_KB ENGINE_KB HEAP_KB
 *                                   SHELL_PRIVATE_KB ENGINE_PRIVATE_KB
 *                                   SHELL_ANONYMOUS_KB ENGINE_ANONYMOUS_KB"
 *                                   as bench_tabs does
 *   bench_floor --downloads N URL   loads URL (the demo's page of ribbon
 *                                   links) in one view, then clicks its
 *                                   links to a "menu.xml" in turn, N times
 *                                   after a warm-up of 100: each a download
 *                                   the engine saves in a private folder,
 *                                   read back and removed as it finishes;
 *                                   writes "mgx-growth: ribbons ..." lines
 *                                   as bench_tabs does
 *   bench_floor --big BIG PROBE URL once URL has loaded, asks for the page
 *                                   BIG in the same view and writes "load
 *                                   MS" (the request to the load's end);
 *                                   then runs PROBE (bench_screen_probe) to
 *                                   scroll to its end and to type into its
 *                                   last field, and writes what it writes
 *   --sandbox (first)               runs the pages in WebKit's sandbox, as
 *                                   the program does where bubblewrap works
 */
#include "process_memory.h"

#include "big_page_steps.h"
#include "probe_child.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void trace(const char* step)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "mgx-startup: %s %ld.%06ld\n", step, (long)now.tv_sec, now.tv_nsec / 1000);
    fflush(stderr);
}

static const char* url;
static GtkWidget* notebook;
static int counts[64];
static int count_total;
static int next_count;
static int views;
static int status = 1;
static int traced;
static int hold;
static const char* big_url;
static const char* probe_path;

/* After the loads the engine settles (its caches, the page's scripts); the
 * shell's side waits as long. */
static const guint settle_ms = 1500;

static void open_view(void);

/* --cycles: the cycles asked for after the warm-up, and done so far. */
static const int warm_up = 100;
static int cycles = -1;
static int cycles_done;
static GtkWidget* cycled;

static void growth_line_of(const char* kind, int done)
{
    /* The heap's bytes in use, those of its large blocks (mapped one by one) too. */
    const struct mallinfo2 heap = mallinfo2();
    const long shell = bench_process_pss_kb(getpid());
    const long shell_private = bench_process_private_kb(getpid());
    const long shell_anonymous = bench_process_anonymous_kb(getpid());
    printf("mgx-growth: %s %d %ld %ld %zu %ld %ld %ld %ld\n", kind, done, shell, bench_tree_pss_kb(getpid()) - shell,
           (heap.uordblks + heap.hblkhd) / 1024, shell_private, bench_tree_private_kb(getpid()) - shell_private,
           shell_anonymous, bench_tree_anonymous_kb(getpid()) - shell_anonymous);
    fflush(stdout);
    if (getenv("BENCH_VERBOSE")) {
        fprintf(stderr, "bench_floor: %s %d\n", kind, done);
        bench_tree_report(getpid(), stderr);
    }
}

static void growth_line(int done)
{
    growth_line_of("cycles", done);
}

/* --downloads: the same file downloaded again and again through a bare view,
 * as the shell's ribbon replacements do it; what the engine keeps of each. */
static const int downloads_warm_up = 100;
static int downloads = -1;
static int downloads_done;
static WebKitWebView* download_view;
static char* download_folder;

static void click_next_link(void)
{
    char script[160];
    snprintf(script, sizeof script, "document.querySelectorAll('a[href*=\"menu.xml\"]')[%d].click();",
             downloads_done % 2);
    webkit_web_view_evaluate_javascript(download_view, script, -1, NULL, NULL, NULL, NULL, NULL);
}

static gboolean next_download(gpointer data)
{
    (void)data;
    const int done = downloads_done - downloads_warm_up;
    if (done >= 0 && done % 20 == 0)
        growth_line_of("ribbons", done);
    if (done >= downloads) {
        status = 0;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    click_next_link();
    return G_SOURCE_REMOVE;
}

static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data)
{
    (void)data;
    char* path = g_build_filename(download_folder, suggested, NULL);
    char* uri = g_filename_to_uri(path, NULL, NULL);
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, uri);
    g_free(uri);
    g_free(path);
    return TRUE;
}

static void on_download_failed(WebKitDownload* download, GError* error, gpointer data)
{
    (void)download;
    (void)data;
    fprintf(stderr, "bench_floor: download failed: %s\n", error->message);
    gtk_main_quit();
}

static void on_download_finished(WebKitDownload* download, gpointer data)
{
    (void)data;
    /* Read whole and removed, as the shell does with a new ribbon. */
    const char* uri = webkit_download_get_destination(download);
    char* path = uri ? g_filename_from_uri(uri, NULL, NULL) : NULL;
    char* bytes = NULL;
    gsize length = 0;
    if (!path || !g_file_get_contents(path, &bytes, &length, NULL) || length == 0) {
        fprintf(stderr, "bench_floor: nothing downloaded\n");
        gtk_main_quit();
    } else {
        g_remove(path);
        ++downloads_done;
        const int done = downloads_done - downloads_warm_up;
        if (done >= 0 && done % 20 == 0)
            g_timeout_add(settle_ms, next_download, NULL);
        else
            g_timeout_add(20, next_download, NULL);
    }
    g_free(bytes);
    g_free(path);
}

static void on_download_started(WebKitWebContext* context, WebKitDownload* download, gpointer data)
{
    (void)context;
    (void)data;
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), NULL);
    g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), NULL);
    g_signal_connect(download, "finished", G_CALLBACK(on_download_finished), NULL);
}

static gboolean next_cycle(gpointer data)
{
    (void)data;
    const int done = cycles_done - warm_up;
    if (done >= 0 && done % 50 == 0)
        growth_line(done);
    if (done >= cycles) {
        status = 0;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    open_view();
    return G_SOURCE_REMOVE;
}

static gboolean settle_then_cycle(gpointer data)
{
    (void)data;
    next_cycle(NULL);
    return G_SOURCE_REMOVE;
}

static gboolean measure(gpointer data)
{
    (void)data;
    printf("mgx-pss: %d %ld %d\n", views, bench_tree_pss_kb(getpid()), bench_tree_size(getpid()));
    fflush(stdout);
    ++next_count;
    if (next_count >= count_total) {
        status = 0;
        gtk_main_quit();
    } else {
        open_view();
    }
    return G_SOURCE_REMOVE;
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void)data;
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    if (!traced) {
        traced = 1;
        trace("loaded");
        if (big_url) {
            bench_big_page_start(view, big_url, probe_path);
            return;
        }
    }
    if (downloads >= 0) {
        /* The page of links, once: the downloads do not load it again. */
        if (!download_view) {
            download_view = view;
            g_idle_add(next_download, NULL);
        }
        return;
    }
    if (cycles >= 0) {
        if (view == WEBKIT_WEB_VIEW(cycled)) {
            gtk_widget_destroy(GTK_WIDGET(view));
            cycled = NULL;
            ++cycles_done;
        }
        const int done = cycles_done - warm_up;
        if (done >= 0 && done % 50 == 0)
            g_timeout_add(settle_ms, settle_then_cycle, NULL);
        else
            g_idle_add(next_cycle, NULL);
        return;
    }
    if (big_url)
        return;
    if (count_total == 0) {
        status = 0;
        if (!hold)
            gtk_main_quit();
        return;
    }
    if (views < counts[next_count])
        open_view();
    else
        g_timeout_add(settle_ms, measure, NULL);
}

static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer data)
{
    (void)view;
    (void)event;
    (void)data;
    /* A link's response turned into a download ends its load so. */
    if (downloads >= 0 && g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;
    fprintf(stderr, "bench_floor: %s: %s\n", uri, error->message);
    gtk_main_quit();
    return FALSE;
}

static GtkWidget* first_view;

static void open_view(void)
{
    /* The cycled views share the first one's web process, as the shell's tabs do. */
    GtkWidget* view = cycles >= 0 && first_view ? webkit_web_view_new_with_related_view(WEBKIT_WEB_VIEW(first_view))
                                                : webkit_web_view_new();
    if (!first_view)
        first_view = view;
    if (big_url)
        gtk_widget_set_size_request(view, BENCH_VIEW_WIDTH, BENCH_VIEW_HEIGHT);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), NULL);
    gtk_widget_show(view);
    const int page = gtk_notebook_append_page(GTK_NOTEBOOK(notebook), view, NULL);
    gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
    ++views;
    if (cycles >= 0 && views > 1)
        cycled = view;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);
}

int main(int argc, char** argv)
{
    trace("main");
    int arg = 1;
    if (arg + 1 < argc && strcmp(argv[arg], "--sandbox") == 0) {
        /* As the program: on the context, before its first web process. */
        webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
        ++arg;
    }
    if (arg + 1 < argc && strcmp(argv[arg], "--hold") == 0) {
        hold = 1;
        ++arg;
    }
    if (arg + 1 < argc && strcmp(argv[arg], "--pss") == 0) {
        for (char* item = strtok(argv[arg + 1], ","); item && count_total < 64; item = strtok(NULL, ","))
            counts[count_total++] = atoi(item);
        arg += 2;
    }
    if (arg + 1 < argc && strcmp(argv[arg], "--cycles") == 0) {
        cycles = atoi(argv[arg + 1]);
        arg += 2;
    }
    if (arg + 1 < argc && strcmp(argv[arg], "--downloads") == 0) {
        downloads = atoi(argv[arg + 1]);
        arg += 2;
    }
    if (arg + 3 < argc && strcmp(argv[arg], "--big") == 0) {
        big_url = argv[arg + 1];
        probe_path = argv[arg + 2];
        arg += 3;
    }
    if (arg + 1 != argc) {
        fprintf(stderr, "usage: bench_floor [--sandbox] [--hold | --pss N,N... | --cycles N | --downloads N | --big BIG PROBE] URL\n");
        return 2;
    }
    url = argv[arg];
    gtk_init(&argc, &argv);
    trace("toolkit");

    if (downloads >= 0) {
        download_folder = g_dir_make_tmp("bench-floor-XXXXXX", NULL);
        if (!download_folder)
            return 1;
        g_signal_connect(webkit_web_context_get_default(), "download-started", G_CALLBACK(on_download_started), NULL);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!big_url)
        gtk_window_set_default_size(GTK_WINDOW(window), 1024, 630);
    notebook = gtk_notebook_new();
    gtk_container_add(GTK_CONTAINER(window), notebook);
    open_view();
    trace("engine");
    gtk_widget_show_all(window);
    trace("shown");

    gtk_main();
    if (download_folder)
        g_rmdir(download_folder);
    return big_url ? bench_big_page_status() : status;
}
