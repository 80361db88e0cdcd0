/*
 * Measures a big page in an existing web view by a chain of main loop callbacks, none of which
 * blocks. A timer requests the page, its finished load starts a second timer, and that one runs
 * the probe to scroll. When the probe ends well, the page is asked by script where its field is,
 * and the probe runs again to type there. State passes between callbacks in file statics that are
 * not reset, so a process can do one such run. Results go to stdout, failures to stderr, and both
 * ends quit the main loop.
 */
#include "big_page_steps.h"

#include "probe_child.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The page and the engine settle between the steps, as in the program's
 * harness. */
static const guint settle_ms = 500;
static const char* const keys_typed = "20";

static WebKitWebView* big_view;
static const char* probe_path;
static double requested_at;
/* Failure until proven otherwise: only the typing probe's good end sets 0, so any earlier quit
   reports 1. */
static int status = 1;
static pid_t probe_pid;
static int probe_fd;
static char probe_out[4096];
static int step; /* 0 loading, 1 scrolling, 2 typing */

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

/* Quitting only asks the main loop to end, so callers must still return at once and start no
   further step. */
static void fail(const char* what)
{
    fprintf(stderr, "bench_floor: %s\n", what);
    gtk_main_quit();
}

static gboolean watch_probe(gint fd, GIOCondition condition, gpointer data);
static void on_field(GObject* source, GAsyncResult* result, gpointer data);
/* The field and view positions outlive on_field so that on_state can report where a failed attempt
   aimed. */
static int typing_attempt, field_x, field_y, view_x, view_y, scrolling_asks;

static gboolean ask_field_again(gpointer data);

static void ask_field(void)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    webkit_web_view_run_javascript(big_view, "benchField()", NULL, on_field, NULL);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

static void run_probe(const char* what, int x, int y, int w, int h, const char* count)
{
    char xs[16], ys[16], ws[16], hs[16];
    snprintf(xs, sizeof xs, "%d", x);
    snprintf(ys, sizeof ys, "%d", y);
    snprintf(ws, sizeof ws, "%d", w);
    snprintf(hs, sizeof hs, "%d", h);
    /* With a NULL count, as for scrolling, the list simply ends after the height. */
    const char* args[] = {what, xs, ys, ws, hs, count, NULL};
    /* Emptied so that the scroll's lines are not still there when the typing probe is read. */
    probe_out[0] = '\0';
    probe_pid = bench_probe_spawn(probe_path, args, &probe_fd);
    if (probe_pid < 0) {
        fail("the screen probe did not start");
        return;
    }
    /* Woken by its output alone, as the program's side is. */
    g_unix_fd_add(probe_fd, G_IO_IN | G_IO_HUP | G_IO_ERR, watch_probe, NULL);
}

/* The view's rectangle on the screen. */
static void view_on_screen(int* x, int* y, int* w, int* h)
{
    GtkWidget* widget = GTK_WIDGET(big_view);
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int ox = 0, oy = 0, tx = 0, ty = 0;
    /* The toplevel's origin on the screen plus the view's offset inside it: an origin of 100,50
       and an offset of 0,30 give 100,80. */
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    gtk_widget_translate_coordinates(widget, top, 0, 0, &tx, &ty);
    *x = ox + tx;
    *y = oy + ty;
    *w = gtk_widget_get_allocated_width(widget);
    *h = gtk_widget_get_allocated_height(widget);
}

