/*
 * Holds the English fallback texts and the link from command codes to text ids. Both are constant
 * tables searched from the front, with no state and no set-up call. Engine::text comes to
 * builtinText when there is no handler or its answer is unusable. A command takes two steps:
 * commandTextId turns its code into an id, and that id then selects the wording, so cmd::Undo
 * gives 19108 and 19108 gives "Undo".
 */
#include "platform/cad/EngineTexts.h"

#include "platform/cad/Codes.h"

#include <algorithm>
#include <iterator>

namespace cad {

namespace {

// One fallback text under its id. The id is the key, not the wording: "Line" stands under both
// 19041 and 19110, and "Rectangle" under 19047 and 19118, so a message handler can word each use
// differently.
struct Text {
    int id;
    // Points at a string literal, which lives as long as the program, so the table owns nothing
    // and frees nothing. The bytes are read as UTF-8 in builtinText, so a text with characters
    // beyond ASCII must be stored in that encoding.
    const char* en;
};

// Built-in English, used only when the message file lacks a text.
constexpr Text kTexts[] = {
    {19001, "Select objects"},
    {19002, "First point"},
    {19003, "Next point (Enter to end)"},
    {19004, "Centre"},
    {19005, "Point on the circle"},
    {19006, "Second point"},
    {19007, "Third point"},
    {19008, "Start point"},
    {19009, "End point"},
    {19010, "Point on the arc"},
    {19011, "First corner"},
    {19012, "Opposite corner"},
    {19013, "Insertion point"},
    {19014, "Base point"},
    {19015, "Target point"},
    {19016, "Rotation angle"},
    {19017, "Position of the dimension line"},
    {19018, "Pick an entity"},
    {19019, "Block name"},
    {19020, "Text"},
    {19021, "Height"},
    {19022, "Angle"},
    {19023, "Layer"},
    {19024, "Line style"},
    {19025, "Colour"},
    {19026, "By layer"},
    {19027, "Entity properties"},
    {19028, "Grid"},
    {19029, "Show grid"},
    {19030, "Origin"},
    {19031, "Step"},
    {19032, "Block"},
    {19033, "Scale"},
    {19034, "Alignment"},
    {19035, "Fit to page"},
    {19036, "Scale 1:1"},
    {19037, "Width"},
    {19038, "Radius"},
    {19039, "Loading the drawing"},
    {19040, "Point"},
    {19041, "Line"},
    {19042, "Polyline"},
    {19043, "Circle"},
    {19044, "Arc"},
    {19045, "Block insert"},
    {19046, "Hatch"},
    {19047, "Rectangle"},
    {19048, "Dimension"},
    {19049, "Closed"},
    {19050, "Own text"},
    {19051, "The point lies outside the usable zone and was not accepted."},
    {19101, "Print"},
    {19102, "Zoom to the whole drawing"},
    {19103, "Zoom window"},
    {19104, "Pan"},
    {19105, "Zoom in"},
    {19106, "Zoom out"},
    {19107, "Previous view"},
    {19108, "Undo"},
    {19109, "Redo"},
    {19110, "Line"},
    {19111, "Polyline"},
    {19112, "Circle: centre and radius"},
    {19113, "Circle: 2 points"},
    {19114, "Circle: 3 points"},
    {19115, "Arc: centre, start, end"},
    {19116, "Arc: start, end, middle"},
    {19117, "Arc: start, middle, end"},
    {19118, "Rectangle"},
    {19119, "Horizontal dimension"},
    {19120, "Vertical dimension"},
    {19121, "Parallel dimension"},
    {19122, "Angular dimension"},
    {19123, "Radius dimension"},
    {19124, "Diameter dimension"},
    {19125, "Ordinate dimension"},
    {19126, "Text"},
    {19127, "Insert block"},
    {19128, "Entity properties"},
    {19129, "Copy"},
    {19130, "Move"},
    {19131, "Rotate"},
    {19132, "Erase"},
    {19133, "Explode"},
    {19134, "Create block"},
    {19135, "Grid"},
    {19136, "Snaps off"},
    {19137, "Snap to the grid"},
    {19138, "Polar snap"},
    {19139, "Snap to the nearest point"},
    {19140, "Snap to end points"},
    {19141, "Snap to midpoints"},
    {19142, "Snap to intersections"},
    {19143, "Snap to centres"},
    {19901, "The file does not exist."},
    {19902, "The file is not a drawing of this program."},
    {19903, "The drawing file is damaged or incomplete."},
    {19904, "The file cannot be read."},
    {19905, "The drawing cannot be saved."},
    {19906, "The drawing was written by a newer version of the program."},
    {19907, "The DXF file is damaged or incomplete."},
    {19908, "The DXF file is too large."},
    {19909, "The DXF file uses units other than millimetres."},
    {19910, "The drawing is too complex: its blocks stand for more than 10 million objects."},
    {19911, "The disk is full."},
    {19912, "Some entities of the DXF file are not drawn."},
    {19913, "The drawing's units were converted to millimetres."},
    {19914, "The group code at pair %1 has no value."},
    {19915, "Invalid group code at pair %1."},
    {19916, "Value too long at pair %1."},
    {19917, "The file ends inside a section."},
    {19918, "The file has no EOF marker."},
    {19919, "A section is not closed before pair %1."},
    {19920, "ENDSEC is missing before EOF."},
    {19921, "Count %1 out of range in %2."},
    {19922, "Count %1 larger than the data in %2."},
    {19923, "A polyline has more than %1 vertices."},
    {19924, "More entities, vertices or inserts than an import takes."},
    {19925, "The file cannot be read as a DXF drawing."},
    {19926, "The binary file ends inside group %1."},
    {19927, "Group code %1 of no known type at group %2."},
    {19928, "Entities skipped: %1, the first at line %2."},
    {19929, "Entities skipped: %1."},
    {19930, "The file's unit: inches."},
    {19931, "The file's unit: feet."},
    {19932, "The file's unit: miles."},
    {19933, "The file's unit: centimetres."},
    {19934, "The file's unit: metres."},
    {19935, "The file's unit: kilometres."},
    {19936, "The file's unit: microinches."},
    {19937, "The file's unit: mils."},
    {19938, "The file's unit: yards."},
    {19939, "The file's unit: angstroms."},
    {19940, "The file's unit: nanometres."},
    {19941, "The file's unit: microns."},
    {19942, "The file's unit: decimetres."},
    {19943, "The file's unit: decametres."},
    {19944, "The file's unit: hectometres."},
    {19945, "Some entities of the drawing lie more than 1000 km from the origin and were left out."},
    {19950, "Some hatch patterns of the drawing were longer than a drawing keeps: only their first 256 lines, "
            "with 64 dashes each at most, were kept."},
    {19960, "With numbers that cannot be read, or more than 1000 km from the origin: %1."},
    {19961, "In paper space, which is not drawn: %1."},
    {19962, "Of kinds that are not drawn: %1 (%2)."},
    {19963, "The drawing file is too large."},
    {19964, "The file holds %1 MB; a drawing file holds at most %2 MB."},
};

// Pairs a command code with the id of its text instead of the text itself, so that the wording can
// still come from the message handler before the English is used.
struct CommandText {
    int code;
    // Must also be an id in kTexts, or the command has no English fallback; the ids used here run
    // from 19101 to 19143 and each has its entry there.
    int id;
};

// A new command needs a row here and a text in kTexts. The order of rows does not matter to the
// search, but if a code were listed twice only the first row would count.
constexpr CommandText kCommands[] = {
    {cmd::Print, 19101},
    {cmd::ZoomAll, 19102},
    {cmd::ZoomWindow, 19103},
    {cmd::Pan, 19104},
    {cmd::ZoomIn, 19105},
    {cmd::ZoomOut, 19106},
    {cmd::ZoomPrevious, 19107},
    {cmd::Undo, 19108},
    {cmd::Redo, 19109},
    {cmd::Line, 19110},
    {cmd::Polyline, 19111},
    {cmd::CircleCentreRadius, 19112},
    {cmd::Circle2Points, 19113},
    {cmd::Circle3Points, 19114},
    {cmd::ArcCentreStartEnd, 19115},
    {cmd::ArcStartEndMid, 19116},
    {cmd::ArcStartMidEnd, 19117},
    {cmd::Rectangle, 19118},
    {cmd::DimHorizontal, 19119},
    {cmd::DimVertical, 19120},
    {cmd::DimParallel, 19121},
    {cmd::DimAngular, 19122},
    {cmd::DimRadial, 19123},
    {cmd::DimDiameter, 19124},
    {cmd::DimOrdinate, 19125},
    {cmd::Text, 19126},
    {cmd::InsertBlock, 19127},
    {cmd::Properties, 19128},
    {cmd::Copy, 19129},
    {cmd::Move, 19130},
    {cmd::Rotate, 19131},
    {cmd::Erase, 19132},
    {cmd::Explode, 19133},
    {cmd::MakeBlock, 19134},
    {cmd::Grid, 19135},
    {cmd::SnapOff, 19136},
    {cmd::SnapGrid, 19137},
    {cmd::SnapPolar, 19138},
    {cmd::SnapNearest, 19139},
    {cmd::SnapEnd, 19140},
    {cmd::SnapMid, 19141},
    {cmd::SnapIntersection, 19142},
    {cmd::SnapCentre, 19143},
};

}  // namespace

// Returns the text as stored, with place markers such as %1 and %2 still in it; whoever shows the
// text has to fill them in, for example with QString::arg. For 19921 that means a count for %1 and
// a place for %2.
QString builtinText(int id)
{
    // A linear scan, so the ids need not be sorted and may have gaps, such as the one between
    // 19051 and 19101. A switch to binary search would make the order of the table a rule.
    const auto it = std::find_if(std::begin(kTexts), std::end(kTexts), [id](const Text& t) { return t.id == id; });
    // An unknown id gives a null QString, for which isEmpty() is true, and Engine::text passes it
    // on unchanged. The end test has to come first, since the end iterator must not be
    // dereferenced.
    return it == std::end(kTexts) ? QString() : QString::fromUtf8(it->en);
}

// Gives only the id, without asking the handler or touching the engine, so it can be called before
// any document or handler exists.
int commandTextId(int code)
{
    for (const CommandText& c : kCommands)
        if (c.code == code)
            return c.id;
    // 0 means that the code has no text. No entry of kTexts uses 0, so passing it on to
    // builtinText gives an empty string, not the text of another command.
    return 0;
}

}  // namespace cad
