#pragma once
// The DXF import's reader, internal to the import and shared by the files
// it is split over: the scan, which checks the file and reads the simple
// entities itself, and the importer, which takes dxflib's callbacks into a
// document. Each part of a drawing is read in a file of its own: the
// scan's loop (DxfScan.cpp), the header and the tables
// (DxfHeaderTables.cpp), blocks (DxfBlocks.cpp), entities
// (DxfEntities.cpp), hatches and filled outlines (DxfHatches.cpp),
// dimensions, leaders and texts (DxfDimText.cpp); the load from bytes to
// document is DxfImport.cpp.

#include "platform/cad/DxfImport.h"
#include "platform/cad/DxfLeftOut.h"
#include "platform/cad/DxfLegacy.h"
#include "platform/cad/HatchPatterns.h"
#include "platform/cad/MTextLayout.h"
#include "platform/cad/Spline.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

// Nothing here is used outside the import: hidden, as it would be in one
// file's anonymous namespace, so the compiler may inline a routine into its
// callers (one exported could be replaced at load time).
#pragma GCC visibility push(hidden)

namespace cad::dxf {

// Simple entities of the model space (LINE, CIRCLE, ARC, POINT) are read by
// the scan itself: they are most of a panel drawing and dxflib's number
// parsing is slow. The scan makes each one an entity as it reads it (no
// text of it is kept); every other record goes on to dxflib, tagged with its
// position (as its handle) so both streams merge back in file order. Layer
// and line type are names by number, resolved once the tables are read.
// LWPOLYLINE and TEXT records are written for dxflib and read beside it;
// one read here exactly as dxflib reads it is taken back out and kept as
// its entities (a bulged polyline gives several, of one position).
struct FastEntity {
    int seq = 0;
    int layer = -1, lineType = -1;  // into ScanResult::names, -1 for none
    int aci = 256, rgb = -1;
    int weight = -1;            // group 370
    bool invisible = false;     // group 60
    std::shared_ptr<Entity> e;  // geometry only, extrusion applied; none in paper space
};

// Dimension variables of the header or of a dimension style of the file,
// sizes in the drawing's units (0, or -1 for the whole numbers: not given).
struct DimVars {
    QString name;  // of a style of the file, in capitals
    double scale = 0, text = 0, arrow = 0, tick = 0, extOffset = 0, extExtension = 0, gap = 0, factor = 0;
    int decimals = -1, zeros = -1, angleDecimals = -1;
    int arrowKind = -1;  // prop::DimArrowKind of the arrow block named
    // A style's arrow blocks as the file names them: by the handle of their
    // block record (later files) or by name (older ones); the first and
    // second ones count when the style draws its two ends apart.
    std::string arrowHandle, firstArrowHandle;
    QString arrowName, firstArrowName;
    bool separateArrows = false, namesArrow = false;
    double scaled(double v) const { return v * (scale > 0 ? scale : 1.0); }
    double textHeight() const { return scaled(text); }
    // The style's own values, the header's where it gives none.
    DimVars over(const DimVars& header) const
    {
        DimVars v = *this;
        for (double DimVars::*f : {&DimVars::scale, &DimVars::factor})
            if (!(v.*f > 0))
                v.*f = header.*f;
        return v;
    }
};

// What the scan keeps of a HATCH record, which dxflib reads without its
// pattern lines and island style: dxflib is handed, for the pattern's name,
// the record's place in ScanResult::hatches ("#" and the number).
struct HatchPattern {
    std::string name;
    int style = 0;       // islands: 0 alternate, 1 outermost only, 2 ignored
    int type = 1;        // 0 user-defined (lines by the spacing), 1 predefined, 2 custom
    bool twice = false;  // user-defined, crossed by a second family at 90 degrees
    std::vector<PatternLine> lines;
};

struct ScanResult {
    bool ok = false;
    bool tooLarge = false;
    FileReason why;
    std::string forDxflib;
    std::vector<FastEntity> fast;
    std::vector<std::string> names;
    std::vector<HatchPattern> hatches;
    std::size_t patternsCut = 0;  // hatches whose pattern was longer than is kept
    // Entities left out because a number of theirs could not be read.
    std::size_t skipped = 0;
    std::size_t firstSkippedLine = 0;
    // The line each record of the entities starts at, by its position
    // (0 for none). A file of at most 512 MB has fewer lines than that.
    std::vector<std::uint32_t> recordLines;
    DxfLeftOut leftOut;  // read and not drawn, by cause
    std::vector<DimVars> dimStyles;
    // Names of the block records, by their handles (in capitals).
    std::map<std::string, QString> blockRecords;
    // The records handed on that are not to be drawn (group 60), by the
    // handle dxflib reads for them: their position in the entities; in a
    // block, a number of their own from kInvisibleInBlock on.
    std::set<int> invisible;
    // Layers that are not printed (group 290 of their table entry), in
    // capitals.
    std::set<QString> unplotted;
    // The columns of each MTEXT record handed on, in order: groups the
    // reader would take for others (a column height for the rotation, the
    // embedded frame's for the insertion point and height) are read here
    // and kept from it.
    std::vector<MTextColumns> mtexts;
};

// Handles the scan gives the records of blocks that are not drawn: far
// above any position in the entities.
constexpr int kInvisibleInBlock = 0x40000000;

// Converted: a number only once a comma was taken for the decimal point,
// or one too small for a double (a reader of the file may take these
// otherwise than as read here).
enum class Real { Number, Converted, NotANumber, OutOfRange };

// Millimetres in one drawing unit of $INSUNITS, and the engine text naming
// the unit; 0 for a drawing without units, millimetres, or a unit no panel
// is drawn in.
struct DrawingUnit {
    double mm;
    int textId;
};
DrawingUnit drawingUnit(int insUnits);

// The reading of values (DxfScan.cpp).
double number(const char* b, const char* e);
Real readReal(const char* b, const char* e, double& out);
int dxfInteger(const char* b, const char* e);

// Texts and dimensions (DxfDimText.cpp).
QString decode(const std::string& s);
TextEnt textFrom(const DL_TextData& d);
int arrowKindOfBlock(const QString& name);
void resolveArrowKind(DimVars& v, const std::map<std::string, QString>& records);

// Entities (DxfEntities.cpp).
Geometry mirrorX(Geometry g);

class Scanner {
public:
    // release, when given, is told now and then how far the scan has read:
    // the bytes before that are not read again.
    // fast: whether the scan reads the simple entities itself (else all
    // go on to dxflib).
    Scanner(const QByteArray& data, const DxfLimits& lim, bool fast, std::function<void(const char*)> release = {})
        : p_(data.constData()), end_(p_ + data.size()), lim_(lim), fastScan_(fast), release_(std::move(release)),
          released_(p_), legacy_(lim.maxVertices)
    {}
    ScanResult run();

private:
    template <class... Args>
    static FileReason reason(int textId, const Args&... args)
    {
        return FileReason{textId, {QStringLiteral("%1").arg(args)...}};
    }

