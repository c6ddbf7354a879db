// The scan of a DXF file before dxflib reads it: lines, group codes and values,
// records and sections, counts checked against the limits and what goes on to
// dxflib.

#include "platform/cad/DxfReader.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/HeapRoom.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace cad::dxf {

namespace {

bool isCountCode(std::string_view entity, int code)
{
    if (entity == "LWPOLYLINE")
        return code == 90;
    if (entity == "SPLINE")
        return code >= 72 && code <= 74;
    if (entity == "HATCH")
        return (code >= 91 && code <= 99) || code == 72 || code == 73 || code == 75 || code == 76 || code == 78
               || code == 79;
    if (entity == "LEADER")
        return code == 76;
    if (entity == "LTYPE")
        return code == 73;
    if (entity == "MLINE" || entity == "MTEXT")
        return code == 73 || code == 74 || code == 75 || code == 76 || code == 72;
    return false;
}

// A whole number read the way strtol reads it (sign, digits, anything after
// ignored), saturated: the value dxflib will size its arrays by.
long long leadingInteger(const char* b, const char* e)
{
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    bool neg = false;
    if (b < e && (*b == '+' || *b == '-'))
        neg = *b++ == '-';
    long long v = 0;
    for (; b < e && *b >= '0' && *b <= '9'; ++b)
        v = std::min(v * 10 + (*b - '0'), 1LL << 40);
    return neg ? -v : v;
}

// Group codes of the real values that place geometry: points, distances,
// angles and scales.
bool isGeometryReal(int code)
{
    return (code >= 10 && code <= 59) || (code >= 140 && code <= 149) || (code >= 210 && code <= 239);
}

}  // namespace

double number(const char* b, const char* e)
{
    double d = 0;
    if (b < e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc() || !std::isfinite(d)) {
        // A comma for a decimal point, or no number at all (read as 0).
        std::string t(b, e);
        std::replace(t.begin(), t.end(), ',', '.');
        if (std::from_chars(t.data(), t.data() + t.size(), d).ec != std::errc() || !std::isfinite(d))
            d = 0;
    }
    return d;
}

// A real value as a reader of the file would take it, with a comma for a
// decimal point accepted. Not a number: nothing but a number on the line.
// Out of range: "inf", "nan" or beyond the range of a double ("1e999" would
// reach dxflib as the largest double and overflow whatever uses it).
Real readReal(const char* b, const char* e, double& out)
{
    out = 0;
    if (b < e && *b == '+')
        ++b;
    const auto quick = std::from_chars(b, e, out);
    if (quick.ec == std::errc() && quick.ptr == e && std::isfinite(out))
        return Real::Number;
    std::string t(b, e);
    std::replace(t.begin(), t.end(), ',', '.');
    long double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    out = 0;
    if (r.ec == std::errc::invalid_argument || r.ptr != t.data() + t.size())
        return Real::NotANumber;
    if (r.ec != std::errc() || !(std::fabs(d) <= std::numeric_limits<double>::max()))
        return Real::OutOfRange;
    out = static_cast<double>(d);
    return Real::Converted;
}

// A whole number as dxflib reads it: strtol's reading (leading blanks, a
// sign, the digits, saturated at the range of a long; anything after them
// ignored), then taken to an int the way a long converts.
int dxfInteger(const char* b, const char* e)
{
    while (b < e && (*b == ' ' || (*b >= '\t' && *b <= '\r')))
        ++b;
    bool neg = false;
    if (b < e && (*b == '+' || *b == '-'))
        neg = *b++ == '-';
    constexpr unsigned long long kMax = static_cast<unsigned long long>(std::numeric_limits<long>::max());
    const unsigned long long limit = neg ? kMax + 1 : kMax;
    unsigned long long v = 0;
    for (; b < e && *b >= '0' && *b <= '9'; ++b) {
        const auto d = static_cast<unsigned>(*b - '0');
        v = v > (limit - d) / 10 ? limit + 1 : v * 10 + d;
    }
    v = std::min(v, limit);
    const long l =
        neg ? (v == kMax + 1 ? std::numeric_limits<long>::min() : -static_cast<long>(v)) : static_cast<long>(v);
    return static_cast<int>(l);
}

