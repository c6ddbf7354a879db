# Sources of the engine library, shared by the main build and the separate
# fuzzing build (platform/cad/fuzz).
set(CAD_ENGINE_SOURCES
  Geometry.cpp Tables.cpp Shapes.cpp StrokeFont.cpp DimensionLayout.cpp
  Document.cpp Properties.cpp Clipboard.cpp NativeFile.cpp HeapRoom.cpp
  Engine.cpp EngineTexts.cpp vl.cpp
  # The DXF reader stays behind our own importer (DxfImport.h), whose
  # reading is split by the parts of a drawing (DxfReader.h).
  DxfImport.cpp DxfScan.cpp DxfHeaderTables.cpp DxfBlocks.cpp DxfEntities.cpp
  DxfHatches.cpp DxfDimText.cpp DxfBinary.cpp DxfLegacy.cpp DxfLeftOut.cpp HatchPatterns.cpp
  Spline.cpp MTextLayout.cpp
  cad.qrc)
