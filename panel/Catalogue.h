#pragma once
// The cabinet catalogue over the main database: series tabs, types, panel
// kinds, cabinet sizes, the kind's row and its dimension rows, and the
// confirmation that turns a choice into a cabinet and panel geometry. Every
// value is bound; the one table name read from the data is checked against
// the database's tables and quoted as an identifier.

#include "panel/CatalogueRules.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavix::db {
class Database;
}

namespace tavix::panel {

struct SeriesTab {
    int iSerie = 0;
    QString caption;
};
struct TypeItem {
    int itipo = 0;
    QString caption;
};
struct KindItem {
    int idPann = 0;
    QString caption;
};
// Texts of the L, H, P cells: H and P empty when not above 0.
struct SizeRow {
    QString L, H, P;
};

// Captions: the text of message imess when the row has one, else the caption column.
std::vector<SeriesTab> seriesTabs(db::Database& db);
std::vector<TypeItem> types(db::Database& db, int serie);
// itipo 0: every kind of the series.
std::vector<KindItem> panelKinds(db::Database& db, int serie, int itipo);
// withType: the rows of that type in the table's order; otherwise the rows of
// the series, ordered by P, L, H for series 4. Narrowed by every cabinet value above 0.
std::vector<SizeRow> sizes(db::Database& db, int serie, int itipo, bool withType, const Cabinet& narrowing);
// The custom-size lists.
std::vector<int> customWidths();
std::vector<int> customHeights();
// Position of the type UltimoTipo, else 0 (the first).
int preselectType(const std::vector<TypeItem>& list, int ultimoTipo);

// Reads a number as the catalogue's cells show it: the leading number, "."
// as the decimal point; empty or no number gives 0.
double leggiNumero(const QString& text);

// What the dialog had selected when OK was pressed.
struct CatalogueChoice {
    int iSerie = 0;
    QString seriesCaption;
    int iTipo = 0;
    bool sizeSelected = false;   // a row of the size list (not the custom tab)
    SizeRow size;                // the selected row's texts
    QString larghezza, altezza;  // the custom tab's selected entries
    std::optional<int> idPann;   // item data of the selected panel kind
};

// The questions the confirmation may ask. Each answers nothing to stop.
struct CatalogueAsks {
    std::function<std::optional<int>(const std::vector<std::vector<QString>>& rows)> scegliRiga;  // 1-based
    std::function<std::optional<int>(int proposto)> scegliLato;
    std::function<void(int messaggio)> informa;
};

// geometry is the whole choice, its cabinet and series included: what the
// catalogue hands to the panel window.
struct CatalogueResult {
    int iSerie = 0, UltimoTipo = 0;
    Cabinet cabinet;
    PanelGeometry geometry;
};

// Computes the result from the choice and the panel values of `attuale` (the
// values a kind keeps). Nothing when a step stopped (no size row, no kind
// row, no dimension row, a question cancelled); throws tavix::Failure or
// db::DbError on an error.
std::optional<CatalogueResult> confirm(db::Database& db, const CatalogueChoice& choice,
                                       const GeometriaPannello& attuale, const CatalogueAsks& asks);

}  // namespace tavix::panel