    // dxflib reads each line into a buffer of DL_DXF_MAXLINE and never
    // gets past a longer one (its stream stays failed short of the end):
    // a longer value is cut, on a character boundary.
    static constexpr std::ptrdiff_t kMaxValue = DL_DXF_MAXLINE - 24;

    // A filled triangle or quadrilateral gives its fourth corner only when
    // it differs from the third: the third again when it gives none.
    struct Corners {
        bool open = false, fourth = false;
        std::string x, y;
        void note(int code, const char* vb, const char* ve)
        {
            if (code == 12)
                x.assign(vb, ve);
            else if (code == 22)
                y.assign(vb, ve);
            else if (code == 13 || code == 23)
                fourth = true;
        }
    };

    void write(int code, const char* s) { write(code, s, s + std::strlen(s)); }

    QString entityName() const { return QString::fromLatin1(entity_.data(), static_cast<qsizetype>(entity_.size())); }

    struct FastGeometry {
        char kind = 0;  // 'L'ine, 'C'ircle, 'A'rc, 'P'oint
        bool paper = false;
        double v10 = 0, v20 = 0, v11 = 0, v21 = 0, v40 = 0, v50 = 0, v51 = 0;
        double extrusion[3] = {0, 0, 1};
    };

    // A LWPOLYLINE ('W') or TEXT ('T') record being read beside dxflib.
    struct Collected {
        char kind = 0;
        bool plain = true;  // read here as dxflib reads it
        bool paper = false, counted = false;
        int flags = 0, h = 0, v = 0;
        int count = 0, last = -1;  // vertices of the array (group 90), the last one begun
        Vec2 ip{}, ap{std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::quiet_NaN()};  // dxflib's defaults
        double height = 2.5, xScale = 1, angle = 0;
        double extrusion[3] = {0, 0, 1};
    };
    // The vertices of the last LWPOLYLINE taken out of dxflib's stream, as
    // dxflib would have held them after it.
    struct LastPolyline {
        bool valid = false;
        int count = 0;
        std::vector<Vertex> v;
    };

