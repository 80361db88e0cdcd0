/* What a person sees of a page through the X server: keys sent with XTest,
 * the screen read back until it shows their effect. Out of the process that
 * draws, so that the program and the floor are watched alike.
 *
 *   bench_screen_probe scroll X Y W H
 *       (the view's rectangle on the screen) moves the pointer over the
 *       view, presses End and writes "scroll MS": the key's press to the
 *       view's bottom showing the page's end (a red block, #f00)
 *   bench_screen_probe type X Y W H COUNT
 *       (a field's rectangle) clicks into the field until its outline
 *       shows that it has the keyboard (3 clicks at most, 3 s each), then
 *       COUNT times presses a letter and writes "key MS": the press to the
 *       first change of the field's pixels; between keys it leaves the page
 *       150 ms
 *
 * Times are CLOCK_MONOTONIC from just before the press is sent; the screen
 * is read every 0.2 ms. Exits 1 when nothing changed within 20 s, or when
 * the field never took the keyboard. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display* display;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static const double give_up_ms = 20000;
static const double click_wait_ms = 3000;
static const int clicks_tried = 3;

static XImage* grab(int x, int y, int w, int h)
{
    return XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
}

static int all_red(XImage* image)
{
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if ((XGetPixel(image, x, y) & 0xffffff) != 0xff0000)
                return 0;
    return 1;
}

static int same(XImage* a, XImage* b)
{
    return memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

static void key(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

static void pointer_to(int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

static int scroll(int x, int y, int w, int h)
{
    pointer_to(x + w / 2, y + h / 2);
    usleep(200000);
    /* A patch at the view's bottom left, clear of the scroll bar. */
    const int px = x + 20, py = y + h - 60, size = 16;
    const double start = now_ms();
    key(XK_End);
    for (;;) {
        XImage* image = grab(px, py, size, size);
        const int red = image && all_red(image);
        if (image)
            XDestroyImage(image);
        const double at = now_ms();
        if (red) {
            printf("scroll %.2f\n", at - start);
            return 0;
        }
        if (at - start > give_up_ms) {
            fprintf(stderr, "bench_screen_probe: the view never showed the page's end\n");
            return 1;
        }
        usleep(200);
    }
}

static void click(void)
{
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

/* The page's outline of a focused field (#00f) along the field's top. */
static int outlined(XImage* image)
{
    int blue = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < image->width; ++x)
            blue += (XGetPixel(image, x, y) & 0xffffff) == 0x0000ff;
    return blue >= image->width / 2;
}

/* Clicks into the field until it shows that it has the keyboard (the page
 * draws an outline around a focused field): now and then a click reaches the
 * page and leaves the keyboard where it was, in the floor as in the program.
 * Each click again is said on stderr; none taken is a failure. */
static int take_keyboard(int x, int y, int w, int h)
{
    const int ox = x - 4, oy = y - 4, ow = w + 8, oh = h + 8;
    XImage* unfocused = grab(ox, oy, ow, oh);
    if (!unfocused)
        return 1;
    if (outlined(unfocused)) {
        XDestroyImage(unfocused);
        return 0;
    }
    for (int attempt = 1; attempt <= clicks_tried; ++attempt) {
        click();
        const double start = now_ms();
        for (;;) {
            XImage* image = grab(ox, oy, ow, oh);
            const int changed = image && outlined(image);
            if (image)
                XDestroyImage(image);
            if (changed) {
                if (attempt > 1)
                    fprintf(stderr, "bench_screen_probe: the field took the keyboard at click %d\n", attempt);
                XDestroyImage(unfocused);
                return 0;
            }
            if (now_ms() - start > click_wait_ms)
                break;
            usleep(1000);
        }
    }
    XDestroyImage(unfocused);
    fprintf(stderr, "bench_screen_probe: the field did not take the keyboard after %d clicks\n", clicks_tried);
    return 1;
}

static int type(int x, int y, int w, int h, int count)
{
    pointer_to(x + w / 2, y + h / 2);
    if (take_keyboard(x, y, w, h) != 0)
        return 1;
    usleep(500000);
    /* The field's inside, without its border. */
    const int ix = x + 3, iy = y + 3, iw = w - 6, ih = h - 6;
    static const char letters[] = "bonjourclientsfactures";
    for (int i = 0; i < count; ++i) {
        XImage* before = grab(ix, iy, iw, ih);
        if (!before)
            return 1;
        const double start = now_ms();
        key(XStringToKeysym((char[]){letters[i % (int)(sizeof letters - 1)], 0}));
        for (;;) {
            XImage* image = grab(ix, iy, iw, ih);
            const int changed = image && !same(before, image);
            if (image)
                XDestroyImage(image);
            const double at = now_ms();
            if (changed) {
                printf("key %.2f\n", at - start);
                break;
            }
            if (at - start > give_up_ms) {
                fprintf(stderr, "bench_screen_probe: the field never showed the key\n");
                XDestroyImage(before);
                return 1;
            }
            usleep(200);
        }
        XDestroyImage(before);
        fflush(stdout);
        usleep(150000);
    }
    return 0;
}

int main(int argc, char** argv)
{
    const int is_scroll = argc == 6 && strcmp(argv[1], "scroll") == 0;
    const int is_type = argc == 7 && strcmp(argv[1], "type") == 0;
    if (!is_scroll && !is_type) {
        fprintf(stderr, "usage: bench_screen_probe scroll X Y W H | type X Y W H COUNT\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    int event, error, major, minor;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "bench_screen_probe: no X server with XTest\n");
        return 1;
    }
    const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    const int status = is_scroll ? scroll(x, y, w, h) : type(x, y, w, h, atoi(argv[6]));
    /* BENCH_PROBE_HOLD_MS: time to look at the screen before the window goes. */
    const char* hold = getenv("BENCH_PROBE_HOLD_MS");
    if (hold)
        usleep((useconds_t)atoi(hold) * 1000);
    fflush(stdout);
    XCloseDisplay(display);
    return status;
}
