<?php
// Router of the demo application, run by PHP's built-in web server for every
// request (php -S host:port index.php, from this folder).
declare(strict_types=1);

require __DIR__ . '/../src/app.php';
require __DIR__ . '/../src/pages.php';
require __DIR__ . '/../src/ui.php';

$method = $_SERVER['REQUEST_METHOD'] ?? 'GET';
$method = $method === 'HEAD' ? 'GET' : $method;
$uri = $_SERVER['REQUEST_URI'] ?? '/';
$path = parse_url($uri, PHP_URL_PATH) ?: '/';
access_log('REQ', "$method $uri");

// The script and the style sheet are served as files.
if ($path === '/app.js' || $path === '/app.css') {
    return false;
}

try {
    route($method, $path);
} catch (PDOException $error) {
    error_log('mgx demo: ' . $error->getMessage());
    // The server's own account of a failed start tells more than "try again".
    $failure = db_failure();
    send_page('Base de données indisponible', "<h1>Base de données indisponible</h1>\n"
        . ($failure === ''
            ? "<p>Le serveur de base de données ne répond pas. Réessayez dans un instant.</p>\n"
            : "<p>Le serveur de base de données n'a pas pu démarrer :</p>\n"
              . '<p class="failure" id="db-failure">' . e($failure) . "</p>\n"), 503);
}

function route(string $method, string $path): void
{
    if (preg_match('#^/default/(fr|en|ar)/client-([acitprd])\.xml$#', $path, $m)) {
        send_description($m[1], $m[2]);
        return;
    }
    if (preg_match('#^/dialog/([a-z-]+)$#', $path, $m)) {
        match ($m[1]) {
            'about' => dialog_about(),
            'customer-new' => dialog_customer_new(),
            default => dialog_not_found(),
        };
        return;
    }
    match ("$method $path") {
        'GET /robots.txt' => send_robots(),
        'GET /log' => log_call(),
        'GET /', 'GET /index.php' => page_home(),
        'GET /customers' => page_customers(),
        'POST /customers' => create_customer(),
        'GET /invoices' => page_invoices(),
        'GET /invoice' => page_invoice(),
        'GET /reports' => page_reports(),
        'GET /menus' => page_menus(),
        'GET /pdf/invoice' => print_preview_invoice(),
        'GET /download/menu.xml' => send_menu_download(),
        default => page_not_found(),
    };
}

/** The shell's probe asks for this file: answer only once the database answers
 * too, so that the shell opens its first page on a stack that is ready. */
function send_robots(): void
{
    header('Content-Type: text/plain; charset=UTF-8');
    try {
        db()->query('SELECT 1');
    } catch (Throwable $e) {
        http_response_code(503);
        $failure = db_failure();
        echo $failure === '' ? "Database starting\n" : "Database unavailable: $failure\n";
        return;
    }
    echo "User-agent: *\nDisallow: /\n";
}

/** GET /log?call=<function>&arg=<argument>: the page tells which of its functions the shell called. */
function log_call(): void
{
    $call = $_GET['call'] ?? '';
    if (!in_array($call, ['getPage', 'showDialog', 'hideBanner', 'showBanner'], true)) {
        http_response_code(400);
        return;
    }
    $arg = $_GET['arg'] ?? null;
    access_log('CALL', is_string($arg) ? "$call $arg" : $call);
    http_response_code(204);
}

function dialog_not_found(): void
{
    http_response_code(404);
    header('Content-Type: text/html; charset=UTF-8');
    echo "<h2>Dialogue introuvable</h2>\n";
}
