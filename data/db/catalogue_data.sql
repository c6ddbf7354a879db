-- Sample catalogue of the firm: four series, their types, the 19 panel
-- kinds, the cabinet sizes and one dimension row (or more) for every size
-- of every kind. Captions are the Italian fallbacks; the interface shows
-- the texts of the message numbers in imess.

INSERT INTO Serie (iSerie, Serie, imess, Ordine) VALUES
  (7,  'Armadi SE7',  431, 1),
  (9,  'Quadri QD9',  432, 2),
  (4,  'Cassette CM4', 433, 3),
  (40, 'Su misura',   434, 4);

INSERT INTO Tipi (iserie, Itipo, tipo, imess, Ordine) VALUES
  (7, 1, 'Monoblocco',   441, 1),
  (7, 2, 'Componibile',  442, 2),
  (9, 1, 'Da parete',    443, 1),
  (9, 2, 'Da pavimento', 444, 2);

INSERT INTO MappaPannelli (IDpann, iserie, itipo, Pannello, imess, Tabella, Suffisso, Batteria) VALUES
  (1,  7, 1, 'Porta',                          401, 'DimPorte',       'PO', 1),
  (2,  7, 1, 'Pannello posteriore',            402, 'DimRetro',       'RE', 1),
  (3,  7, 1, 'Fianco sinistro',                403, 'DimFianchi',     'FS', 0),
  (4,  7, 1, 'Fianco destro',                  404, 'DimFianchi',     'FD', 0),
  (5,  7, 1, 'Tetto',                          405, 'DimTetti',       'TE', 0),
  (6,  7, 1, 'Piastra di fondo',               406, 'DimPiastre',     'PF', 0),
  (17, 7, 1, 'Porta laterale',                 417, 'DimFianchi',     'PL', 0),
  (7,  7, 2, 'Piastra di fondo modulare',      407, 'DimPiastre',     'PI', 0),
  (8,  7, 2, 'Controporta',                    408, 'DimControporte', 'CP', 0),
  (9,  7, 2, 'Flangia passacavi inferiore',    409, 'DimFlange',      'FI', 1),
  (11, 7, 2, 'Flangia passacavi superiore',    411, 'DimFlange',      'FU', 1),
  (10, 9, 1, 'Pannello modulare DIN 150',      410, 'DimModulari',    'M1', 0),
  (12, 9, 1, 'Pannello modulare DIN 300',      412, 'DimModulari300', 'M3', 0),
  (13, 9, 1, 'Pannello per strumenti 150',     413, 'DimModulari',    'S1', 0),
  (15, 9, 1, 'Pannello per strumenti 300',     415, 'DimModulari300', 'S3', 0),
  (14, 9, 2, 'Pannello frontale',              414, 'DimFrontali',    'FR', 1),
  (16, 9, 2, 'Pannello frontale incernierato', 416, 'DimFrontali',    'FC', 1),
  (18, 4, 0, 'Porta cassetta',                 418, 'DimCasse',       'PC', 0),
  (19, 40, 0, 'Porta su misura',               419, '',               'PM', 0);

-- Cabinet sizes (width L, height H, depth P). The wall boxes of series 4
-- are listed here in no particular order: the dialog sorts them.
INSERT INTO Armadi (iserie, itipo, L, H, P) VALUES
  (7, 1, 600, 1800, 400),
  (7, 1, 600, 2000, 400),
  (7, 1, 600, 2000, 500),
  (7, 1, 800, 2000, 500),
  (7, 1, 800, 2000, 600),
  (7, 1, 1000, 2000, 600),
  (7, 2, 600, 2000, 400),
  (7, 2, 800, 2000, 400),
  (7, 2, 800, 2000, 600),
  (7, 2, 1000, 2000, 600),
  (9, 1, 600, 600, 200),
  (9, 1, 600, 800, 200),
  (9, 1, 600, 1000, 250),
  (9, 1, 800, 800, 250),
  (9, 1, 800, 1000, 250),
  (9, 1, 800, 1200, 300),
  (9, 2, 600, 1800, 400),
  (9, 2, 800, 1800, 400),
  (9, 2, 800, 2000, 400),
  (9, 2, 800, 2000, 500),
  (9, 2, 1000, 2000, 500),
  (4, 0, 600, 1200, 300),
  (4, 0, 400, 500, 150),
  (4, 0, 800, 1400, 300),
  (4, 0, 500, 500, 200),
  (4, 0, 600, 800, 250),
  (4, 0, 800, 1000, 400),
  (4, 0, 600, 1000, 300),
  (4, 0, 1000, 800, 300),
  (4, 0, 1000, 1200, 300);

