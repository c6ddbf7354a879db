#include "platform/cad/EngineTexts.h"

#include <algorithm>
#include <iterator>

namespace cad {

namespace {

struct Text {
    int id;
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
};

struct CommandText {
    int code;
    int id;
};

constexpr CommandText kCommands[] = {
    {17031, 19101},
    {17051, 19102},
    {17052, 19103},
    {17053, 19104},
    {17055, 19105},
    {17056, 19106},
    {17061, 19107},
    {17431, 19108},
    {17432, 19109},
    {17120, 19110},
    {17130, 19111},
    {17140, 19112},
    {17142, 19113},
    {17143, 19114},
    {17150, 19115},
    {17153, 19116},
    {17154, 19117},
    {17180, 19118},
    {17230, 19119},
    {17231, 19120},
    {17232, 19121},
    {17233, 19122},
    {17234, 19123},
    {17235, 19124},
    {17236, 19125},
    {17250, 19126},
    {17280, 19127},
    {17401, 19128},
    {17402, 19129},
    {17403, 19130},
    {17404, 19131},
    {17407, 19132},
    {17408, 19133},
    {17409, 19134},
    {17461, 19135},
    {17502, 19136},
    {17503, 19137},
    {17504, 19138},
    {17513, 19139},
    {17514, 19140},
    {17515, 19141},
    {17516, 19142},
    {17517, 19143},
};

}  // namespace

QString builtinText(int id) {
    const auto it = std::find_if(std::begin(kTexts), std::end(kTexts), [id](const Text& t) { return t.id == id; });
    return it == std::end(kTexts) ? QString() : QString::fromUtf8(it->en);
}

int commandTextId(int code) {
    for (const CommandText& c : kCommands)
        if (c.code == code) return c.id;
    return 0;
}

}  // namespace cad
