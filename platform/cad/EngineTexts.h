#pragma once
// The engine's own texts: prompts, tooltips, dialog labels and file errors.
// Ids 19000-19999; the program's message files carry them under the id
// modulo 10000 (9000-9999), asked through msg::GetString.

#include <QString>

namespace cad {

namespace text {
// Prompts and labels
constexpr int SelectObjects = 19001, FirstPoint = 19002, NextPoint = 19003, Centre = 19004, CirclePoint = 19005,
              SecondPoint = 19006, ThirdPoint = 19007, StartPoint = 19008, EndPoint = 19009, ArcPoint = 19010,
              FirstCorner = 19011, OppositeCorner = 19012, InsertionPoint = 19013, BasePoint = 19014,
              TargetPoint = 19015, RotationAngle = 19016, DimLinePosition = 19017, PickEntity = 19018,
              BlockName = 19019, Text = 19020, Height = 19021, Angle = 19022, Layer = 19023, LineStyle = 19024,
              Colour = 19025, ByLayer = 19026, EntityProperties = 19027, Grid = 19028, ShowGrid = 19029, Origin = 19030,
              Step = 19031, Block = 19032, Scale = 19033, Alignment = 19034, FitToPage = 19035, Scale1to1 = 19036,
              Width = 19037, Radius = 19038, Loading = 19039;
// The program refused the point just entered (it keeps only points in its usable zone)
constexpr int PointRefused = 19051;
// Entity kind names 19040-19048, 19049 "Closed", 19050 "Own text"
constexpr int KindPoint = 19040, KindDimension = 19048, Closed = 19049, OwnText = 19050;
// File errors
constexpr int FileMissing = 19901, FileNotThisFormat = 19902, FileDamaged = 19903, FileUnreadable = 19904,
              FileNotSaved = 19905, FileNewerVersion = 19906, DxfDamaged = 19907, DxfTooLarge = 19908, DxfUnits = 19909,
              TooComplex = 19910, DiskFull = 19911, DxfSkipped = 19912;
// Loaded, with the drawing's unit (a reason, below) converted to millimetres
constexpr int DxfUnitsConverted = 19913;
// Why a DXF file was refused, or what its load left out: the reasons of a
// FileResult, their numbers as arguments
constexpr int DxfGroupWithoutValue = 19914, DxfBadGroupCode = 19915, DxfValueTooLong = 19916, DxfEndsInSection = 19917,
              DxfNoEof = 19918, DxfSectionNotClosed = 19919, DxfNoEndsecBeforeEof = 19920, DxfCountOutOfRange = 19921,
              DxfCountBeyondData = 19922, DxfTooManyVertices = 19923, DxfBeyondLimits = 19924, DxfUnreadable = 19925,
              DxfBinaryCut = 19926, DxfBinaryUnknownCode = 19927, SkippedFromLine = 19928, Skipped = 19929;
// The unit a DXF drawing was converted from, one text each
constexpr int UnitInches = 19930, UnitFeet = 19931, UnitMiles = 19932, UnitCentimetres = 19933, UnitMetres = 19934,
              UnitKilometres = 19935, UnitMicroinches = 19936, UnitMils = 19937, UnitYards = 19938,
              UnitAngstroms = 19939, UnitNanometres = 19940, UnitMicrons = 19941, UnitDecimetres = 19942,
              UnitDecametres = 19943, UnitHectometres = 19944;
// Loaded, with entities of the drawing beyond its range left out
constexpr int FileOutOfRange = 19945;
// Loaded, with hatch patterns longer than a drawing keeps cut to size
constexpr int HatchPatternsCut = 19950;
// The causes of the entities a DXF load did not draw, their count first
constexpr int SkippedUnreadable = 19960, SkippedInPaperSpace = 19961, SkippedKinds = 19962;
// A drawing file larger than any drawing: what is said, and its size and
// the limit in MB as the reason
constexpr int FileTooLarge = 19963, FileSizeBeyondLimit = 19964;
}  // namespace text

// The English text of an engine text id ("" for an unknown id).
QString builtinText(int id);
// Tooltip text id of a toolbar command code (0 when the code has none).
int commandTextId(int code);

}  // namespace cad
