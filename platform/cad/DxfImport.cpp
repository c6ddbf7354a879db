// DXF import through dxflib. The file is first checked by a scan of our own
// (structure, counts that dxflib would allocate by, sizes), so that dxflib
// only ever sees well-formed input within our limits.

#include "platform/cad/DxfImport.h"

#include "platform/cad/Codes.h"
#include "platform/cad/DxfBinary.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/HeapRoom.h"
#include "platform/cad/Shapes.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include <dl_dxf.h>
#include <sys/mman.h>
#include <unistd.h>

namespace cad::dxf {

void Importer::finish()
{
    flush();
    drainFast(std::numeric_limits<int>::max());
    // Inserts of blocks that were never defined are dropped.
    std::set<int> defined;
    for (const auto& b : s.blocks)
        defined.insert(b->id);
    auto dangling = [&](const EntityPtr& e) {
        const auto* in = e ? std::get_if<InsertEnt>(&e->g) : nullptr;
        return in && !defined.count(in->blockId);
    };
    for (auto& b : s.blocks)
        b->entities.erase(std::remove_if(b->entities.begin(), b->entities.end(), dangling), b->entities.end());
    std::vector<int> seqs;
    std::size_t slot = 0;
    s.store.filter([&](const std::shared_ptr<Entity>& e) {
        const bool keep = !dangling(e);
        if (keep)
            seqs.push_back(storeSeqs[slot]);
        ++slot;
        return keep;
    });
    storeSeqs = std::move(seqs);
    dropUnusedAnonymousBlocks();
    s.curLayer = s.layers.front().id;
    s.curLineStyle = s.lineStyles.front().id;
    s.curTextStyle = s.textStyles.front().id;
    s.curDimStyle = s.dimStyles.front().id;
    if (!s.hatchStyles.empty())
        s.curHatchStyle = s.hatchStyles.front().id;
}

}  // namespace cad::dxf

