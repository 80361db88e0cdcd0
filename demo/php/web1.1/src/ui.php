<?php
// The interface descriptions the shell builds its ribbon from: one template
// (templates/client.xml.php) for the seven modules and three languages, and
// the "menu.xml" downloads that replace the ribbon while the shell runs.
declare(strict_types=1);

/** Module letter => label of the module's first ribbon page (a French source text). */
const MODULES = [
    'a' => 'Administration',
    'c' => 'Gestion commerciale',
    't' => 'Trésorerie',
    'i' => 'Inventaire',
    'p' => 'Comptabilité',
    'r' => 'Ressources humaines',
    'd' => 'Accueil',
];
const LANGUAGES = ['fr', 'en', 'ar'];

/**
 * The description of a module. Labels stay French in every language: the
 * shell translates them through its .lang files. $variant "simple" is the
 * reduced ribbon offered as a download.
 */
function render_description(string $module, string $lang, string $variant = 'full'): string
{
    $template = APP_DIR . '/templates/client.xml.php';
    return cached("ui/$lang/$variant-client-$module.xml", 0, function () use ($template, $module, $variant): string {
        $moduleLabel = MODULES[$module];
        ob_start();
        require $template;
        return ob_get_clean();
    }, $template);
}

function send_description(string $lang, string $module): void
{
    header('Content-Type: text/xml; charset=UTF-8');
    header('Cache-Control: no-store');
    echo render_description($module, $lang);
}

/** GET /download/menu.xml?variant=simple|full[&module=c][&lang=fr]: the browser saves it as "menu.xml". */
function send_menu_download(): void
{
    $variant = ($_GET['variant'] ?? 'simple') === 'full' ? 'full' : 'simple';
    $module = array_key_exists($_GET['module'] ?? '', MODULES) ? $_GET['module'] : 'c';
    $lang = in_array($_GET['lang'] ?? '', LANGUAGES, true) ? $_GET['lang'] : 'fr';
    header('Content-Type: text/xml; charset=UTF-8');
    header('Content-Disposition: attachment; filename="menu.xml"');
    header('Cache-Control: no-store');
    echo render_description($module, $lang, $variant);
}
