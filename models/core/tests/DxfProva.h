/*
 * Builds DXF text from the bottom up: coppie turns group codes and values into lines, the entity,
 * block and table helpers string such groups together, and dxf sets the finished pieces into
 * sections in file order. The pieces are plain byte arrays joined with +, so a test can add groups
 * of its own. TabellaStili stands apart: it fills the line style table of a test's main database.
 */
#pragma once
// Small DXF files for the model editor's import tests, written by the tests
// themselves: a HEADER with $INSUNITS, LAYER and LTYPE tables, BLOCKS and
// ENTITIES, each from a few helpers.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QFile>

#include <initializer_list>
#include <utility>

namespace tavix::test {

// The line styles of the shipped databases, in a test's main database.
inline void TabellaStili(db::Database& d)
{
    d.execute(QStringLiteral(
        "CREATE TABLE STline (ID INTEGER PRIMARY KEY, nome TEXT COLLATE NOCASE, imess INTEGER, Descrizione TEXT)"));
    QFile f(QStringLiteral(TAVIX_SOURCE_DIR "/data/db/lines_data.sql"));
    if (f.open(QIODevice::ReadOnly))
        d.executeScript(QString::fromUtf8(f.readAll()));
}

namespace dxfprova {

inline QByteArray coppie(std::initializer_list<std::pair<int, QByteArray>> g)
{
    QByteArray out;
    for (const auto& [code, value] : g)
        out += QByteArray::number(code) + '\n' + value + '\n';
    return out;
}
// Seventeen significant digits bring a finite double back exactly when it is read; 10.0 is still
// written as 10.
inline QByteArray num(double v)
{
    return QByteArray::number(v, 'g', 17);
}
inline QByteArray sezione(const char* nome, const QByteArray& corpo)
{
    return coppie({{0, "SECTION"}, {2, nome}}) + corpo + coppie({{0, "ENDSEC"}});
}
// TABLES and BLOCKS are left out when empty, but ENTITIES is written even with nothing in it,
// which gives a drawing without entities. In DXF, unit 4 is millimetres and 1 is inches.
inline QByteArray dxf(const QByteArray& tabelle, const QByteArray& blocchi, const QByteArray& entita, int unita = 4)
{
    return sezione("HEADER", coppie({{9, "$INSUNITS"}, {70, QByteArray::number(unita)}}))
           + (tabelle.isEmpty() ? QByteArray() : sezione("TABLES", tabelle))
           + (blocchi.isEmpty() ? QByteArray() : sezione("BLOCKS", blocchi)) + sezione("ENTITIES", entita)
           + coppie({{0, "EOF"}});
}
inline QByteArray linea(const char* layer, double x1, double y1, double x2, double y2, const char* tipoLinea = nullptr,
                        bool carta = false)
{
    QByteArray l = coppie({{0, "LINE"}, {8, layer}});
    // Group 67 puts the line in paper space; without group 6 the line takes the line type of its
    // layer.
    if (carta)
        l += coppie({{67, "1"}});
    if (tipoLinea)
        l += coppie({{6, tipoLinea}});
    return l + coppie({{10, num(x1)}, {20, num(y1)}, {30, "0"}, {11, num(x2)}, {21, num(y2)}, {31, "0"}});
}
inline QByteArray cerchio(double x, double y, double r)
{
    return coppie({{0, "CIRCLE"}, {8, "0"}, {10, num(x)}, {20, num(y)}, {30, "0"}, {40, num(r)}});
}
inline QByteArray inserto(const char* blocco, double x, double y, double sx = 1, double sy = 1, double angolo = 0)
{
    return coppie({{0, "INSERT"},
                   {8, "0"},
                   {2, blocco},
                   {10, num(x)},
                   {20, num(y)},
                   {30, "0"},
                   {41, num(sx)},
                   {42, num(sy)},
                   {43, "1"},
                   {50, num(angolo)}});
}
inline QByteArray blocco(const char* nome, const QByteArray& corpo)
{
    return coppie({{0, "BLOCK"}, {8, "0"}, {2, nome}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) + corpo
           + coppie({{0, "ENDBLK"}, {8, "0"}});
}
inline QByteArray tabella(const char* nome, const QByteArray& voci)
{
    return coppie({{0, "TABLE"}, {2, nome}, {70, "1"}}) + voci + coppie({{0, "ENDTAB"}});
}
// The pattern is a dash of 5 and a gap of 2.5, the gap written as negative, and group 40 is their
// total, 7.5. It is the same for each name, so only the name tells two line types apart.
inline QByteArray tipoLinea(const char* nome)
{
    return coppie({{0, "LTYPE"},
                   {2, nome},
                   {70, "0"},
                   {3, ""},
                   {72, "65"},
                   {73, "2"},
                   {40, "7.5"},
                   {49, "5"},
                   {74, "0"},
                   {49, "-2.5"},
                   {74, "0"}});
}
// In DXF a negative colour turns the layer off and flag 4 locks it, so layer("0", -7, 4) does
// both.
inline QByteArray layer(const char* nome, int colore, int flag = 0, const char* tipo = "CONTINUOUS")
{
    return coppie(
        {{0, "LAYER"}, {2, nome}, {70, QByteArray::number(flag)}, {62, QByteArray::number(colore)}, {6, tipo}});
}

// The nested-block case: "B1" is two lines and an insert of "B2" (a
// circle), inserted turned by 90 degrees and scaled 2 x 1; one DASHED line.
inline QByteArray dxfAnnidato()
{
    // "B2" is written first, so it is already defined where "B1" inserts it. Once exploded, the
    // drawing has five lines: two from each insert of "B1", and the dashed one.
    const QByteArray b2 = blocco("B2", cerchio(0, 0, 2));
    const QByteArray b1 = blocco("B1", linea("0", 0, 0, 10, 0) + linea("0", 0, 0, 0, 5) + inserto("B2", 20, 0));
    return dxf(tabella("LTYPE", tipoLinea("DASHED")), b2 + b1,
               inserto("B1", 100, 0, 1, 1, 90) + inserto("B1", 0, 100, 2, 1) + linea("0", -10, -10, -10, 10, "DASHED"));
}

}  // namespace dxfprova

}  // namespace tavix::test