-- Doors: 600x1800, 800x2000 and 1000x2000 come with one or two zones
-- (the user chooses the row).
INSERT INTO DimPorte (L, H, lut, hut, Doppia, spazioint, Lut1, Lut2, L1, l2) VALUES
  (600, 1800, 500, 1700, 0, NULL, NULL, NULL, NULL, NULL),
  (600, 1800, 250, 1700, 1, 50, 250, 250, 300, 300),
  (600, 2000, 500, 1900, 0, NULL, NULL, NULL, NULL, NULL),
  (800, 2000, 700, 1900, 0, NULL, NULL, NULL, NULL, NULL),
  (800, 2000, 550, 1900, 1, 50, 300, 250, 400, 400),
  (1000, 2000, 900, 1900, 0, NULL, NULL, NULL, NULL, NULL),
  (1000, 2000, 430, 1900, 1, 60, 400, 400, 500, 500);

INSERT INTO DimRetro (L, H, lut, hut, Doppia, spazioint) VALUES
  (600, 1800, 500, 1700, 0, NULL),
  (600, 1800, 480, 1680, 0, NULL),
  (600, 2000, 500, 1900, 0, NULL),
  (800, 2000, 700, 1900, 0, NULL),
  (1000, 2000, 420, 1900, 1, 60);

INSERT INTO DimFianchi (P, H, Put, hut, Spaziosx, Spaziodx, SpazioSopra, SpazioSotto) VALUES
  (400, 1800, 300, 1700, 60, 40, 50, 50),
  (400, 2000, 300, 1900, 60, 40, 50, 50),
  (500, 2000, 400, 1900, 60, 40, 50, 50),
  (600, 2000, 500, 1900, 60, 40, 50, 50);

INSERT INTO DimTetti (L, P, lut, Put) VALUES
  (600, 400, 500, 300),
  (600, 500, 500, 400),
  (800, 500, 700, 400),
  (800, 600, 700, 500),
  (1000, 600, 900, 500);

INSERT INTO DimPiastre (Larmadio, Harmadio, lut, hut) VALUES
  (600, 1800, 500, 1700),
  (600, 2000, 500, 1900),
  (800, 2000, 700, 1900),
  (1000, 2000, 900, 1900);

INSERT INTO DimControporte (Larmadio, Harmadio, lut, hut) VALUES
  (600, 2000, 460, 1800),
  (800, 2000, 660, 1800),
  (1000, 2000, 860, 1800);

INSERT INTO DimFlange (L, Pstrutt, Hpann, lut, SpazioSopra, SpazioSotto) VALUES
  (600, 400, 150, 500, 25, 25),
  (800, 400, 150, 700, 25, 25),
  (800, 600, 150, 700, 25, 25),
  (1000, 600, 150, 900, 25, 25);

INSERT INTO DimModulari (L, Hpann, lut, SpazioSopra, SpazioSotto) VALUES
  (600, 150, 500, 25, 25),
  (800, 150, 700, 25, 25);

INSERT INTO DimModulari300 (L, Hpann, lut, SpazioSopra, SpazioSotto) VALUES
  (600, 300, 500, 50, 50),
  (800, 300, 700, 50, 50);

INSERT INTO DimFrontali (L, Hpann, Spaziosx, Spaziodx, Doppia, spazioint, SpazioSopra, SpazioSotto) VALUES
  (600, 400, 50, 50, 0, NULL, 40, 40),
  (800, 400, 50, 50, 0, NULL, 40, 40),
  (1000, 400, 50, 50, 1, 60, 40, 40);

-- Wall-box doors: the hinge side (70) is wider than the lock side (40);
-- the widest boxes have two zones.
INSERT INTO DimCasse (L, H, Spaziosx, Spaziodx, Doppia, spazioint, SpazioSopra, SpazioSotto) VALUES
  (400, 500, 70, 40, 0, NULL, 40, 40),
  (500, 500, 70, 40, 0, NULL, 40, 40),
  (600, 800, 70, 40, 0, NULL, 40, 40),
  (600, 1000, 70, 40, 0, NULL, 40, 40),
  (600, 1200, 70, 40, 0, NULL, 40, 40),
  (800, 1000, 70, 40, 0, NULL, 40, 40),
  (800, 1400, 70, 40, 0, NULL, 40, 40),
  (1000, 800, 70, 70, 1, 60, 40, 40),
  (1000, 1200, 70, 70, 1, 60, 40, 40);