    // The scan of lines, groups and records (DxfScan.cpp). Those inline are
    // on the path of every group and called from that file alone.
    ScanResult fail(const FileReason& why, bool tooLarge = false);
    void setFail(const FileReason& why, bool tooLarge = false);
    void noteRecordLine(int seq, std::size_t line);
    inline bool line(const char*& b, const char*& e);
    static inline bool groupCode(const char* b, const char* e, int& code);
    void write(int code, const char* vb, const char* ve);
    void noteInvisible();
    bool pair(int code, const char* vb, const char* ve);
    bool startRecord(std::string_view value, const char* vb, const char* ve);
    void tallyRecord(std::string_view value);
    bool structureRecord(std::string_view value, const char* vb, const char* ve);
    inline void noteNames(int code, const char* vb, const char* ve);
    bool countFits(const char* vb, const char* ve);
    inline bool readValue(int code, const char*& vb, const char*& ve, double& real);
    inline bool dropped(int code);
    void writeRecord(const DxfRecord& r, std::size_t line);
    void skipRecord();

    // The header and the tables (DxfHeaderTables.cpp).
    void afterHeaderEnd(int code);
    static void dimStyleGroup(DimVars& v, int code, const char* vb, const char* ve);
    void layerGroup(int code, const char* vb, const char* ve);
    void finishLayer();
    void blockRecordGroup(int code, const char* vb, const char* ve);

    // Entities (DxfEntities.cpp).
    bool startEntity(std::string_view value, const char* vb, const char* ve);
    bool fastGroup(int code, const char* vb, const char* ve, double real);
    void collect(int code, const char* vb, const char* ve, double real);
    bool rereadForDxflib();
    void writeMergePoint(int seq);
    void finishCollected();
    void replayLastPolyline();
    bool finishLegacy();
    int nameIndex(std::string_view name);
    void finishFast();

    // Hatches and filled outlines (DxfHatches.cpp).
    void finishCorners();
    bool hatchGroup(int code, const char* vb, const char* ve, double real);
    void patternCut(bool& full);
    void beginHatch();

    // Dimensions, leaders and texts (DxfDimText.cpp).
    bool mtextGroup(int code, const char* vb, const char* ve);
    bool mtextXData(MTextColumns& m, int code, const char* vb, const char* ve);
    void finishDimension();

