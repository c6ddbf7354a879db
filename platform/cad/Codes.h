#pragma once
// The engine's numbers, each named once: property ids (prop::), command
// codes (cmd::) and the messages the engine sends to the program's handler
// (msg::). The numbers are the engine's interface: drawings, the program
// and its message files rely on them, so a value never changes.

namespace cad {

// Property ids read and written by vlPropGet*/vlPropPut* (Properties.h).
// The object argument says which one: the document (-1), a page, a table
// entry or an entity handle. Entity ids are shared between the kinds that
// have the same field; several names may carry the same number.
namespace prop {
// ---- document (1-199) ----
constexpr int DocPath = 3;         // file name of the document
constexpr int DocExtentMinX = 12;  // extents of the active page (read only)
constexpr int DocExtentMaxX = 13;
constexpr int DocExtentMaxY = 14;
constexpr int DocPageColour = 32;  // background of the active page
constexpr int GridShow = 48;
constexpr int GridOriginX = 141, GridOriginY = 142;
constexpr int GridStepX = 143, GridStepY = 144;
constexpr int GridColour = 146;
constexpr int GridBoldX = 147, GridBoldY = 148;  // every how many steps a bold line
constexpr int GridBoldColour = 150;

// ---- page (201-299; object -1: the active page) ----
constexpr int PageName = 201, PageColour = 202;

// ---- layer (301-399) ----
constexpr int LayerName = 301, LayerColour = 302, LayerFill = 303, LayerWidth = 304, LayerVisible = 305,
              LayerLocked = 306;

// ---- text style (401-499) ----
constexpr int TextStyleName = 401, TextStyleFont = 402, TextStyleFilled = 408, TextStyleByLines = 412;

// ---- line style (501-599) ----
constexpr int LineStyleName = 501, LineStyleDescription = 502;

// ---- dimension style (601-699); the values 602-621 are numbers ----
constexpr int DimStyleName = 601;
constexpr int DimStyleFirstValue = 602, DimStyleLastValue = 621;
constexpr int DimArrowLength = 603, DimArrowHeight = 604;
constexpr int DimExtOffset = 605, DimExtExtension = 606;  // extension lines: gap from the point, reach past the line
constexpr int DimTextHeight = 610, DimDecimals = 611, DimTextGap = 613, DimRounding = 621;
// Zeros left out of the value: 4 the leading zero before the decimal point,
// 8 trailing zeros after it (DXF's $DIMZIN bits). 0 keeps every zero.
constexpr int DimZeroSuppression = 614;
// Decimals of an angle plus one; 0: the same as of a length (611).
constexpr int DimAngleDecimals = 615;
// The factor a measured length is shown times; 0 stands for 1 (a style
// without it). A drawing converted from another unit keeps showing its
// lengths in that unit through it.
constexpr int DimLinearFactor = 616;
// The ends of the dimension line, one of arrow::.
constexpr int DimArrowKind = 617;
namespace arrow {
constexpr int Filled = 0, Tick = 1, Open = 2, Dot = 3, None = 4;
}

// ---- hatch style (701-799) ----
constexpr int HatchStyleName = 701, HatchStyleDefinition = 702;

// ---- block (901-999) ----
constexpr int BlockName = 901;
constexpr int BlockWidth = 902, BlockHeight = 903;  // of the block's drawn extents (read only)
constexpr int BlockBaseX = 904, BlockBaseY = 905;   // read only

// ---- entity, every kind (20001-22399) ----
constexpr int EntityFirst = 20001, EntityLast = 22399;
constexpr int EntKind = 20001;                         // read only; the kinds are cad::Kind
constexpr int EntLayer = 20004, EntLineStyle = 20005;  // table indexes
constexpr int EntPage = 20006;
constexpr int EntColour = 20008;
constexpr int EntBoxMinX = 20011, EntBoxMinY = 20012, EntBoxMaxX = 20013, EntBoxMaxY = 20014;  // read only
constexpr int EntOwnColour = 20022;  // 1: the entity's colour, 0: its layer's

// ---- point ----
constexpr int PointX = 20101, PointY = 20102;
// ---- line ----
constexpr int LineX1 = 20101, LineY1 = 20102, LineX2 = 20103, LineY2 = 20104;
// ---- polyline; the vertex ids act on the current vertex ----
constexpr int PolyClosed = 20201, PolySmooth = 20202, PolyRadius = 20205;
constexpr int PolyVertexCount = 20206;  // read only
constexpr int PolyCurrentVertex = 20207;
constexpr int VertexX = 20212, VertexY = 20213, VertexRadius = 20214, VertexBulge = 20216;
// ---- circle ----
constexpr int CircleX = 20301, CircleY = 20302, CircleRadius = 20303;
// ---- arc (start and signed sweep in radians) ----
constexpr int ArcX = 20401, ArcY = 20402, ArcRadius = 20403, ArcStart = 20413, ArcSweep = 20414;
// ---- text ----
constexpr int TextX = 20701, TextY = 20702, TextString = 20703, TextStyleIndex = 20705, TextHeight = 20706,
              TextWidthScale = 20707, TextAlign = 20708, TextAngle = 20709;
// ---- block insert ----
constexpr int InsertX = 20801, InsertY = 20802, InsertBlock = 20803, InsertAngle = 20804, InsertScaleX = 20805,
              InsertScaleY = 20806;
// ---- hatch ----
constexpr int HatchStyleIndex = 20901, HatchScale = 20902, HatchAngle = 20903;
// ---- rectangle (centre, size, angle, corner radius) ----
constexpr int RectX = 21201, RectY = 21202, RectWidth = 21203, RectHeight = 21204, RectAngle = 21205,
              RectRadius = 21206;
// ---- dimension, every sub-kind ----
constexpr int DimStyleIndex = 22301;
constexpr int DimKind = 22302;  // read only; the sub-kinds are cad::DimType
constexpr int DimOwnText = 22303, DimText = 22304;
constexpr int DimTextX = 22305, DimTextY = 22306;  // text position
// horizontal, vertical, parallel
constexpr int DimLinX1 = 22321, DimLinY1 = 22322, DimLinX2 = 22323, DimLinY2 = 22324, DimLinPos = 22325;
// angular: centre, the two points, the arc's radius
constexpr int DimAngCx = 22341, DimAngCy = 22342, DimAngX1 = 22343, DimAngY1 = 22344, DimAngX2 = 22345,
              DimAngY2 = 22346, DimAngPos = 22347;
// radial: centre, point on the circle, text offset
constexpr int DimRadCx = 22361, DimRadCy = 22362, DimRadX = 22363, DimRadY = 22364, DimRadPos = 22365;
// diameter: centre, point on the circle
constexpr int DimDiaCx = 22371, DimDiaCy = 22372, DimDiaX = 22373, DimDiaY = 22374;
// ordinate: the point, which axis (-1: Y), the text's place
constexpr int DimOrdX = 22391, DimOrdY = 22392, DimOrdShowY = 22393, DimOrdTextX = 22394, DimOrdTextY = 22395;

// ---- the engine itself ----
constexpr int EngineTextReply = 30155;  // written by the handler of msg::GetString: the text asked for
}  // namespace prop

// Command codes, run by vlExecute and shown on toolbar buttons.
namespace cmd {
constexpr int New = 17001, Open = 17002, Save = 17003;
constexpr int DocumentClosed = 17006;  // the program ran it after deleting a document; nothing to do
constexpr int Print = 17031;
constexpr int ZoomAll = 17051, ZoomWindow = 17052, Pan = 17053, ZoomIn = 17055, ZoomOut = 17056, ZoomPrevious = 17061;
// Drawing, text and dimension commands lie in DrawFirst..Text.
constexpr int DrawFirst = 17110;
constexpr int Line = 17120, Polyline = 17130;
constexpr int CircleCentreRadius = 17140, Circle2Points = 17142, Circle3Points = 17143;
constexpr int ArcCentreStartEnd = 17150, ArcStartEndMid = 17153, ArcStartMidEnd = 17154;
constexpr int Rectangle = 17180;
constexpr int DimHorizontal = 17230, DimVertical = 17231, DimParallel = 17232, DimAngular = 17233, DimRadial = 17234,
              DimDiameter = 17235, DimOrdinate = 17236;
constexpr int Text = 17250;
constexpr int InsertBlock = 17280;
// Editing of the selection.
constexpr int Properties = 17401, Copy = 17402, Move = 17403, Rotate = 17404;
constexpr int EditLast = 17406;  // Copy..EditLast: copy, move, rotate and the engine's further edits
constexpr int Erase = 17407, Explode = 17408, MakeBlock = 17409;
constexpr int Undo = 17431, Redo = 17432;
constexpr int Grid = 17461;
// Snaps: SnapOff turns every snap off, the others toggle one.
constexpr int SnapOff = 17502, SnapGrid = 17503, SnapPolar = 17504, SnapNearest = 17513, SnapEnd = 17514,
              SnapMid = 17515, SnapIntersection = 17516, SnapCentre = 17517;
constexpr int SnapFirst = SnapOff, SnapLast = SnapCentre;
}  // namespace cmd

// Messages the engine sends to the handler (the window layer sends all but
// GetString). P1..P5 are the handler's parameters.
namespace msg {
constexpr int GetString = 1;   // P1: text id; the answer goes to prop::EngineTextReply
constexpr int Error = 2;       // P1 1: cannot add P2 (P5 text); 2: cannot delete P2
constexpr int ObjActive = 13;  // P1 1: page P2 became active
constexpr int EntAdd = 14;     // entity P2 of kind P1 was added
constexpr int EntDelete = 15;  // entity P2 is about to be erased
constexpr int EntSelect = 16;  // entity P2 is about to join the selection
constexpr int EntCopy = 20, EntMove = 21, EntRotate = 22, EntScale = 23, EntMirror = 24;  // entity P2 is about to be …
constexpr int EntErase = 25, EntExplode = 26;
constexpr int EntPropDlg = 27;   // the property dialog of entity P2 is about to open
constexpr int LButtonDown = 43;  // point (P3, P4) entered
constexpr int RButtonDown = 45;  // a selection phase ended
constexpr int CmdOpen = 52;      // command P1 begins
constexpr int CmdClose = 53;     // a command ends (done or cancelled)
constexpr int MenuEdit = 61;     // the edit menu for entity P2
constexpr int Execute = 100;     // command P1 is about to run (P2: a further value)
constexpr int Executed = 101;    // command P1 has run
constexpr int DwgSelect = 105, DwgLoaded = 107, DwgSaved = 109;
constexpr int DwgUpdate = 110;   // a change ended (also undo and redo)
constexpr int CloseQuery = 124;  // the engine would close a drawing
constexpr int GripSelect = 161;  // a grip drag of entity P1 (P2) begins at (P3, P4)
constexpr int GripDrag = 162;    // entity P1 (P2) is about to be dragged
constexpr int GripMove = 163;    // the drag ended at (P3, P4), already applied
}  // namespace msg

}  // namespace cad
