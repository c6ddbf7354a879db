-- The firm's cabinet catalogue and line styles (main database only).
-- Sizes are whole millimetres (INTEGER); booleans are 0 / 1.

CREATE TABLE Serie (
  iSerie INTEGER PRIMARY KEY,
  Serie  TEXT COLLATE NOCASE,
  imess  INTEGER,
  Ordine INTEGER
);

CREATE TABLE Tipi (
  iserie INTEGER NOT NULL,
  Itipo  INTEGER NOT NULL,
  tipo   TEXT COLLATE NOCASE,
  imess  INTEGER,
  Ordine INTEGER,
  UNIQUE (iserie, Itipo)
);

-- One row per panel kind of a series (and type). Tabella names the kind's
-- dimension table; the empty text for the kind without one.
CREATE TABLE MappaPannelli (
  IDpann   INTEGER NOT NULL CHECK (IDpann BETWEEN 1 AND 19),
  iserie   INTEGER NOT NULL,
  itipo    INTEGER DEFAULT 0,
  Pannello TEXT COLLATE NOCASE,
  imess    INTEGER,
  Tabella  TEXT COLLATE NOCASE DEFAULT '',
  Suffisso TEXT,
  Batteria INTEGER DEFAULT 0,
  UNIQUE (iserie, itipo, IDpann)
);

CREATE TABLE Armadi (
  iserie INTEGER NOT NULL,
  itipo  INTEGER DEFAULT 0,
  L      INTEGER,
  H      INTEGER,
  P      INTEGER
);

-- Dimension tables: one row per panel size of a cabinet size. Several rows
-- may match one size (the user then chooses among door rows).

-- Doors (kind 1): selected by L, H.
CREATE TABLE DimPorte (
  L INTEGER, H INTEGER, lut INTEGER, hut INTEGER,
  Doppia INTEGER, spazioint INTEGER, Lut1 INTEGER, Lut2 INTEGER, L1 INTEGER, l2 INTEGER
);

-- Rear panels (kind 2): selected by L, H.
CREATE TABLE DimRetro (
  L INTEGER, H INTEGER, lut INTEGER, hut INTEGER, Doppia INTEGER, spazioint INTEGER
);

-- Side panels and side doors (kinds 3, 4, 17): selected by P, H.
CREATE TABLE DimFianchi (
  P INTEGER, H INTEGER, Put INTEGER, hut INTEGER,
  Spaziosx INTEGER, Spaziodx INTEGER, SpazioSopra INTEGER, SpazioSotto INTEGER
);

-- Roofs (kind 5): selected by L, P.
CREATE TABLE DimTetti (
  L INTEGER, P INTEGER, lut INTEGER, Put INTEGER
);

-- Mounting plates (kinds 6, 7): selected by the cabinet's width and height.
CREATE TABLE DimPiastre (
  Larmadio INTEGER, Harmadio INTEGER, lut INTEGER, hut INTEGER
);

-- Inner doors (kind 8): selected by the cabinet's width and height.
CREATE TABLE DimControporte (
  Larmadio INTEGER, Harmadio INTEGER, lut INTEGER, hut INTEGER
);

-- Gland plates (kinds 9, 11): selected by L and the structure depth.
CREATE TABLE DimFlange (
  L INTEGER, Pstrutt INTEGER, Hpann INTEGER, lut INTEGER, SpazioSopra INTEGER, SpazioSotto INTEGER
);

-- Modular panels 150 high (kinds 10, 13): selected by L.
CREATE TABLE DimModulari (
  L INTEGER, Hpann INTEGER, lut INTEGER, SpazioSopra INTEGER, SpazioSotto INTEGER
);

-- Modular panels 300 high (kinds 12, 15): selected by L.
CREATE TABLE DimModulari300 (
  L INTEGER, Hpann INTEGER, lut INTEGER, SpazioSopra INTEGER, SpazioSotto INTEGER
);

-- Front panels, one or two zones (kinds 14, 16): selected by L.
CREATE TABLE DimFrontali (
  L INTEGER, Hpann INTEGER, Spaziosx INTEGER, Spaziodx INTEGER,
  Doppia INTEGER, spazioint INTEGER, SpazioSopra INTEGER, SpazioSotto INTEGER
);

-- Wall-box doors (kind 18): selected by L, H.
CREATE TABLE DimCasse (
  L INTEGER, H INTEGER, Spaziosx INTEGER, Spaziodx INTEGER,
  Doppia INTEGER, spazioint INTEGER, SpazioSopra INTEGER, SpazioSotto INTEGER
);

-- Line styles. Descrizione is the dash pattern in millimetres: positive
-- numbers are dashes, negative gaps, 0 a dot; empty is a solid line.
-- Style 4 draws the usable-zone lines of a panel.
CREATE TABLE STline (
  ID          INTEGER PRIMARY KEY,
  nome        TEXT COLLATE NOCASE,
  imess       INTEGER,
  Descrizione TEXT
);