    const char* p_;
    const char* end_;
    const DxfLimits& lim_;
    bool fastScan_;
    std::function<void(const char*)> release_;
    const char* released_;
    ScanResult r_;
    std::string_view entity_;  // type of the record being read
    struct BlockRecord {
        std::string handle;
        QString name;
        bool named = false;
    } record_;  // the block record being read
    struct LayerEntry {
        QString name;  // in capitals
        bool plotted = true;
    } layer_;                    // the layer of the tables being read
    int invisibleInBlocks_ = 0;  // records of blocks not to be drawn so far
    // In an MTEXT's embedded frame; after its column type.
    bool mtextEmbedded_ = false, mtextColumns_ = false;
    // Where the extended data of the MTEXT being read has got to.
    struct MTextXData {
        enum Part { None, Info, Links, Height } part = None;
        bool acad = false;    // under the application "ACAD"
        int key = -1;         // the group the next value is of, once named
        int heightsLeft = 0;  // column heights still to come
    } mtextX_;
    // The column width of the text that lists each linked one, by the
    // linked text's handle (in capitals).
    std::map<std::string, double> linkedColumns_;
    FastEntity fast_;
    FastGeometry fastGeom_;
    Collected col_;
    bool collecting_ = false;
    std::vector<Vertex> verts_;
    std::string text_;
    LastPolyline lastPolyline_;
    bool blockOpen_ = false;
    const char* codeLine_ = nullptr;   // the group code line being read
    const char* fastStart_ = nullptr;  // where the simple entity being read starts
    std::size_t fastPairs_ = 0;
    bool rereading_ = false;                     // the record starting is read again, for dxflib
    bool lwRecord_ = false, lwCounted_ = false;  // a LWPOLYLINE being written for dxflib, its count seen
    std::size_t lwRecordPos_ = 0;
    std::map<std::string, int, std::less<>> nameIds_;
    int lastName_ = 0;
    std::size_t recordStart_ = 0;
    bool skippable_ = false, skipping_ = false;
    bool inFast_ = false, inEntities_ = false, inBlocks_ = false, sectionNamePending_ = false, eof_ = false;
    bool inHeader_ = false, headerEnded_ = false, hatchFillPoints_ = false;
    HatchPattern* hatch_ = nullptr;  // the HATCH record being read
    bool hatchLinesFull_ = false;    // more pattern lines than are kept
    bool hatchDashesFull_ = false;   // a pattern line with more dashes than are kept
    DxfLegacyRecord legacy_;
    bool legacyLeftOut_ = false;                      // the held record is left out
    DxfRecord dimension_;                             // a DIMENSION held until its block is known
    std::size_t legacyLine_ = 0, dimensionLine_ = 0;  // the lines the held records start at
    std::map<QString, std::size_t> blockEntities_;    // records each block holds
    std::size_t* blockCount_ = nullptr;               // of the block being read
    bool paperBlock_ = false;                         // the block being read is of the paper space
    bool flagsSeen_ = false;                          // the record's flags (group 70) were read
    Corners corners_;                                 // of the filled quadrilateral being read
    int sections_ = 0, seq_ = 0;
    std::size_t pairs_ = 0;
    std::size_t placed_ = 0;  // entities made by the scan to be drawn
};

class Importer : public DL_CreationAdapter {
public:
    Importer(const DxfLimits& lim, ScanResult& sc);

    std::vector<DimVars> fileDimStyles;

    DimVars dimVars;
    DocState s;
    int insUnits = -1;
    double leaderArrow = 0;      // $DIMASZ times $DIMSCALE, in the drawing's units
    double unitMillimetres = 0;  // of the drawing's unit, once known (0: none, or not one converted)
    double dimTextHeight = 0;    // $DIMTXT, in the drawing's units
    bool tooLarge = false;
    // The position in the file of each entity of s.store (its record's, as
    // the scan numbered them).
    std::vector<int> storeSeqs;

    void endSequence() override { flush(); }
    void endEntity() override { flush(); }
    void endSection() override { flush(); }
    // An attribute shown (one not shown never reaches here) is a text.
    void addAttribute(const DL_AttributeData& d) override { addText(d); }
    void addMTextChunk(const std::string& text) override { mtext_ += text; }

    // The load (DxfImport.cpp).
    void finish();

    // The header and the tables (DxfHeaderTables.cpp).
    void addLayer(const DL_LayerData& d) override;
    void addLinetype(const DL_LinetypeData& d) override;
    void addLinetypeDash(double length) override;
    void addTextStyle(const DL_StyleData& d) override;
    void setVariableInt(const std::string& key, int value, int) override;
    void setVariableString(const std::string& key, const std::string& value, int) override;
    void setVariableDouble(const std::string& key, double value, int) override;

    // Blocks and inserts (DxfBlocks.cpp).
    void dropUnusedAnonymousBlocks();
    void addBlock(const DL_BlockData& d) override;
    void endBlock() override;
    void addInsert(const DL_InsertData& d) override;

    // Entities (DxfEntities.cpp).
    void addPoint(const DL_PointData& d) override;
    void addLine(const DL_LineData& d) override;
    void addArc(const DL_ArcData& d) override;
    void addCircle(const DL_CircleData& d) override;
    void addEllipse(const DL_EllipseData& d) override;
    void addPolyline(const DL_PolylineData& d) override;
    void addVertex(const DL_VertexData& d) override;
    void addSpline(const DL_SplineData& d) override;
    void addControlPoint(const DL_ControlPointData& d) override;
    void addFitPoint(const DL_FitPointData& d) override;
    void addKnot(const DL_KnotData& d) override;

    // Hatches and filled outlines (DxfHatches.cpp).
    void addSolid(const DL_SolidData& d) override;
    void addTrace(const DL_TraceData& d) override;
    void addHatch(const DL_HatchData& d) override;
    void addHatchLoop(const DL_HatchLoopData&) override;
    void addHatchEdge(const DL_HatchEdgeData& e) override;

