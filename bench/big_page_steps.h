#pragma once
/* The floor's side of the big page's rows: in VIEW, whose first page has
 * loaded, asks for BIG and writes "load MS" at its load's end; then runs
 * PROBE to scroll to the page's end and to type into its last field, writes
 * the probe's lines and ends the main loop (status 0 when all went). */
#include <webkit2/webkit2.h>

void bench_big_page_start(WebKitWebView* view, const char* big, const char* probe);
int bench_big_page_status(void);
