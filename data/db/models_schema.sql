-- Model tables: the same columns in the same order in every database that
-- holds them (main database, personal-models template, personal database),
-- because rows are copied between them by column position.
-- Whole numbers are INTEGER, measures REAL; every number defaults to 0.
-- Texts that are compared or listed ignore letter case (ASCII letters).

CREATE TABLE Modelli (
  ID          INTEGER DEFAULT 0,
  Descrizione TEXT COLLATE NOCASE CHECK (length(Descrizione) <= 255),
  Marca       TEXT COLLATE NOCASE CHECK (length(Marca) <= 255),
  tipo        INTEGER DEFAULT 0,
  Xc          REAL DEFAULT 0,
  Yc          REAL DEFAULT 0,
  Lc          REAL DEFAULT 0,
  alfa        REAL DEFAULT 0,
  Diam        REAL DEFAULT 0,
  B           REAL DEFAULT 0,
  B1          REAL DEFAULT 0,
  h           REAL DEFAULT 0,
  Rsm         REAL DEFAULT 0
);

CREATE TABLE Modelli_eng (
  ID          INTEGER DEFAULT 0,
  Descrizione TEXT COLLATE NOCASE CHECK (length(Descrizione) <= 255),
  Marca       TEXT COLLATE NOCASE CHECK (length(Marca) <= 255),
  tipo        INTEGER DEFAULT 0,
  Xc          REAL DEFAULT 0,
  Yc          REAL DEFAULT 0,
  Lc          REAL DEFAULT 0,
  alfa        REAL DEFAULT 0,
  Diam        REAL DEFAULT 0,
  B           REAL DEFAULT 0,
  B1          REAL DEFAULT 0,
  h           REAL DEFAULT 0,
  Rsm         REAL DEFAULT 0
);

-- The stored outline drawing of a model, shared by both languages.
CREATE TABLE GraficaModelli (
  IDmodello    INTEGER DEFAULT 0,
  IndEnt       INTEGER DEFAULT 0,
  TipoEnt      INTEGER DEFAULT 0,
  Lay          TEXT,
  X1           REAL DEFAULT 0,
  Y1           REAL DEFAULT 0,
  X2           REAL DEFAULT 0,
  Y2           REAL DEFAULT 0,
  X3           REAL DEFAULT 0,
  Y3           REAL DEFAULT 0,
  HaColore     INTEGER DEFAULT 0,
  Colore       INTEGER DEFAULT 0,
  idStileLinea INTEGER DEFAULT 0,
  dparam1      REAL DEFAULT 0,
  dparam2      REAL DEFAULT 0,
  dparam3      REAL DEFAULT 0,
  dparam4      REAL DEFAULT 0,
  iparam1      INTEGER DEFAULT 0,
  iparam2      INTEGER DEFAULT 0,
  Iparam3      INTEGER DEFAULT 0,
  iparam4      INTEGER DEFAULT 0,
  testo        TEXT
);

-- One-column indexes keep rows of equal key in stored order.
CREATE INDEX Modelli_ID ON Modelli (ID);
CREATE INDEX Modelli_eng_ID ON Modelli_eng (ID);
CREATE INDEX GraficaModelli_IDmodello ON GraficaModelli (IDmodello);
