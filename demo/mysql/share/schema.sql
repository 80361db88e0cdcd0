-- The demo database: a few customers and their invoices.
-- Loaded once, when the server's data folder is first created.
CREATE DATABASE IF NOT EXISTS mgx_demo CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE mgx_demo;

CREATE TABLE customers (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(120) NOT NULL,
  city VARCHAR(80) NOT NULL DEFAULT '',
  email VARCHAR(160) NOT NULL DEFAULT '',
  created_on DATE NOT NULL
) ENGINE=InnoDB;

CREATE TABLE invoices (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  customer_id INT UNSIGNED NOT NULL,
  number VARCHAR(20) NOT NULL UNIQUE,
  issued_on DATE NOT NULL,
  amount DECIMAL(12,2) NOT NULL,
  paid TINYINT(1) NOT NULL DEFAULT 0,
  CONSTRAINT fk_invoices_customer FOREIGN KEY (customer_id) REFERENCES customers (id)
) ENGINE=InnoDB;

INSERT INTO customers (id, name, city, email, created_on) VALUES
  (1, 'Boulangerie Lefèvre', 'Lyon', 'contact@lefevre.example', '2023-02-14'),
  (2, 'Café des Arts', 'Montréal', 'bonjour@cafedesarts.example', '2023-05-02'),
  (3, 'Société Nouvelle d''Électricité', 'Nantes', 'compta@sne.example', '2023-09-21'),
  (4, 'شركة النور للتجارة', 'الدار البيضاء', 'info@alnour.example', '2024-01-08'),
  (5, 'Atelier Müller & Fils', 'Strasbourg', 'atelier@mueller.example', '2024-03-30'),
  (6, 'Garage <Central>', 'Lille', 'garage@central.example', '2024-06-11');

INSERT INTO invoices (customer_id, number, issued_on, amount, paid) VALUES
  (1, 'F2024-001', '2024-01-15', 1250.00, 1),
  (1, 'F2024-002', '2024-02-15', 980.50, 1),
  (2, 'F2024-003', '2024-02-20', 432.10, 0),
  (3, 'F2024-004', '2024-03-05', 15890.00, 1),
  (3, 'F2024-005', '2024-04-05', 7420.75, 0),
  (4, 'F2024-006', '2024-04-18', 3100.00, 1),
  (4, 'F2024-007', '2024-05-18', 2875.40, 0),
  (5, 'F2024-008', '2024-06-01', 610.00, 1),
  (6, 'F2024-009', '2024-06-25', 1999.99, 0),
  (2, 'F2024-010', '2024-07-02', 87.60, 1);