ScanResult Scanner::run()
{
    r_.forDxflib.reserve(static_cast<std::size_t>(end_ - p_));
    HeapRoom::adviseHuge(r_.forDxflib.data(), r_.forDxflib.capacity());
    // A simple entity takes some 30 bytes at least: room for as many as
    // the file can hold, touched only as they come.
    r_.fast.reserve(std::min(static_cast<std::size_t>(end_ - p_) / 32 + 1, lim_.maxEntities));
    HeapRoom::adviseHuge(r_.fast.data(), r_.fast.capacity() * sizeof(FastEntity));
    constexpr std::ptrdiff_t kReleaseStep = 8 << 20;
    while (true) {
        if (release_ && p_ - released_ > kReleaseStep) {
            released_ = p_;
            release_(p_);
        }
        const char *cb, *ce, *vb, *ve;
        if (!line(cb, ce))
            break;
        if (cb == ce && p_ >= end_)
            break;  // trailing newline
        if (!line(vb, ve))
            return fail(reason(text::DxfGroupWithoutValue, pairs_ + 1));
        ++pairs_;
        int code = 0;
        if (!groupCode(cb, ce, code))
            return fail(reason(text::DxfBadGroupCode, pairs_));
        if (ve - vb > 4096)
            return fail(reason(text::DxfValueTooLong, pairs_));
        codeLine_ = cb;
        if (!pair(code, vb, ve))
            return std::move(r_);
        if (eof_)
            break;
    }
    if (!eof_)
        return fail(reason(sections_ ? text::DxfEndsInSection : text::DxfNoEof));
    r_.leftOut.close();
    r_.ok = true;
    return std::move(r_);
}

ScanResult Scanner::fail(const FileReason& why, bool tooLarge)
{
    setFail(why, tooLarge);
    return std::move(r_);
}

void Scanner::setFail(const FileReason& why, bool tooLarge)
{
    r_.ok = false;
    r_.tooLarge = tooLarge;
    r_.why = why;
}

void Scanner::noteRecordLine(int seq, std::size_t line)
{
    const auto i = static_cast<std::size_t>(seq);
    if (i >= r_.recordLines.size())
        r_.recordLines.resize(i + 1, 0);
    r_.recordLines[i] = static_cast<std::uint32_t>(line);
}

// One line as dxflib will see it: dxflib reads C strings, so a line ends
// for it at a NUL byte; the rest of the line is dropped here too, else a
// name followed by NULs would pass as another name and escape the checks.
bool Scanner::line(const char*& b, const char*& e)
{
    if (p_ >= end_)
        return false;
    b = p_;
    const char* nl = static_cast<const char*>(std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)));
    e = nl ? nl : end_;
    p_ = nl ? nl + 1 : end_;
    if (const void* nul = std::memchr(b, '\0', static_cast<std::size_t>(e - b)))
        e = static_cast<const char*>(nul);
    while (e > b && (e[-1] == '\r' || e[-1] == ' ' || e[-1] == '\t'))
        --e;
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    return true;
}

bool Scanner::groupCode(const char* b, const char* e, int& code)
{
    if (b == e || e - b > 4)
        return false;
    code = 0;
    for (; b < e; ++b) {
        if (*b < '0' || *b > '9')
            return false;
        code = code * 10 + (*b - '0');
    }
    return code <= 1071;
}

void Scanner::write(int code, const char* vb, const char* ve)
{
    if (code == 0 || code == 9) {
        // The LWPOLYLINE record before ends here (a group 9 ends a
        // record for dxflib too), in dxflib's hands: its vertices are
        // the state the next one may read on from.
        if (lwRecord_ && !lwCounted_)
            replayLastPolyline();
        if (lwRecord_)
            lastPolyline_.valid = false;
        lwRecord_ = code == 0 && std::string_view(vb, static_cast<std::size_t>(ve - vb)) == "LWPOLYLINE";
        lwCounted_ = false;
        lwRecordPos_ = r_.forDxflib.size();
    } else if (lwRecord_ && !lwCounted_) {
        if (code == 90)
            lwCounted_ = true;
        else if (code == 10 || code == 20 || code == 42)
            replayLastPolyline();
    }
    if (ve - vb > kMaxValue) {
        ve = vb + kMaxValue;
        while (ve > vb && (static_cast<unsigned char>(*ve) & 0xC0) == 0x80)
            --ve;
    }
    char buf[16];
    const auto n = std::to_chars(buf, buf + sizeof buf, code).ptr - buf;
    r_.forDxflib.append(buf, static_cast<std::size_t>(n));
    r_.forDxflib += '\n';
    r_.forDxflib.append(vb, static_cast<std::size_t>(ve - vb));
    r_.forDxflib += '\n';
    if (code == 60 && (inEntities_ || inBlocks_) && dxfInteger(vb, ve) != 0)
        noteInvisible();
}

