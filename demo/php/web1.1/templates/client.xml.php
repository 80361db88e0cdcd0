<?php
// The ribbon of a module: $module (letter), $moduleLabel, $variant ("full" or "simple").
// Every page that shows has at least two panels and every panel at least two
// buttons. Panels marked server="true" show only on a server installation,
// elements marked debug="true" only in the shell's debug mode.
?>
<?= '<?xml version="1.0" encoding="UTF-8"?>' ?>

<interface module="<?= x($module) ?>">
  <main>
    <ui app="MGX Démo">
<?php if ($variant === 'simple'): ?>
      <page ui="simple" label="Consultation" img="pg_simple">
        <panel label="Données" img="pn_data" url="/">
          <button label="Clients" img="customers" sid="/customers"/>
          <button label="Factures" img="invoices" sid="/invoices"/>
        </panel>
        <panel label="Menus" img="pn_menus">
          <button label="Menu complet" img="menus" sid="/menus"/>
          <button label="Aide" img="help" sid="HELP"/>
        </panel>
      </page>
<?php else: ?>
      <page ui="module" label="<?= x($moduleLabel) ?>" img="m_<?= x($module) ?>">
        <panel label="Tiers" img="pn_people" s_id="#customer-new">
          <button label="Clients" img="customers" sid="/customers"/>
          <button label="Nouveau client" img="customer_new" sid="#customer-new"/>
        </panel>
        <panel label="Ventes" url="/invoices">
          <button label="Factures" img="invoices" url="/invoices"/>
          <dropButton label="Rapports" img="reports" sid="/reports">
            <button label="Chiffre d'affaires" img="revenue" sid="/reports?kind=revenue"/>
            <button label="Impayés" img="unpaid" url="/reports?kind=unpaid"/>
          </dropButton>
          <button label="Journal SQL" img="debug" sid="/debug/sql" debug="true"/>
        </panel>
      </page>
      <page ui="edit" label="Édition" img="pg_edit">
        <panel label="Presse-papiers" img="pn_clipboard">
          <button label="Couper" img="cut" sid="CUT"/>
          <button label="Copier" img="copy" sid="COPY"/>
          <button label="Coller" img="paste" sid="PASTE"/>
        </panel>
        <panel label="Impression" img="pn_print">
          <button label="Imprimer" img="print" sid="PRINT"/>
          <button label="Imprimer en PDF" img="pdf" sid="PRINT_PDF"/>
          <button label="Impression directe" img="print_direct" sid="PRINT_DIRECT"/>
          <button label="Mise en page" img="page_setup" sid="PAGE_SETUP"/>
        </panel>
      </page>
      <page ui="view" label="Affichage" img="pg_view">
        <panel label="Onglets" img="pn_tabs">
          <button label="Nouvel onglet" img="tab_new" sid="ADD_TAB"/>
          <button label="Fermer l'onglet" img="tab_close" sid="CLOSE_CURRENT_TAB"/>
          <button label="Fermer tous les onglets" img="tab_close_all" sid="CLOSE_ALL_TABS"/>
        </panel>
        <panel label="Outils" img="pn_tools" s_id="#about">
          <button label="Calculatrice" img="calc" sid="CALC"/>
          <button label="Langue" img="lang" sid="LANG"/>
          <button label="Vider le cache du poste" img="clean_client" sid="CLEAN_CLIENT_CACHE"/>
          <button label="Menus" img="menus" sid="/menus"/>
          <dropButton label="Aide" img="help" sid="HELP">
            <button label="À propos" img="about" sid="#about"/>
          </dropButton>
          <dropButton label="Diagnostic" img="debug" sid="/debug" debug="true"/>
        </panel>
        <panel label="Navigation" img="pn_tabs">
          <button label="Page précédente" img="tab_close" sid="BACK"/>
          <button label="Page suivante" img="tab_new" sid="FORWARD"/>
          <button label="Actualiser" img="clean_client" sid="RELOAD"/>
          <button label="Rechercher" img="menus" sid="FIND"/>
          <button label="Onglet suivant" img="tab_new" sid="NEXT_TAB"/>
        </panel>
        <panel label="Débogage" img="pn_debug" debug="true">
          <button label="Journal SQL" img="debug" sid="/debug/sql"/>
          <button label="Variables" img="debug" sid="/debug/vars"/>
        </panel>
      </page>
      <page ui="server" label="Serveur" img="pg_server">
        <panel label="Serveurs" img="pn_server" server="true">
          <button label="Démarrer les serveurs" img="server_start" sid="START_SERVER"/>
          <button label="Arrêter les serveurs" img="server_stop" sid="STOP_SERVER"/>
        </panel>
        <panel label="Maintenance" img="pn_maintenance" s_id="SETUP" server="true">
          <button label="Maintenance" img="setup" sid="SETUP"/>
          <button label="Vider le cache du serveur" img="clean_cache" sid="CLEAN_CACHE"/>
        </panel>
      </page>
      <page ui="dev" label="Développement" img="pg_dev" debug="true">
        <panel label="Débogage" img="pn_debug">
          <button label="Journal SQL" img="debug" sid="/debug/sql"/>
          <button label="Variables" img="debug" sid="/debug/vars"/>
        </panel>
      </page>
<?php endif ?>
    </ui>
  </main>
</interface>
