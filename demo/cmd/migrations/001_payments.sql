-- Payments received against invoices.
CREATE TABLE payments (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  invoice_id INT UNSIGNED NOT NULL,
  paid_on DATE NOT NULL,
  amount DECIMAL(12,2) NOT NULL,
  CONSTRAINT fk_payments_invoice FOREIGN KEY (invoice_id) REFERENCES invoices (id)
) ENGINE=InnoDB;

INSERT INTO payments (invoice_id, paid_on, amount)
  SELECT id, issued_on + INTERVAL 20 DAY, amount FROM invoices WHERE paid = 1;