// The record being written is not to be drawn: in the entities its
// position says so; in a block it is given a handle that does.
void Scanner::noteInvisible()
{
    if (inEntities_) {
        r_.invisible.insert(seq_);
    } else if (invisibleInBlocks_ < 1'000'000) {
        const int mark = kInvisibleInBlock + invisibleInBlocks_++;
        r_.invisible.insert(mark);
        char h[16];
        const auto n = std::to_chars(h, h + sizeof h, mark, 16).ptr - h;
        write(5, h, h + n);
    }
}

// One group; false stops the scan with the error set.
bool Scanner::pair(int code, const char* vb, const char* ve)
{
    if (headerEnded_)
        afterHeaderEnd(code);
    if (code == 0)
        return startRecord(std::string_view(vb, static_cast<std::size_t>(ve - vb)), vb, ve);
    if (skipping_)
        return true;
    if (code == 67) {
        r_.leftOut.paper(dxfInteger(vb, ve) != 0);
        // In a block's definition the flag says nothing: the block is
        // drawn wherever it is inserted.
        if (blockOpen_)
            return true;
    }
    if (code == 70 && entity_ == "ATTRIB" && !std::exchange(flagsSeen_, true) && (dxfInteger(vb, ve) & 1) && !inFast_
        && dimension_.empty() && !legacy_.active()) {
        // An attribute that is not shown is read no further.
        r_.forDxflib.resize(recordStart_);
        r_.leftOut.drop();
        skipping_ = true;
        return true;
    }
    noteNames(code, vb, ve);
    if (entity_ == "DIMSTYLE" && !inEntities_ && !inBlocks_ && !r_.dimStyles.empty())
        dimStyleGroup(r_.dimStyles.back(), code, vb, ve);
    if (entity_ == "BLOCK_RECORD" && !inEntities_ && !inBlocks_ && (code == 5 || code == 2))
        blockRecordGroup(code, vb, ve);
    if (entity_ == "LAYER" && !inEntities_ && !inBlocks_)
        layerGroup(code, vb, ve);
    if (isCountCode(entity_, code) && !countFits(vb, ve))
        return false;
    double real = 0;
    if (!readValue(code, vb, ve, real))
        return true;
    if (inFast_)
        return fastGroup(code, vb, ve, real);
    const std::string_view value(vb, static_cast<std::size_t>(ve - vb));
    if (legacy_.active()) {
        legacy_.group(code, value);
        return true;
    }
    if (entity_ == "MTEXT" && (inEntities_ || inBlocks_) && mtextGroup(code, vb, ve))
        return true;
    if (dropped(code))
        return true;
    if (!dimension_.empty()) {
        dimension_.push_back({code, std::string(value)});
        return true;
    }
    if (collecting_)
        collect(code, vb, ve, real);
    if (corners_.open)
        corners_.note(code, vb, ve);
    if (hatch_ && !hatchGroup(code, vb, ve, real))
        return true;
    write(code, vb, ve);
    return true;
}

