#pragma once
// What of a DXF file is read and not drawn, by cause: entities in paper
// space (only the model space is drawn) and entities of kinds the import
// does not draw. The scan opens each entity record as it starts, marks it
// when it says it lies in paper space and closes it when the next begins.

#include <QString>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace cad {

class DxfLeftOut {
public:
    // Where a record stands: in the entities, in a block drawn where it is
    // inserted, in a block of the paper space.
    enum class Place { Entities, Block, PaperBlock };

    // Whether records of this kind are drawn (or hold others together).
    static bool drawnKind(std::string_view kind);

    void open(std::string_view kind, Place where);
    // Group 67 of the open record (not zero: in paper space).
    void paper(bool inPaper) { paper_ = paper_ || (open_ && inPaper); }
    // The open record is counted elsewhere, or read again from its start.
    void drop() { open_ = false; }
    void close();

    std::size_t inPaper() const { return inPaper_; }
    std::size_t ofOtherKinds() const { return otherCount_; }
    // The kinds not drawn, by name, with how many of each: "IMAGE 2, WIPEOUT 1".
    QString otherKinds() const;

private:
    bool open_ = false, paper_ = false;
    std::string kind_;
    Place where_ = Place::Entities;
    std::size_t inPaper_ = 0, otherCount_ = 0;
    std::map<std::string, std::size_t> others_;
};

}  // namespace cad
