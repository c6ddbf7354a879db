// The commands of the drawing window by code. Each command lives in its own
// class under commands/ (a family of small ones may share a file) with a
// function that makes one; adding a command is adding that file and its
// line below.

#include "platform/cad/Codes.h"
#include "platform/cad/ui/Command.h"

#include <unordered_map>

// The single list of commands, written as a macro that takes another macro: X is applied to each
// pair of command code and maker function. It is expanded twice below, once for declarations and
// once for the table, so the two cannot drift apart. Each row but the last must end with a
// backslash, or the list stops there. Codes must be unique, because the table keeps only one entry
// per code.
#define CAD_UI_COMMANDS(X)                                                                                             \
    X(cmd::Line, makeLineCommand)                                                                                      \
    X(cmd::Polyline, makePolylineCommand)                                                                              \
    X(cmd::CircleCentreRadius, makeCircleCentreRadiusCommand)                                                          \
    X(cmd::Circle2Points, makeCircle2PointsCommand)                                                                    \
    X(cmd::Circle3Points, makeCircle3PointsCommand)                                                                    \
    X(cmd::ArcCentreStartEnd, makeArcCentreStartEndCommand)                                                            \
    X(cmd::ArcStartEndMid, makeArcStartEndMidCommand)                                                                  \
    X(cmd::ArcStartMidEnd, makeArcStartMidEndCommand)                                                                  \
    X(cmd::Rectangle, makeRectangleCommand)                                                                            \
    X(cmd::DimHorizontal, makeDimHorizontalCommand)                                                                    \
    X(cmd::DimVertical, makeDimVerticalCommand)                                                                        \
    X(cmd::DimParallel, makeDimParallelCommand)                                                                        \
    X(cmd::DimAngular, makeDimAngularCommand)                                                                          \
    X(cmd::DimRadial, makeDimRadialCommand)                                                                            \
    X(cmd::DimDiameter, makeDimDiameterCommand)                                                                        \
    X(cmd::DimOrdinate, makeDimOrdinateCommand)                                                                        \
    X(cmd::Text, makeTextCommand)                                                                                      \
    X(cmd::InsertBlock, makeInsertBlockCommand)                                                                        \
    X(cmd::Properties, makePropertiesCommand)                                                                          \
    X(cmd::Copy, makeCopyCommand)                                                                                      \
    X(cmd::Move, makeMoveCommand)                                                                                      \
    X(cmd::Rotate, makeRotateCommand)                                                                                  \
    X(cmd::Erase, makeEraseCommand)                                                                                    \
    X(cmd::Explode, makeExplodeCommand)                                                                                \
    X(cmd::MakeBlock, makeMakeBlockCommand)                                                                            \
    X(cmd::Undo, makeUndoCommand)                                                                                      \
    X(cmd::Redo, makeRedoCommand)                                                                                      \
    X(cmd::Grid, makeGridCommand)                                                                                      \
    X(cmd::Print, makePrintCommand)

namespace cad::ui {

// Each line declares the function its command's file defines...
#define CAD_UI_DECLARE(code, make) CommandPtr make();
// The row for cmd::Line becomes "CommandPtr makeLineCommand();" here. The declarations stand in
// cad::ui, so each maker must be defined in that namespace and not be static. A maker that is
// listed but not defined compiles and fails only at link time.
CAD_UI_COMMANDS(CAD_UI_DECLARE)
#undef CAD_UI_DECLARE

CommandPtr makeCommand(int code)
{
    // ...and enters it in the table.
#define CAD_UI_ENTRY(code, make) {code, &make},
    // Built once, on the first call. The row for cmd::Line becomes {cmd::Line, &makeLineCommand},
    // with a trailing comma that the initializer list allows. The table stores functions rather
    // than command objects, because a command keeps the points and state of its run and must not
    // be reused by the next one.
    static const std::unordered_map<int, CommandPtr (*)()> table{CAD_UI_COMMANDS(CAD_UI_ENTRY)};
#undef CAD_UI_ENTRY
    const auto it = table.find(code);
    // The maker is called here, on each request. An unknown code gives null, which is a normal
    // result: CommandRunner::execute() still offers such a code to the program's handler and then
    // stops.
    return it == table.end() ? nullptr : it->second();
}

}  // namespace cad::ui