// A group 0: the record before ends and the next one starts.
bool Scanner::startRecord(std::string_view value, const char* vb, const char* ve)
{
    finishLayer();
    finishCorners();
    flagsSeen_ = false;
    finishFast();
    finishCollected();
    hatchFillPoints_ = false;
    hatch_ = nullptr;
    skipping_ = false;
    if (legacy_.active()) {
        if (legacy_.continuesWith(value)) {
            legacy_.sub(value);
            // A vertex that cannot be read leaves its polyline out;
            // one already left out takes its vertices with it.
            skipping_ = legacyLeftOut_;
            skippable_ = value == "VERTEX";
            return true;
        }
        if (!finishLegacy())
            return false;
    }
    if (!dimension_.empty())
        finishDimension();
    entity_ = value;
    if (value == "MTEXT") {
        r_.mtexts.emplace_back();
        mtextEmbedded_ = mtextColumns_ = false;
        mtextX_ = MTextXData{};
    }
    // Between a block's start and its end dxflib puts entities into
    // the block, whatever the section.
    if (value == "BLOCK")
        blockOpen_ = true;
    else if (value == "ENDBLK")
        blockOpen_ = false;
    tallyRecord(value);
    if ((inEntities_ || inBlocks_) && (value == "SOLID" || value == "TRACE"))
        corners_ = Corners{true, false, {}, {}};
    if (value == "DIMSTYLE" && !inEntities_ && !inBlocks_ && r_.dimStyles.size() < 4096)
        r_.dimStyles.emplace_back();
    if (value == "BLOCK_RECORD")
        record_ = BlockRecord{};
    recordStart_ = r_.forDxflib.size();
    // A polyline's own point carries nothing and its vertices need
    // it; blocks and sequence ends hold the structure together.
    skippable_ =
        (inEntities_ || inBlocks_) && value != "POLYLINE" && value != "SEQEND" && value != "BLOCK" && value != "ENDBLK";
    if ((inEntities_ || inBlocks_) && DxfLegacyRecord::starts(value)) {
        legacy_.begin(value);
        legacyLine_ = 2 * pairs_ - 1;
        return true;
    }
    if ((inEntities_ || inBlocks_) && value == "DIMENSION") {
        dimension_.push_back({0, std::string(value)});
        dimensionLine_ = 2 * pairs_ - 1;
        return true;
    }
    if (value == "SECTION" || value == "ENDSEC" || value == "EOF")
        return structureRecord(value, vb, ve);
    if (inEntities_)
        startEntity(value, vb, ve);
    else
        write(0, vb, ve);
    if ((inEntities_ || inBlocks_) && value == "HATCH")
        beginHatch();
    return true;
}

// Each entity record for the tally of what is not drawn; a block's
// records also count towards what the block holds.
void Scanner::tallyRecord(std::string_view value)
{
    const bool structure = value == "SECTION" || value == "ENDSEC" || value == "EOF";
    if (inEntities_ && !structure && !blockOpen_) {
        r_.leftOut.open(value, DxfLeftOut::Place::Entities);
    } else if (inBlocks_ && blockOpen_ && value != "BLOCK" && !structure) {
        r_.leftOut.open(value, paperBlock_ ? DxfLeftOut::Place::PaperBlock : DxfLeftOut::Place::Block);
        if (blockCount_)
            ++*blockCount_;
    } else {
        r_.leftOut.close();
    }
}

// SECTION, ENDSEC and EOF, the file's structure.
bool Scanner::structureRecord(std::string_view value, const char* vb, const char* ve)
{
    if (value == "SECTION") {
        if (sections_ > 0) {
            setFail(reason(text::DxfSectionNotClosed, pairs_));
            return false;
        }
        ++sections_;
        sectionNamePending_ = true;
    } else if (value == "ENDSEC") {
        // A repeated section end closes nothing: it is dropped.
        if (sections_ == 0)
            return true;
        --sections_;
        if (inHeader_) {
            headerEnded_ = true;  // written once the next group shows the header is over
            return true;
        }
        if (inEntities_)
            writeMergePoint(++seq_);
        inEntities_ = inBlocks_ = false;
    } else {
        inHeader_ = false;
        if (sections_ != 0) {
            setFail(reason(text::DxfNoEndsecBeforeEof));
            return false;
        }
        eof_ = true;
    }
    write(0, vb, ve);
    return true;
}

// The section a section's name opens, and the names of the blocks.
void Scanner::noteNames(int code, const char* vb, const char* ve)
{
    if (code != 2)
        return;
    if (sectionNamePending_) {
        const std::string_view value(vb, static_cast<std::size_t>(ve - vb));
        sectionNamePending_ = false;
        inEntities_ = value == "ENTITIES";
        inBlocks_ = value == "BLOCKS";
        inHeader_ = value == "HEADER";
    }
    if (inBlocks_ && entity_ == "BLOCK") {
        const QString name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb)).toUpper();
        blockCount_ = &blockEntities_[name];
        paperBlock_ = name.startsWith(QLatin1String("*PAPER_SPACE"));
    }
}