namespace cad {

namespace {

using namespace dxf;

FileResult fail(FileStatus s, int id, const QString& detail)
{
    return FileResult{s, id, detail, {}};
}

// Every coordinate and size times k. Blocks are scaled with the rest, so an
// insert keeps its own scale and only moves.
void scaleDrawing(DocState& s, double k)
{
    const Affine m = Affine::scaling(k, k);
    auto scaled = [&](const Entity& e) {
        if (const auto* in = std::get_if<InsertEnt>(&e.g)) {
            Entity out = e;
            std::get<InsertEnt>(out.g).p = in->p * k;
            return out;
        }
        return transformed(e, m);
    };
    for (std::size_t i = 0; i < s.store.size(); ++i)
        if (s.store[i])
            s.store.mut(i) = std::make_shared<Entity>(scaled(*s.store[i]));
    for (auto& b : s.blocks) {
        b->base = b->base * k;
        for (EntityPtr& e : b->entities)
            if (e)
                e = std::make_shared<Entity>(scaled(*e));
    }
    if (s.points.size > 0)
        s.points.size *= k;
    for (LineStyle& l : s.lineStyles) {
        QStringList dashes = l.description.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (QString& d : dashes)
            d = QString::number(d.toDouble() * k, 'g', 17);
        l.description = dashes.join(QStringLiteral(", "));
    }
}

// The header's dimension variables into the style the imported dimensions
// use, sizes in millimetres (k of them in a drawing unit). Lengths are shown
// in the drawing's own unit, times its linear factor.
template <class Vars>
void applyDimVars(DimStyle& d, const Vars& v, double k)
{
    auto size = [&](int prop, double value) {
        const double mm = v.scaled(value) * k;
        if (value > 0 && std::isfinite(mm) && mm <= kMaxCoordinate)
            d.set(prop, mm);
    };
    size(prop::DimTextHeight, v.text);
    size(prop::DimExtOffset, v.extOffset);
    size(prop::DimExtExtension, v.extExtension);
    size(prop::DimTextGap, v.gap);
    if (v.tick > 0) {
        size(prop::DimArrowLength, v.tick * 2);
        d.set(prop::DimArrowKind, 1);
    } else {
        if (v.arrow > 0) {
            size(prop::DimArrowLength, v.arrow);
            size(prop::DimArrowHeight, v.arrow / 3);
            d.set(prop::DimArrowKind, 0);
        }
        if (v.arrowKind >= 0)
            d.set(prop::DimArrowKind, v.arrowKind);
    }
    const double factor = (v.factor > 0 ? v.factor : 1.0) / k;
    if (factor != 1.0 && std::isfinite(factor) && factor > 0)
        d.set(prop::DimLinearFactor, factor);
}

// A file refused: textId says what, why (when given) why.
FileResult refused(int textId, const FileReason& why = {}, const QString& detail = {})
{
    FileResult r{FileStatus::Damaged, textId, detail, {}};
    if (why.textId)
        r.reasons.push_back(why);
    return r;
}

// The file's bytes are let go once scanned (when the caller hands them
// over): only what dxflib is to read and the entities already made remain.

FileResult importDxf(Document& doc, QByteArray data, const DxfLimits& limits, bool fast,
                     std::function<void(const char*)> release = {})
{
    if (data.size() > limits.maxFileBytes)
        return refused(text::DxfTooLarge);
    if (isBinaryDxf(data)) {
        QByteArray asText;
        FileReason why;
        const BinaryDxf b = binaryDxfToText(data, limits.maxFileBytes, asText, why);
        if (b != BinaryDxf::Read)
            return refused(b == BinaryDxf::TooLarge ? text::DxfTooLarge : text::DxfDamaged, why);
        data = QByteArray();
        return importDxf(doc, std::move(asText), limits, fast);
    }
    ScanResult sc = Scanner(data, limits, fast, std::move(release)).run();
    data = QByteArray();
    if (!sc.ok)
        return refused(sc.tooLarge ? text::DxfTooLarge : text::DxfDamaged, sc.why);
    if (sc.tooLarge)
        return refused(text::DxfTooLarge, {text::DxfBeyondLimits, {}});
    for (DimVars& v : sc.dimStyles)
        resolveArrowKind(v, sc.blockRecords);
    Importer imp(limits, sc);
    try {
        std::istringstream in(std::move(sc.forDxflib));
        DL_Dxf dxf;
        if (!dxf.in(in, &imp))
            return refused(text::DxfDamaged, {text::DxfUnreadable, {}});
    } catch (const std::exception& e) {
        return refused(text::DxfDamaged, {text::DxfUnreadable, {}}, QString::fromLocal8Bit(e.what()));
    }
    imp.finish();
    if (imp.tooLarge)
        return refused(text::DxfTooLarge, {text::DxfBeyondLimits, {}});
    breakBlockCycles(imp.s);
    if (expandedEntityCount(imp.s) > kMaxExpandedEntities)
        return refused(text::TooComplex);
    FileResult r;
    // Scaled, a coordinate may grow beyond the drawing's range (or what a
    // number holds): its entity is left out below.
    const DrawingUnit unit = drawingUnit(imp.insUnits);
    applyDimVars(imp.s.dimStyles.front(), imp.dimVars, unit.mm > 0 ? unit.mm : 1.0);
    // A style of the file starts from the header's and takes what it gives.
    for (std::size_t i = 1; i < imp.s.dimStyles.size(); ++i) {
        DimStyle& d = imp.s.dimStyles[i];
        const auto v = std::find_if(imp.fileDimStyles.begin(), imp.fileDimStyles.end(),
                                    [&](const DimVars& f) { return f.name == d.name; });
        if (v == imp.fileDimStyles.end())
            continue;
        d.v = imp.s.dimStyles.front().v;
        d.set(prop::DimLinearFactor, 0);
        if (v->decimals >= 0) {
            d.set(prop::DimDecimals, v->decimals);
            d.set(prop::DimRounding, 0);
        }
        if (v->zeros >= 0)
            d.set(prop::DimZeroSuppression, v->zeros);
        if (v->angleDecimals >= 0)
            d.set(prop::DimAngleDecimals, v->angleDecimals + 1);
        applyDimVars(d, v->over(imp.dimVars), unit.mm > 0 ? unit.mm : 1.0);
    }
    if (unit.mm > 0) {
        scaleDrawing(imp.s, unit.mm);
        r.textId = text::DxfUnitsConverted;
        r.reasons.push_back({unit.textId, {}});
    } else if (imp.insUnits > 0 && imp.insUnits != 4) {
        r.textId = text::DxfUnits;
        r.detail = QStringLiteral("$INSUNITS %1").arg(imp.insUnits);
    }
    // Entities reaching beyond the drawing's range, in millimetres, are left
    // out and counted as those whose numbers cannot be read.
    std::size_t firstLine = sc.skipped > 0 ? sc.firstSkippedLine : 0;
    const std::size_t outOfRange = Document::leaveOutOfRange(imp.s, [&](std::size_t slot) {
        const int seq = imp.storeSeqs[slot];
        const std::size_t line = seq > 0 && static_cast<std::size_t>(seq) < sc.recordLines.size()
                                     ? sc.recordLines[static_cast<std::size_t>(seq)]
                                     : 0;
        if (line > 0 && (firstLine == 0 || line < firstLine))
            firstLine = line;
    });
    const std::size_t unreadable = sc.skipped + outOfRange;
    const DxfLeftOut& left = sc.leftOut;
    if (const std::size_t skipped = unreadable + left.inPaper() + left.ofOtherKinds(); skipped > 0) {
        // What was left out matters more than the units: said first, with
        // each cause after it. Entities on layers the file turns off or
        // freezes are not counted: they are in the drawing, hidden as the
        // file asks, and show when their layer is turned on.
        r.textId = text::DxfSkipped;
        const QString count = QString::number(skipped);
        std::vector<FileReason> why{firstLine > 0
                                        ? FileReason{text::SkippedFromLine, {count, QString::number(firstLine)}}
                                        : FileReason{text::Skipped, {count}}};
        auto add = [&why](int id, std::size_t n, const QString& more = {}) {
            if (n > 0)
                why.push_back(more.isEmpty() ? FileReason{id, {QString::number(n)}}
                                             : FileReason{id, {QString::number(n), more}});
        };
        add(text::SkippedUnreadable, unreadable);
        add(text::SkippedInPaperSpace, left.inPaper());
        add(text::SkippedKinds, left.ofOtherKinds(), left.otherKinds());
        r.reasons.insert(r.reasons.begin(), why.begin(), why.end());
    }
    if (sc.patternsCut > 0) {
        if (r.textId == 0)
            r.textId = text::HatchPatternsCut;
        else
            r.reasons.push_back({text::HatchPatternsCut, {}});
    }
    doc.replaceState(std::move(imp.s));
    return r;
}

}  // namespace

FileResult importDxfData(Document& doc, const QByteArray& data, const DxfLimits& limits)
{
    return importDxf(doc, data, limits, true);
}

FileResult importDxfDataThroughReader(Document& doc, const QByteArray& data, const DxfLimits& limits)
{
    return importDxf(doc, data, limits, false);
}

FileResult importDxfFile(Document& doc, const QString& path, const DxfLimits& limits)
{
    if (!QFileInfo::exists(path))
        return fail(FileStatus::Missing, text::FileMissing, path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(FileStatus::Unreadable, text::FileUnreadable, f.errorString());
    if (f.size() > limits.maxFileBytes)
        return refused(text::DxfTooLarge);
    // The scan's buffers take up to twice the file's size (reserved, touched
    // only as they fill) and the entities some twice more.
    const HeapRoom room(static_cast<std::size_t>(f.size()) * 4);
    // Mapped, the file is read in place and the pages the scan has passed
    // are given back as it goes: a large drawing is not held twice, as
    // text and as entities.
    if (f.size() > 0) {
        if (uchar* map = f.map(0, f.size())) {
            const char* base = reinterpret_cast<const char*>(map);
            const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            std::uintptr_t done = reinterpret_cast<std::uintptr_t>(base);
            auto release = [&](const char* upTo) {
                const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(upTo) - page) / page * page;
                if (end <= done)
                    return;
                madvise(reinterpret_cast<void*>(done), end - done, MADV_DONTNEED);
                done = end;
            };
            if (done % page != 0)
                done = (done / page + 1) * page;
            FileResult r =
                importDxf(doc, QByteArray::fromRawData(base, static_cast<qsizetype>(f.size())), limits, true, release);
            f.unmap(map);
            if (r.ok())
                doc.path = path;
            return r;
        }
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(FileStatus::Unreadable, text::FileUnreadable, f.errorString());
    f.close();
    FileResult r = importDxf(doc, std::move(data), limits, true);
    if (r.ok())
        doc.path = path;
    return r;
}

}  // namespace cad
