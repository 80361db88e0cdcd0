<?php
// Helpers shared by every page of the demo application: paths, escaping,
// the database connection, the access log and the page cache.
declare(strict_types=1);

define('APP_DIR', dirname(__DIR__));
define('INSTALL_DIR', dirname(__DIR__, 3));
const DB_NAME = 'mgx_demo';

/** Text made safe for HTML (also inside attributes). */
function e(string|int|float|null $text): string
{
    return htmlspecialchars((string) $text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
}

/** Text made safe for XML attributes and content. */
function x(string $text): string
{
    return htmlspecialchars($text, ENT_QUOTES | ENT_XML1 | ENT_SUBSTITUTE, 'UTF-8');
}

/** The longest path a Unix socket address holds. */
const SOCKET_PATH_MAX = 107;

/**
 * The database server's socket, by the rule of mysql/share/stack.sh: the
 * installation's mysql/run/mysqld.sock when that path fits a socket address,
 * else the place the server's wrapper recorded in mysql/run/socket, provided it
 * was recorded for this folder (its name comes from the folder's path).
 */
function db_socket(): string
{
    $root = realpath(INSTALL_DIR) ?: INSTALL_DIR;
    $inside = "$root/mysql/run/mysqld.sock";
    if (strlen($inside) <= SOCKET_PATH_MAX) {
        return $inside;
    }
    $recorded = is_file("$root/mysql/run/socket") ? trim((string) file_get_contents("$root/mysql/run/socket"), "\n") : '';
    $name = 'mgx-' . substr(sha1($root), 0, 16) . '.sock';
    if ($recorded !== '' && substr($recorded, -strlen($name) - 1) === "/$name") {
        return $recorded;
    }
    // No server of this folder was started: connecting fails as it should.
    return $inside;
}

/**
 * Why the last start of the database server failed: the line its wrapper left
 * in mysql/log/failure.txt, or '' when the last start went well.
 */
function db_failure(): string
{
    $file = INSTALL_DIR . '/mysql/log/failure.txt';
    $text = is_file($file) ? (string) @file_get_contents($file, false, null, 0, 2000) : '';
    return trim(strtok($text, "\n") ?: '');
}

/**
 * The demo database, reached through the installation's own socket as the
 * operating-system user (the server authenticates by socket, no password).
 */
function db(): PDO
{
    static $pdo = null;
    if ($pdo === null) {
        $user = function_exists('posix_geteuid')
            ? (posix_getpwuid(posix_geteuid())['name'] ?? 'root')
            : get_current_user();
        $socket = db_socket();
        $pdo = new PDO("mysql:unix_socket=$socket;dbname=" . DB_NAME . ';charset=utf8mb4', $user, '', [
            PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
            PDO::ATTR_DEFAULT_FETCH_MODE => PDO::FETCH_ASSOC,
            PDO::ATTR_EMULATE_PREPARES => false,
        ]);
    }
    return $pdo;
}

/** Rows of a prepared query. */
function query(string $sql, array $params = []): array
{
    $statement = db()->prepare($sql);
    $statement->execute($params);
    return $statement->fetchAll();
}

/**
 * One line in var/log/access.log. Backslash, line feed, carriage return and tab
 * are written as \\, \n, \r and \t so that every entry stays on one line;
 * everything else (UTF-8 included) is written as received.
 */
function access_log(string $kind, string $text): void
{
    $dir = APP_DIR . '/var/log';
    if (!is_dir($dir)) {
        @mkdir($dir, 0775, true);
    }
    $text = strtr($text, ["\\" => "\\\\", "\n" => "\\n", "\r" => "\\r", "\t" => "\\t"]);
    file_put_contents("$dir/access.log", date('c') . " $kind $text\n", FILE_APPEND | LOCK_EX);
}

/**
 * A rendered piece of page kept in var/cache for $ttl seconds (0: until the
 * cache is cleaned or the source file is newer). The shell's cache commands
 * delete the whole folder; it comes back on the next request.
 */
function cached(string $key, int $ttl, callable $render, ?string $source = null): string
{
    $file = APP_DIR . '/var/cache/' . $key;
    if (is_file($file)) {
        $age = time() - filemtime($file);
        $fresh = ($ttl === 0 || $age < $ttl) && ($source === null || filemtime($source) <= filemtime($file));
        if ($fresh && ($text = file_get_contents($file)) !== false) {
            return $text;
        }
    }
    $text = $render();
    if (!is_dir(dirname($file))) {
        @mkdir(dirname($file), 0775, true);
    }
    // Written beside and renamed: another worker never reads half a file.
    $part = $file . '.' . getmypid();
    if (@file_put_contents($part, $text) !== false) {
        @rename($part, $file);
    }
    return $text;
}

function forget_cached(string $key): void
{
    @unlink(APP_DIR . '/var/cache/' . $key);
}

/** True when the request comes from getPage or showDialog, which want the fragment only. */
function wants_fragment(): bool
{
    return ($_SERVER['HTTP_X_FRAGMENT'] ?? '') === '1';
}

/**
 * Sends a page: the fragment alone for getPage, or the whole document around it
 * (banner, content area, dialog overlay) when the address is opened directly.
 */
function send_page(string $title, string $body, int $status = 200): void
{
    http_response_code($status);
    header('Content-Type: text/html; charset=UTF-8');
    header('Cache-Control: no-store');
    $fragment = '<section class="page" data-title="' . e($title) . '">' . "\n" . $body . "</section>\n";
    if (wants_fragment()) {
        echo $fragment;
        return;
    }
    echo layout($title, $fragment);
}

function layout(string $title, string $content): string
{
    $app = e('MGX Démo');
    $title = e($title);
    return <<<HTML
<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="UTF-8">
<title>{$title}</title>
<link rel="stylesheet" href="/app.css">
<script src="/app.js"></script>
</head>
<body>
<header id="banner">
  <strong>{$app}</strong>
  <nav>
    <a href="/" data-page>Accueil</a>
    <a href="/customers" data-page>Clients</a>
    <a href="/invoices" data-page>Factures</a>
    <a href="/reports" data-page>Rapports</a>
    <a href="/menus" data-page>Menus</a>
    <a href="#about" data-dialog>À propos</a>
  </nav>
</header>
<main id="content">
{$content}</main>
<div id="dialog" hidden>
  <div class="dialog-box" role="dialog">
    <button type="button" class="dialog-close" data-close title="Fermer">×</button>
    <div class="dialog-body"></div>
  </div>
</div>
</body>
</html>

HTML;
}

function money(string|float $amount): string
{
    return number_format((float) $amount, 2, ',', ' ') . ' €';
}