// A count dxflib sizes its arrays by: within the limits, and within
// what the rest of the file can hold. False with the error set.
bool Scanner::countFits(const char* vb, const char* ve)
{
    const long long v =
        std::max(leadingInteger(vb, ve), static_cast<long long>(std::clamp(number(vb, ve), -1e12, 1e12)));
    if (v < 0 || v > static_cast<long long>(lim_.maxVertices)) {
        setFail(reason(text::DxfCountOutOfRange, v, entityName()), v > 0);
        return false;
    }
    // Each counted item takes at least one group ("10\n0\n"): a count
    // beyond what the rest of the file can hold is damage, and
    // dxflib would loop over it all the same.
    if (v > (end_ - p_) / 4 + 1) {
        setFail(reason(text::DxfCountBeyondData, v, entityName()));
        return false;
    }
    return true;
}

// The value of a group as it goes on, a real one read into `real`: an
// empty real outside the entities and blocks, and a real that places
// geometry and cannot be read, become "0". False when the group goes no
// further: the simple entity it belongs to goes back to dxflib, or the
// record is left out.
bool Scanner::readValue(int code, const char*& vb, const char*& ve, double& real)
{
    static constexpr char kZero[] = "0";
    if (vb == ve && !(inEntities_ || inBlocks_) && (isGeometryReal(code) || (code >= 110 && code <= 149))) {
        // dxflib reads an empty real as whatever its variable held
        // before: it is 0.
        vb = kZero;
        ve = kZero + 1;
    }
    if (!(inEntities_ || inBlocks_) || !isGeometryReal(code))
        return true;
    switch (readReal(vb, ve, real)) {
    case Real::Converted:
        col_.plain = false;
        if (inFast_) {
            rereadForDxflib();
            return false;
        }
        [[fallthrough]];
    case Real::Number: break;
    case Real::OutOfRange:
    case Real::NotANumber:
        // The entity is left out and counted, whether the number is
        // no number at all or none a double holds ("inf", "nan",
        // "1e999"); anything else holding it reads as 0 (dxflib
        // reads an empty field as whatever its variable held before).
        if (skippable_) {
            skipRecord();
            return false;
        }
        vb = kZero;
        ve = kZero + 1;
        break;
    }
    return true;
}

// Groups not handed on to dxflib. Handles order the merge: in the
// entities they are replaced by the position, elsewhere they are
// dropped. After its boundary paths a hatch lists the points its fill
// starts from (group 98, then its points): they are no vertices. Groups
// the import has no use for (subclass markers, owners, z coordinates,
// extended data) are less for dxflib to parse.
bool Scanner::dropped(int code)
{
    if (code == 5 && !inHeader_)
        return true;
    if (!(inEntities_ || inBlocks_))
        return false;
    if (entity_ == "HATCH") {
        if (code == 98)
            hatchFillPoints_ = true;
        if (hatchFillPoints_ && (code == 10 || code == 20))
            return true;
    }
    return code == 100 || code == 330 || code == 360 || (code >= 30 && code <= 37) || code >= 1000;
}

// A record held until now, from the line it started at.
void Scanner::writeRecord(const DxfRecord& r, std::size_t line)
{
    for (std::size_t i = 0; i < r.size(); ++i) {
        write(r[i].code, r[i].value.data(), r[i].value.data() + r[i].value.size());
        if (i == 0 && inEntities_) {
            char h[16];
            const auto n = std::to_chars(h, h + sizeof h, ++seq_, 16).ptr - h;
            write(5, h, h + n);
            noteRecordLine(seq_, line);
        }
    }
}

// Leave out the record being read: what of it went to dxflib, or is
// held for it, is taken back.
void Scanner::skipRecord()
{
    r_.leftOut.drop();
    collecting_ = false;
    if (entity_ == "MTEXT" && !r_.mtexts.empty())
        r_.mtexts.pop_back();
    if (inFast_) {
        inFast_ = false;
    } else if (legacy_.active()) {
        legacyLeftOut_ = true;
    } else if (!dimension_.empty()) {
        dimension_.clear();
    } else {
        r_.forDxflib.resize(recordStart_);
        lwRecord_ = false;
    }
    skipping_ = true;
    if (r_.skipped++ == 0)
        r_.firstSkippedLine = 2 * pairs_;
}

}  // namespace cad::dxf
