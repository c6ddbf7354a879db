-- Line styles offered to every drawing. Style 4 draws the usable zone and
-- takes its name from the message file; the others keep their own names.
INSERT INTO STline (ID, nome, imess, Descrizione) VALUES
  (1, 'CONTINUOUS', NULL, ''),
  (2, 'DASHED',     NULL, '5,-2.5'),
  (3, 'DASHDOT',    NULL, '10,-2.5,0,-2.5'),
  (4, 'ZONA',       454,  '4,-2'),
  (5, 'DOT',        NULL, '0,-2'),
  (6, 'CENTER',     NULL, '12.5,-2.5,2.5,-2.5');
