-- Customers get a telephone number.
ALTER TABLE customers ADD COLUMN phone VARCHAR(30) NOT NULL DEFAULT '' AFTER email;
UPDATE customers SET phone = '+33 4 78 00 00 01' WHERE id = 1;
