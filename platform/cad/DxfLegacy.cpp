/*
 * Turns the old-style DXF polylines, meshes and 3D faces into plain LWPOLYLINE and LINE records. A
 * record is opened with begin(), fed its groups in file order, told of each following VERTEX or
 * SEQEND through sub(), and turned into new records by finish(). The groups are only stored until
 * then, because the header flags decide how the vertices are to be read. Coordinates stay as the
 * file's text and are copied unchanged into the output; they become numbers only to compare the
 * corners of a face.
 */
#include "platform/cad/DxfLegacy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace cad {

namespace {

double real(std::string_view s)
{
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first.
    while (!s.empty() && (s.front() == ' ' || s.front() == '+'))
        s.remove_prefix(1);
    double d = 0;
    // from_chars also accepts "inf" and "nan", hence the finite check. Text that is not a number
    // gives 0, while anything after a valid number is ignored.
    if (std::from_chars(s.data(), s.data() + s.size(), d).ec != std::errc() || !std::isfinite(d))
        return 0;
    return d;
}

int whole(std::string_view s)
{
    const double d = real(s);
    // Clamped before the cast, since converting a double outside the range of int is undefined:
    // "1e12" gives 2147483647.
    return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

// Groups kept from the header and repeated in every record made from it, so that the pieces keep
// the properties of the whole.
bool isCommon(int code)
{
    return code == 8 || code == 6 || code == 62 || code == 420 || code == 67 || code == 60;
}

}  // namespace

// Resets everything but the vertex limit, so nothing of the previous record leaks into this one.
void DxfLegacyRecord::begin(std::string_view type)
{
    *this = DxfLegacyRecord(maxVertices_);
    type_.assign(type);
}

void DxfLegacyRecord::sub(std::string_view type)
{
    if (type != "VERTEX") {
        inVertex_ = false;
        // The new value matches nothing in group(), yet is not empty, so finish() still builds the
        // polyline.
        type_ = "POLYLINE/SEQEND";  // groups of the SEQEND record are of no use
        return;
    }
    inVertex_ = true;
    if (v_.size() >= maxVertices_) {
        tooLarge_ = true;
        return;
    }
    v_.emplace_back();
}

void DxfLegacyRecord::group(int code, std::string_view value)
{
    if (type_ == "3DFACE") {
        if (code >= 10 && code <= 13) {
            face_[code - 10].x.assign(value);
            // One bit for each corner whose x was given: code 13 sets bit 8, which faceRecords()
            // tests for a fourth corner.
            corners_ |= 1 << (code - 10);
        } else if (code >= 20 && code <= 23) {
            face_[code - 20].y.assign(value);
        } else if (code == 70)
            flags_ = whole(value);
        else if (isCommon(code))
            common_.push_back({code, std::string(value)});
        return;
    }
    if (type_ != "POLYLINE")
        return;
    // After the first VERTEX, groups belong to the newest vertex. Its own common groups are
    // dropped; those of the header apply.
    if (inVertex_) {
        // Past the limit no vertex was added, so these groups would overwrite the last one kept.
        if (tooLarge_ || v_.empty())
            return;
        Vertex& v = v_.back();
        switch (code) {
        case 10: v.x.assign(value); break;
        case 20: v.y.assign(value); break;
        case 42: v.bulge.assign(value); break;
        case 70: v.flags = whole(value); break;
        case 71:
        case 72:
        case 73:
        case 74: v.index[code - 71] = std::clamp(whole(value), -32767, 32767); break;  // 16-bit in the file
        default: break;
        }
        // The symmetric clamp above also keeps std::abs in polyfaceRecords() from overflowing.
        return;
    }
    if (isCommon(code))
        common_.push_back({code, std::string(value)});
    else if (code == 210 || code == 220 || code == 230)
        extrusion_.push_back({code, std::string(value)});
    else if (code == 70)
        flags_ = whole(value);
    else if (code == 71)
        m_ = whole(value);
    else if (code == 72)
        n_ = whole(value);
}

DxfRecord DxfLegacyRecord::headerRecord(const char* type, bool withExtrusion) const
{
    DxfRecord r{{0, type}};
    r.insert(r.end(), common_.begin(), common_.end());
    if (withExtrusion)
        r.insert(r.end(), extrusion_.begin(), extrusion_.end());
    return r;
}

// The pointers are borrowed from this object's vertices and used only during the call.
DxfRecord DxfLegacyRecord::polyline(const std::vector<const Vertex*>& v, bool closed, bool withExtrusion,
                                    bool bulges) const
{
    DxfRecord r = headerRecord("LWPOLYLINE", withExtrusion);
    r.push_back({90, std::to_string(v.size())});
    r.push_back({70, closed ? "1" : "0"});
    for (const Vertex* p : v) {
        r.push_back({10, p->x});
        r.push_back({20, p->y});
        if (bulges && !p->bulge.empty())
            r.push_back({42, p->bulge});
    }
    return r;
}

DxfRecord DxfLegacyRecord::line(const Vertex& a, const Vertex& b) const
{
    DxfRecord r = headerRecord("LINE", false);
    r.push_back({10, a.x});
    r.push_back({20, a.y});
    r.push_back({11, b.x});
    r.push_back({21, b.y});
    return r;
}

// A 2D or 3D polyline; the frame of a spline-fit one is left out, its
// fitted vertices kept.
void DxfLegacyRecord::polylineRecords(std::vector<DxfRecord>& out) const
{
    std::vector<const Vertex*> v;
    for (const Vertex& p : v_)
        if (!(p.flags & 16))
            v.push_back(&p);
    // Only a flat polyline keeps its extrusion and bulges; a 3D one (flag 8) becomes straight
    // segments.
    const bool flat = !(flags_ & 8);
    if (v.size() >= 2)
        out.push_back(polyline(v, flags_ & 1, flat, flat));
}

// A polyface mesh: vertices first, then faces naming up to four of them
// (from 1; a negative number hides the edge that starts there). Each
// visible edge once.
void DxfLegacyRecord::polyfaceRecords(std::vector<DxfRecord>& out) const
{
    std::vector<const Vertex*> points;
    for (const Vertex& p : v_)
        if ((p.flags & 128) && (p.flags & 64))
            points.push_back(&p);
    std::set<std::pair<int, int>> done;
    for (const Vertex& f : v_) {
        if (!(f.flags & 128) || (f.flags & 64))
            continue;
        // The first zero index ends the face. With 1, -2, 3, 0 there are three corners: edges 1-2
        // and 3-1 are drawn, and 2-3 is hidden.
        int k = 0;
        while (k < 4 && f.index[k] != 0)
            ++k;
        for (int i = 0; i < k; ++i) {
            const int a = std::abs(f.index[i]), b = std::abs(f.index[(i + 1) % k]);
            if (f.index[i] < 0 || a == b)
                continue;
            if (a > static_cast<int>(points.size()) || b > static_cast<int>(points.size()))
                continue;
            // Ordering the pair makes 1-2 and 2-1 one edge. A hidden edge is not entered here, so
            // a neighbouring face may still draw it.
            if (!done.insert({std::min(a, b), std::max(a, b)}).second)
                continue;
            out.push_back(line(*points[static_cast<std::size_t>(a - 1)], *points[static_cast<std::size_t>(b - 1)]));
        }
    }
}

// A polygon mesh of M rows of N vertices: one polyline along each row and
// each column, closed where the mesh is.
void DxfLegacyRecord::meshRecords(std::vector<DxfRecord>& out) const
{
    // Widened so that the product of two large counts cannot overflow. Counts that do not fit the
    // vertices read give one open polyline through all of them.
    const long long m = m_, n = n_;
    if (m < 1 || n < 1 || m * n > static_cast<long long>(v_.size())) {
        std::vector<const Vertex*> all;
        for (const Vertex& p : v_)
            all.push_back(&p);
        if (all.size() >= 2)
            out.push_back(polyline(all, false, false, false));
        return;
    }
    // Vertices are stored row by row: with n = 4, row 1 and column 2 is vertex 6. A 3 by 4 mesh
    // gives 3 + 4 = 7 polylines.
    auto at = [&](long long i, long long j) { return &v_[static_cast<std::size_t>(i * n + j)]; };
    for (long long i = 0; i < m && n >= 2; ++i) {
        std::vector<const Vertex*> row;
        for (long long j = 0; j < n; ++j)
            row.push_back(at(i, j));
        out.push_back(polyline(row, flags_ & 32, false, false));
    }
    for (long long j = 0; j < n && m >= 2; ++j) {
        std::vector<const Vertex*> col;
        for (long long i = 0; i < m; ++i)
            col.push_back(at(i, j));
        out.push_back(polyline(col, flags_ & 1, false, false));
    }
}

// A 3DFACE of three or four corners: one closed polyline when every edge
// shows, else a line for each edge that does (flags 1, 2, 4, 8 hide the
// edges from the first, second, third and fourth corner).
void DxfLegacyRecord::faceRecords(std::vector<DxfRecord>& out) const
{
    // Compared as numbers, so "1" and "1.0" agree. The z is not looked at, so an edge that runs
    // only along z has no length and is dropped.
    auto same = [](const Vertex& a, const Vertex& b) { return real(a.x) == real(b.x) && real(a.y) == real(b.y); };
    struct Edge {
        const Vertex* a;
        const Vertex* b;
        bool shown;
    };
    std::vector<Edge> edges;
    const int corners = corners_ & 8 ? 4 : 3;  // a missing fourth corner is the third
    for (int i = 0; i < corners; ++i) {
        const Vertex& a = face_[i];
        const Vertex& b = face_[(i + 1) % corners];
        if (!same(a, b))
            edges.push_back({&a, &b, !(flags_ & (1 << i))});
    }
    if (edges.size() < 2) {
        if (edges.size() == 1 && edges[0].shown)
            out.push_back(line(*edges[0].a, *edges[0].b));
        return;
    }
    // Taking the start of each remaining edge lists coinciding corners once; closing the polyline
    // supplies the last edge.
    if (std::all_of(edges.begin(), edges.end(), [](const Edge& e) { return e.shown; })) {
        std::vector<const Vertex*> v;
        for (const Edge& e : edges)
            v.push_back(e.a);
        out.push_back(polyline(v, true, false, false));
        return;
    }
    for (const Edge& e : edges)
        if (e.shown)
            out.push_back(line(*e.a, *e.b));
}

// Works from the flags, so a polyline that ended without a SEQEND is built too. The mesh flags are
// tested before the plain polyline, which takes what is left.
std::vector<DxfRecord> DxfLegacyRecord::finish()
{
    std::vector<DxfRecord> out;
    if (type_ == "3DFACE")
        faceRecords(out);
    else if (flags_ & 64)
        polyfaceRecords(out);
    else if (flags_ & 16)
        meshRecords(out);
    else if (!type_.empty())
        polylineRecords(out);
    // With no type set, group() ignores whatever comes before the next begin().
    type_.clear();
    return out;
}

}  // namespace cad