    // Dimensions, leaders and texts (DxfDimText.cpp).
    void addText(const DL_TextData& d) override;
    void addLeader(const DL_LeaderData& d) override;
    void addLeaderVertex(const DL_LeaderVertexData& d) override;
    void addMText(const DL_MTextData& d) override;
    void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& l) override;
    void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& l) override;
    void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& l) override;
    void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& l) override;
    void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData& l) override;
    void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData& l) override;
    void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData& l) override;

private:
    struct Header {
        int layerId = 0, lineStyleId = 0;
        Colour colour = 0;
        bool own = false;
        bool paper = false;
        bool visible = true;
        int seq = 0;        // the record's position in the entities, 0 in a block
        double width = -1;  // mm, negative for the layer's
    };

    struct Pending {
        bool active = false, closed = false, skip = false, mirror = false;
        std::vector<Vertex> v;
        Header header;
    };
    struct SplinePending {
        bool active = false, closed = false, periodic = false;
        int degree = 3;
        std::vector<Vec2> ctrl, fit;
        std::vector<double> knots, w;
        Header header;
    };
    struct LeaderPending {
        bool active = false, arrow = false, mirror = false;
        std::vector<Vec2> v;
        Header header;
    };
    struct HatchPending {
        bool active = false, open = false, mirror = false, solid = false;
        HatchPattern pattern;
        HatchEnt h;
        std::vector<Vertex> loop;
        Header header;
    };

    void output(Geometry g) { outputWith(header(), std::move(g)); }
    void outputPolyline(const std::vector<Vec2>& pts, bool closed) { outputPolylineWith(header(), pts, closed); }
    void outputDim(DimEnt e) { output(std::move(e)); }

    // The header and the tables (DxfHeaderTables.cpp).
    static bool isPlainLineType(const QString& n);
    static Colour rgb(int c24);
    Layer* layerNamed(const QString& name);
    int lineStyleFor(const std::string& raw, int layerId);

    // Blocks and inserts (DxfBlocks.cpp).
    int blockIdFor(const QString& name);

    // Entities (DxfEntities.cpp).
    static double widthOfWeight(int weight);
    Header header();
    Header headerOf(const std::string& layerRaw, const std::string& lineTypeRaw, int aci, int rgb24, bool paper);
    void drainFast(int seq);
    void outputWith(const Header& h, Geometry g);
    void place(const Header& h, std::shared_ptr<Entity> e);
    bool mirrored();
    void outputOcs(Geometry g);
    void outputPolylineWith(const Header& h, const std::vector<Vec2>& pts, bool closed);
    SplineSampling curveSampling() const;
    void flush();

    // Hatches and filled outlines (DxfHatches.cpp).
    static void appendPoint(std::vector<Vertex>& loop, Vec2 p);
    int hatchStyleFor(const HatchPending& hp);
    int solidHatchStyle();
    QString standardPattern(const HatchPattern& p, const QString& name) const;
    void closeLoop();
    template <class Corners>
    void addFilledCorners(const Corners& d);

    // Dimensions, leaders and texts (DxfDimText.cpp).
    DimEnt dimBase(const DL_DimensionData& d);
    void outputDim(DimEnt e, const DL_DimensionData& d);
    void flushLeader();

    const DxfLimits& lim_;
    std::map<QString, int> layers_, blocks_, dimStyleIds_;
    std::map<int, int> layerLineType_;
    std::vector<double> dashes_;
    std::vector<FastEntity> fast_;
    std::vector<std::string> names_;
    std::vector<HatchPattern> hatches_;
    std::map<QString, int> hatchStyles_;  // by upper-case name and definition
    std::vector<MTextColumns> mtexts_;
    std::set<int> invisible_;           // handles of the records not to be drawn
    std::set<QString> unplotted_;       // layers not printed, in capitals
    std::set<QString> verticalStyles_;  // text styles written top to bottom, in capitals
    std::size_t nextFast_ = 0, nextMText_ = 0;
    std::string lastLayerRaw_;
    int lastLayerId_ = -1;
    std::shared_ptr<Block> block_;
    bool inBlock_ = false, skipBlock_ = false, modelBlock_ = false;
    Pending poly_;
    SplinePending spline_;
    HatchPending hatch_;
    LeaderPending leader_;
    std::string mtext_;
    std::size_t count_ = 0;
};

}  // namespace cad::dxf

#pragma GCC visibility pop