static void on_field(GObject* source, GAsyncResult* result, gpointer data)
{
    (void)data;
    GError* error = NULL;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitJavascriptResult* value = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (!value) {
        fail(error ? error->message : "no field");
        g_clear_error(&error);
        return;
    }
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(value));
    webkit_javascript_result_unref(value);
    /* The count is shared by all typing attempts: 99 waits of 50 ms, about 5 s in total. After
       that "scrolling" falls through to sscanf, which reads no number, and the run fails. */
    if (strcmp(text, "scrolling") == 0 && ++scrolling_asks < 100) {
        g_free(text);
        g_timeout_add(50, ask_field_again, NULL);
        return;
    }
    int fx = 0, fy = 0, fw = 0, fh = 0, vx, vy, vw, vh;
    const int read = sscanf(text, "%d %d %d %d", &fx, &fy, &fw, &fh);
    g_free(text);
    if (read != 4) {
        fail("the page has no field in view");
        return;
    }
    /* Measured anew for each attempt, as the page's answer is relative to the view: a view at
       100,80 and a field at 20,300 send the probe to 120,380. */
    view_on_screen(&vx, &vy, &vw, &vh);
    field_x = fx;
    field_y = fy;
    view_x = vx;
    view_y = vy;
    step = 2;
    ++typing_attempt;
    run_probe("type", vx + fx, vy + fy, fw, fh, keys_typed);
}

/* The field asked for again when the keys did not reach it: the page may
 * have moved under the probe since (each time said in the log). */
static void on_state(GObject* source, GAsyncResult* result, gpointer data)
{
    (void)data;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitJavascriptResult* value = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, NULL);
    G_GNUC_END_IGNORE_DEPRECATIONS
    char* text = value ? jsc_value_to_string(webkit_javascript_result_get_js_value(value)) : NULL;
    /* A state that can't be read prints as "?" and does not stop the retry. */
    fprintf(stderr, "bench_floor: typing %d failed, the field at %d,%d in the view at %d,%d; the page: %s\n",
            typing_attempt, field_x, field_y, view_x, view_y, text ? text : "?");
    g_free(text);
    if (value)
        webkit_javascript_result_unref(value);
    ask_field();
}

static gboolean ask_field_again(gpointer data)
{
    (void)data;
    ask_field();
    return G_SOURCE_REMOVE;
}

static gboolean watch_probe(gint fd, GIOCondition condition, gpointer data)
{
    (void)fd;
    (void)condition;
    (void)data;
    const int done = bench_probe_poll(probe_pid, probe_fd, probe_out, sizeof probe_out);
    if (done == 0)
        return G_SOURCE_CONTINUE;
    fputs(probe_out, stdout);
    fflush(stdout);
    /* Attempts 1 and 2 lead to a retry through on_state; a third failure, or a failed scroll, ends
       the run. */
    if (done < 0 && step == 2 && typing_attempt < 3) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        webkit_web_view_run_javascript(big_view, "benchState()", NULL, on_state, NULL);
        G_GNUC_END_IGNORE_DEPRECATIONS
    } else if (done < 0) {
        fail("the screen probe failed");
    } else if (step == 1) {
        ask_field();
    } else {
        status = 0;
        gtk_main_quit();
    }
    return G_SOURCE_REMOVE;
}

static gboolean scroll_step(gpointer data)
{
    (void)data;
    int x, y, w, h;
    view_on_screen(&x, &y, &w, &h);
    printf("view %d %d\n", w, h);
    step = 1;
    run_probe("scroll", x, y, w, h, NULL);
    return G_SOURCE_REMOVE;
}

static void on_big_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void)view;
    (void)data;
    /* Once scrolling has begun, later load ends are ignored. */
    if (event != WEBKIT_LOAD_FINISHED || step != 0)
        return;
    printf("load %.2f\n", now_ms() - requested_at);
    fflush(stdout);
    gtk_widget_grab_focus(GTK_WIDGET(big_view));
    g_timeout_add(settle_ms, scroll_step, NULL);
}

static gboolean request(gpointer data)
{
    const char* big = data;
    /* Connected only now, so the first page's load end is not taken for this one, and before the
       request, so this one's is not missed. */
    g_signal_connect(big_view, "load-changed", G_CALLBACK(on_big_load), NULL);
    requested_at = now_ms();
    webkit_web_view_load_uri(big_view, big);
    return G_SOURCE_REMOVE;
}

/* Both strings are kept as pointers, not copied: BIG must live until the timer fires, PROBE until
   the last attempt. */
void bench_big_page_start(WebKitWebView* view, const char* big, const char* probe)
{
    big_view = view;
    probe_path = probe;
    g_timeout_add(settle_ms, request, (gpointer)big);
}

int bench_big_page_status(void)
{
    return status;
}
