#pragma once
// Records of the older DXF forms, rewritten by the import's scan into the
// forms its reader takes: a POLYLINE with its VERTEX records up to SEQEND
// becomes one LWPOLYLINE (a polygon mesh one per row and column, a polyface
// mesh a LINE per visible edge), and a 3DFACE its visible edges. Heights are
// dropped: everything lands on the drawing's plane.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

struct DxfPair {
    int code = 0;
    std::string value;
};
// One record; its first pair is (0, type).
using DxfRecord = std::vector<DxfPair>;

class DxfLegacyRecord {
public:
    explicit DxfLegacyRecord(std::size_t maxVertices) : maxVertices_(maxVertices) {}

    static bool starts(std::string_view type) { return type == "POLYLINE" || type == "3DFACE"; }
    bool active() const { return !type_.empty(); }
    // A record that belongs to the one being held (the vertices of a polyline).
    bool continuesWith(std::string_view type) const
    {
        return type_ == "POLYLINE" && (type == "VERTEX" || type == "SEQEND");
    }

    void begin(std::string_view type);
    // The start of a VERTEX or SEQEND record of the held polyline.
    void sub(std::string_view type);
    void group(int code, std::string_view value);
    // The records standing for the held one; the holder is empty again.
    std::vector<DxfRecord> finish();
    // More vertices than the limit of one polyline.
    bool tooLarge() const { return tooLarge_; }

private:
    struct Vertex {
        std::string x = "0", y = "0", bulge;
        int flags = 0;
        int index[4] = {0, 0, 0, 0};
    };
    DxfRecord headerRecord(const char* type, bool withExtrusion) const;
    DxfRecord polyline(const std::vector<const Vertex*>& v, bool closed, bool withExtrusion, bool bulges) const;
    DxfRecord line(const Vertex& a, const Vertex& b) const;
    void polylineRecords(std::vector<DxfRecord>& out) const;
    void polyfaceRecords(std::vector<DxfRecord>& out) const;
    void meshRecords(std::vector<DxfRecord>& out) const;
    void faceRecords(std::vector<DxfRecord>& out) const;

    std::size_t maxVertices_;
    std::string type_;
    DxfRecord common_;                             // layer, line type, colour, space, visibility
    DxfRecord extrusion_;                          // 210/220/230
    int flags_ = 0, m_ = 0, n_ = 0, corners_ = 0;  // corners_: bits of the 3DFACE corners given
    bool inVertex_ = false, tooLarge_ = false;
    std::vector<Vertex> v_;
    Vertex face_[4];  // corners of a 3DFACE
};

}  // namespace cad
