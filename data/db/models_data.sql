-- Generic cut-out models of the firm (ids above 10000 and below 20000), in
-- both languages, and their outline drawings. All drawings are on the layer
-- ModelliGenerati in the document's default line style.

INSERT INTO Modelli (ID, Descrizione, Marca, tipo, Xc, Yc, Lc, alfa, Diam, B, B1, h, Rsm) VALUES
  (10001, 'Foro pulsante D22,5',                'Generico', 1, 0, 0, 0, 0, 22.5, 0, 0, 0, 0),
  (10002, 'Finestra modulare 4 moduli 72x46',   'Generico', 2, 0, 0, 0, 0, 0, 72, 0, 46, 0),
  (10003, 'Finestra strumento 92x92',           'Generico', 3, 0, 0, 0, 0, 0, 92, 0, 92, 4),
  (10004, 'Connettore D-Sub 9 poli',            'Generico', 5, 0, 0, 0, 0, 0, 19.5, 16.5, 11, 0),
  (10004, 'Connettore D-Sub 9 poli',            'Generico', 1, -12.5, 0, 12.5, 180, 3.2, 0, 0, 0, 0),
  (10004, 'Connettore D-Sub 9 poli',            'Generico', 1, 12.5, 0, 12.5, 0, 3.2, 0, 0, 0, 0),
  (10005, 'Finestra display 45x45',             'Generico', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Modelli_eng (ID, Descrizione, Marca, tipo, Xc, Yc, Lc, alfa, Diam, B, B1, h, Rsm) VALUES
  (10001, 'Pushbutton hole D22.5',               'Generic', 1, 0, 0, 0, 0, 22.5, 0, 0, 0, 0),
  (10002, 'Modular window 4 modules 72x46',      'Generic', 2, 0, 0, 0, 0, 0, 72, 0, 46, 0),
  (10003, 'Panel meter window 92x92',            'Generic', 3, 0, 0, 0, 0, 0, 92, 0, 92, 4),
  (10004, 'D-Sub 9-pin connector',               'Generic', 5, 0, 0, 0, 0, 0, 19.5, 16.5, 11, 0),
  (10004, 'D-Sub 9-pin connector',               'Generic', 1, -12.5, 0, 12.5, 180, 3.2, 0, 0, 0, 0),
  (10004, 'D-Sub 9-pin connector',               'Generic', 1, 12.5, 0, 12.5, 0, 3.2, 0, 0, 0, 0),
  (10005, 'Display window 45x45',                'Generic', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- 10001: one circle (24), centre 0,0, radius 11.25.
INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, X1, Y1, dparam1) VALUES
  (10001, 24, 'ModelliGenerati', 0, 0, 11.25);

-- 10002: four lines (22) around 72 x 46.
INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, X1, Y1, X2, Y2) VALUES
  (10002, 22, 'ModelliGenerati', -36, -23, 36, -23),
  (10002, 22, 'ModelliGenerati', 36, -23, 36, 23),
  (10002, 22, 'ModelliGenerati', 36, 23, -36, 23),
  (10002, 22, 'ModelliGenerati', -36, 23, -36, -23);

-- 10003: a rectangle (34), 92 x 92, corner radius 4.
INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, X1, Y1, dparam1, dparam2, dparam3, dparam4) VALUES
  (10003, 34, 'ModelliGenerati', 0, 0, 92, 92, 0, 4);

-- 10004: the D-shaped opening as a closed polyline (23) of four vertices,
-- then the two fixing holes.
INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, Lay, X1, Y1, dparam1, iparam1, iparam2, Iparam3, iparam4) VALUES
  (10004, 1, 23, 'ModelliGenerati', 0, 0, 0, 4, 1, 0, -1),
  (10004, 1, 23, 'ModelliGenerati', -9.75, 5.5, 0, 0, 0, 0, 0),
  (10004, 1, 23, 'ModelliGenerati', 9.75, 5.5, 0, 0, 0, 0, 1),
  (10004, 1, 23, 'ModelliGenerati', 8.25, -5.5, 0, 0, 0, 0, 2),
  (10004, 1, 23, 'ModelliGenerati', -8.25, -5.5, 0, 0, 0, 0, 3);
INSERT INTO GraficaModelli (IDmodello, TipoEnt, Lay, X1, Y1, dparam1) VALUES
  (10004, 24, 'ModelliGenerati', -12.5, 0, 1.6),
  (10004, 24, 'ModelliGenerati', 12.5, 0, 1.6);

-- 10005: a closed polyline, 45 x 45; its vertex rows are stored out of
-- index order, as a drawing edited over time may hold them: readers fetch
-- them ordered by iparam4.
INSERT INTO GraficaModelli (IDmodello, IndEnt, TipoEnt, Lay, X1, Y1, dparam1, iparam1, iparam2, Iparam3, iparam4) VALUES
  (10005, 1, 23, 'ModelliGenerati', 0, 0, 0, 4, 1, 0, -1),
  (10005, 1, 23, 'ModelliGenerati', 22.5, 22.5, 0, 0, 0, 0, 2),
  (10005, 1, 23, 'ModelliGenerati', -22.5, -22.5, 0, 0, 0, 0, 0),
  (10005, 1, 23, 'ModelliGenerati', -22.5, 22.5, 0, 0, 0, 0, 3),
  (10005, 1, 23, 'ModelliGenerati', 22.5, -22.5, 0, 0, 0, 0, 1);
