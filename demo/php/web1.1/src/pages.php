<?php
// The pages and dialogs of the demo application. Every value that comes from
// the database or the request is escaped with e() on output; every query with
// an outside value is a prepared statement.
declare(strict_types=1);

function page_home(): void
{
    // The figures are cached for a minute; creating a customer forgets them.
    $figures = cached('pages/home-figures.html', 60, function (): string {
        $row = query('SELECT (SELECT COUNT(*) FROM customers) AS customers,
                             (SELECT COUNT(*) FROM invoices) AS invoices,
                             (SELECT COALESCE(SUM(amount), 0) FROM invoices WHERE paid = 0) AS unpaid')[0];
        return '<ul class="figures">'
            . '<li><b>' . e($row['customers']) . '</b> clients</li>'
            . '<li><b>' . e($row['invoices']) . '</b> factures</li>'
            . '<li><b>' . e(money($row['unpaid'])) . '</b> à encaisser</li>'
            . "</ul>\n";
    });
    send_page('Accueil', <<<HTML
<h1>Bienvenue</h1>
<p>Gestion commerciale de démonstration : clients et factures lus dans MariaDB.</p>
{$figures}<p>
  <a href="/customers" data-page>Voir les clients</a> ·
  <a href="/invoices" data-page>Voir les factures</a> ·
  <a href="#customer-new" data-dialog>Nouveau client</a>
</p>

HTML);
}

function page_customers(bool $created = false): void
{
    $search = trim((string) ($_GET['q'] ?? ''));
    $rows = query('SELECT c.id, c.name, c.city, c.email, COUNT(i.id) AS invoices
                     FROM customers c LEFT JOIN invoices i ON i.customer_id = c.id
                    WHERE c.name LIKE ? OR c.city LIKE ?
                 GROUP BY c.id ORDER BY c.name', ["%$search%", "%$search%"]);
    $lines = '';
    foreach ($rows as $row) {
        $lines .= '<tr><td><a href="/invoices?customer=' . e($row['id']) . '" data-page>' . e($row['name']) . '</a></td>'
            . '<td>' . e($row['city']) . '</td><td>' . e($row['email']) . '</td>'
            . '<td class="num">' . e($row['invoices']) . "</td></tr>\n";
    }
    $notice = $created ? '<p class="notice">Le client a été créé.</p>' : '';
    $search = e($search);
    send_page('Clients', <<<HTML
<h1>Clients</h1>
{$notice}<form action="/customers" method="get" data-fragment>
  <input type="search" name="q" value="{$search}" placeholder="Nom ou ville">
  <button type="submit">Rechercher</button>
  <a href="#customer-new" data-dialog>Nouveau client</a>
</form>
<table id="customers">
<thead><tr><th>Nom</th><th>Ville</th><th>Courriel</th><th>Factures</th></tr></thead>
<tbody>
{$lines}</tbody>
</table>

HTML);
}

/** POST /customers from the dialog "Nouveau client". */
function create_customer(): void
{
    $name = trim((string) ($_POST['name'] ?? ''));
    $city = trim((string) ($_POST['city'] ?? ''));
    $email = trim((string) ($_POST['email'] ?? ''));
    $error = match (true) {
        $name === '' => 'Le nom est obligatoire.',
        !valid_text($name, 120) || !valid_text($city, 80) || !valid_text($email, 160) => 'Un champ est trop long ou mal encodé.',
        $email !== '' && filter_var($email, FILTER_VALIDATE_EMAIL) === false => "L'adresse de courriel n'est pas valide.",
        default => null,
    };
    if ($error !== null) {
        http_response_code(422);
        header('Content-Type: text/html; charset=UTF-8');
        echo customer_form($error, $name, $city, $email);
        return;
    }
    $statement = db()->prepare('INSERT INTO customers (name, city, email, created_on) VALUES (?, ?, ?, CURDATE())');
    $statement->execute([$name, $city, $email]);
    forget_cached('pages/home-figures.html');
    page_customers(created: true);
}

/** UTF-8 text of at most $max characters. */
function valid_text(string $text, int $max): bool
{
    return preg_match('/^.{0,' . $max . '}$/su', $text) === 1;
}

function customer_form(string $error = '', string $name = '', string $city = '', string $email = ''): string
{
    $message = $error === '' ? '' : '<p class="error">' . e($error) . '</p>';
    [$name, $city, $email] = [e($name), e($city), e($email)];
    return <<<HTML
<h2>Nouveau client</h2>
{$message}<form action="/customers" method="post" data-fragment>
  <label>Nom <input name="name" required maxlength="120" value="{$name}"></label>
  <label>Ville <input name="city" maxlength="80" value="{$city}"></label>
  <label>Courriel <input name="email" type="email" maxlength="160" value="{$email}"></label>
  <button type="submit">Créer</button>
</form>

HTML;
}

function page_invoices(): void
{
    $customer = filter_var($_GET['customer'] ?? null, FILTER_VALIDATE_INT);
    $rows = query('SELECT i.id, i.number, i.issued_on, i.amount, i.paid, c.name
                     FROM invoices i JOIN customers c ON c.id = i.customer_id
                    WHERE ? IS NULL OR c.id = ?
                 ORDER BY i.issued_on DESC, i.id DESC', [$customer ?: null, $customer ?: null]);
    $lines = '';
    foreach ($rows as $row) {
        $lines .= '<tr><td><a href="/invoice?id=' . e($row['id']) . '" data-page>' . e($row['number']) . '</a></td>'
            . '<td>' . e($row['name']) . '</td><td>' . e($row['issued_on']) . '</td>'
            . '<td class="num">' . e(money($row['amount'])) . '</td>'
            . '<td>' . ($row['paid'] ? 'payée' : '<b>à payer</b>') . "</td></tr>\n";
    }
    $title = $customer && $rows ? 'Factures de ' . $rows[0]['name'] : 'Factures';
    $heading = e($title);
    send_page($title, <<<HTML
<h1>{$heading}</h1>
<table id="invoices">
<thead><tr><th>Numéro</th><th>Client</th><th>Date</th><th>Montant</th><th>État</th></tr></thead>
<tbody>
{$lines}</tbody>
</table>

HTML);
}

function find_invoice(): ?array
{
    $id = filter_var($_GET['id'] ?? null, FILTER_VALIDATE_INT);
    if ($id === false || $id === null) {
        return null;
    }
    $rows = query('SELECT i.id, i.number, i.issued_on, i.amount, i.paid, c.name, c.city, c.email
                     FROM invoices i JOIN customers c ON c.id = i.customer_id WHERE i.id = ?', [$id]);
    return $rows[0] ?? null;
}

/** An invoice's values, escaped for HTML. */
function invoice_html(array $invoice): array
{
    return [
        'number' => e($invoice['number']),
        'name' => e($invoice['name']),
        'city' => e($invoice['city']),
        'email' => e($invoice['email']),
        'issued_on' => e($invoice['issued_on']),
        'amount' => e(money($invoice['amount'])),
        'state' => $invoice['paid'] ? 'payée' : 'à payer',
        'preview' => e('/pdf/invoice?id=' . $invoice['id']),
    ];
}

function page_invoice(): void
{
    $invoice = find_invoice();
    if ($invoice === null) {
        page_not_found();
        return;
    }
    $h = invoice_html($invoice);
    send_page('Facture ' . $invoice['number'], <<<HTML
<h1>Facture {$h['number']}</h1>
<dl>
  <dt>Client</dt><dd>{$h['name']}, {$h['city']}</dd>
  <dt>Date</dt><dd>{$h['issued_on']}</dd>
  <dt>Montant</dt><dd>{$h['amount']}</dd>
  <dt>État</dt><dd>{$h['state']}</dd>
</dl>
<p>
  <button type="button" id="preview-popup" data-popup="{$h['preview']}">Aperçu avant impression</button>
  <a id="preview-here" href="{$h['preview']}">Ouvrir l'aperçu dans cet onglet</a>
</p>

HTML);
}

/** The print preview: a page of its own, opened as a pop-up; its address contains "pdf". */
function print_preview_invoice(): void
{
    $invoice = find_invoice();
    if ($invoice === null) {
        page_not_found();
        return;
    }
    header('Content-Type: text/html; charset=UTF-8');
    header('Cache-Control: no-store');
    $h = invoice_html($invoice);
    echo <<<HTML
<!DOCTYPE html>
<html lang="fr">
<head><meta charset="UTF-8"><title>Facture {$h['number']}</title><link rel="stylesheet" href="/app.css"></head>
<body class="print">
<h1>Facture {$h['number']}</h1>
<p>MGX Démo — 1 rue de l'Exemple, 69000 Lyon</p>
<p><b>{$h['name']}</b><br>{$h['city']}<br>{$h['email']}</p>
<table>
<tr><th>Date</th><td>{$h['issued_on']}</td></tr>
<tr><th>Montant</th><td>{$h['amount']}</td></tr>
<tr><th>État</th><td>{$h['state']}</td></tr>
</table>
<p class="no-print"><button type="button" onclick="window.print()">Imprimer</button></p>
</body>
</html>

HTML;
}

function page_reports(): void
{
    $kind = ($_GET['kind'] ?? 'revenue') === 'unpaid' ? 'unpaid' : 'revenue';
    if ($kind === 'unpaid') {
        $title = 'Impayés';
        $rows = query('SELECT c.name AS label, SUM(i.amount) AS total FROM invoices i
                         JOIN customers c ON c.id = i.customer_id WHERE i.paid = 0
                     GROUP BY c.id ORDER BY total DESC');
    } else {
        $title = "Chiffre d'affaires";
        $rows = query("SELECT DATE_FORMAT(issued_on, '%Y-%m') AS label, SUM(amount) AS total
                         FROM invoices GROUP BY label ORDER BY label");
    }
    $lines = '';
    foreach ($rows as $row) {
        $lines .= '<tr><td>' . e($row['label']) . '</td><td class="num">' . e(money($row['total'])) . "</td></tr>\n";
    }
    $heading = e($title);
    send_page($title, <<<HTML
<h1>{$heading}</h1>
<p><a href="/reports?kind=revenue" data-page>Chiffre d'affaires</a> · <a href="/reports?kind=unpaid" data-page>Impayés</a></p>
<table id="report">
<tbody>
{$lines}</tbody>
</table>

HTML);
}

/** Links that make the browser download another ribbon as "menu.xml". */
function page_menus(): void
{
    send_page('Menus', <<<HTML
<h1>Menus</h1>
<p>Le ruban peut être remplacé : le navigateur télécharge un fichier « menu.xml ».</p>
<ul>
  <li><a id="menu-simple" href="/download/menu.xml?variant=simple">Menu simplifié</a></li>
  <li><a id="menu-full" href="/download/menu.xml?variant=full">Menu complet</a></li>
</ul>

HTML);
}

function dialog_about(): void
{
    $version = query('SELECT VERSION() AS v')[0]['v'];
    header('Content-Type: text/html; charset=UTF-8');
    echo '<h2>À propos</h2>' . "\n"
        . '<p>MGX Démo, application de démonstration.</p>' . "\n"
        . '<p>Base de données : MariaDB ' . e($version) . ', PHP ' . e(PHP_VERSION) . "</p>\n";
}

function dialog_customer_new(): void
{
    header('Content-Type: text/html; charset=UTF-8');
    echo customer_form();
}

function page_not_found(): void
{
    send_page('Page introuvable', '<h1>Page introuvable</h1>' . "\n"
        . '<p>' . e(rawurldecode(parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH) ?: '/')) . "</p>\n", 404);
}
