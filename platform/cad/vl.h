#pragma once
// The program's calls into the drawing engine, one function per engine call,
// with the same names and argument order the program uses. Every call acts
// on the active document and its active page. Indexes are 0-based; entity
// handles start at 1; a negative answer means failure or "none". No call
// sends a message to the handler except msg::GetString (engine texts).
//
// This is the program's one door into the engine. Code above platform/
// calls these functions and uses the engine's types only as they appear
// here; of platform/cad it includes this header, the named codes and texts,
// and (the application alone needs it) the window layer's installer
// ui/Chrome.h. It never reaches cad::Engine or cad::Document: a call the
// program lacks is added here. Tests may go past it to reset or inspect the
// engine. tests/architecture checks the rule.

#include "platform/cad/Engine.h"

#include <QString>

#include <memory>

class QWidget;

namespace cad {
class UndoStep;
}

// ---- windows (drawn by the window layer; headless they fail) ----
cad::EngineWindow* vlWndCreate(QWidget* parent, int style, int x, int y, int w, int h);
int vlWndResize(cad::EngineWindow* wnd, int x, int y, int w, int h);
int vlGetWinSize(QWidget* form, int& w, int& h);
int vlToolBarCreate(QWidget* parent, int id, int x, int y, int sizeA, int sizeB, int& w, int& h);
int vlToolBarButton(int code);
// Enables (enable 1) or disables (0) the buttons of command code on the
// toolbars of form, for a command the form's window refuses for a while;
// answers how many buttons there are, 0 headless.
int vlToolBarButtonEnable(QWidget* form, int code, int enable);
int vlStatBarCreate(QWidget* parent, int& height);
int vlStatBarResize();
// 1 when a window layer is installed (the window calls can succeed), 0 headless.
int vlWndAvailable();

// ---- documents and files ----
int vlFileNew(cad::EngineWindow* wnd, const QString& templ);
int vlFileOpen(cad::EngineWindow* wnd, const QString& name);
int vlDocGetActive();
int vlDocSetActive(int doc);
int vlDocDelete(int doc);
// The engine window document doc was created in; nullptr for none (also
// headless, or when there is no such document).
cad::EngineWindow* vlDocWindow(int doc);
// type 1 native, 2 DXF. Answers 1 when loaded, 0 otherwise; the reason is
// in vlFileStatus() (for example "not this format" for an old drawing).
int vlFileLoad(int type, const QString& path);
int vlFileSave(int type, const QString& path);
// 1 when the file at path begins with the native drawing file's header.
int vlFileIsNative(const QString& path);
cad::FileResult vlFileStatus();
// Empties the undo history of the active document.
void vlUndoClear();
// One undo step for the program's own changes to the active document, for
// the life of the object: everything it changes meanwhile (a placement of
// templates, block and copies) is taken back by one undo, and redone by one
// redo. Changes the program makes with no step open are gathered until
// the next step, undo or redo, and go back together: two placements in a
// row would. Steps nest;
// one opened inside an engine command joins the command's step. Without an
// active document it does nothing.
class vlUndoStep {
public:
    vlUndoStep();
    ~vlUndoStep();
    vlUndoStep(const vlUndoStep&) = delete;
    vlUndoStep& operator=(const vlUndoStep&) = delete;

private:
    std::unique_ptr<cad::UndoStep> step_;
};

// ---- pages ----
int vlPageAdd(const QString& name, int paper, int orientation, double w, double h);
int vlPageActive(int mode, int n);
int vlPageIndex(const QString& name, int n);
int vlPageCount();

// ---- layers ----
int vlLayerAdd(const QString& name, double width, int colour, int fill);
int vlLayerIndex(const QString& name, int n);
int vlLayerActive(int index);

// ---- styles ----
int vlStLineAdd(const QString& name, const QString& description);
int vlStLineIndex(const QString& name, int n);
int vlStLineActive(int index);
int vlStLineCount();
int vlStLineDelete(int index);
int vlStTextIndex(const QString& name, int n);
int vlStTextReload();
int vlSetTextParam(int param, double value);
// All the text parameters of the active document at once, to keep and
// restore them around work that changes them. 0 without a document.
int vlGetTextParams(cad::TextParams& params);
int vlSetTextParams(const cad::TextParams& params);
int vlStDimAdd(const QString& name);
int vlStDimIndex(const QString& name, int n);
int vlStDimActive(int index);
int vlStHatchAdd(const QString& name, const QString& definition);
int vlStHatchIndex(const QString& name, int n);
int vlStHatchActive(int index);

// ---- entities (each answers the new entity, -1 on failure) ----
int vlAddLine(double x1, double y1, double x2, double y2);
int vlAddCircle(double xc, double yc, double r);
int vlAddArc(double xc, double yc, double r, double a1, double a2);
int vlAddArc3P(double x1, double y1, double x2, double y2, double x3, double y3);
int vlAddRect(double xc, double yc, double w, double h, double angle, double radius);
int vlPolylineBegin();
int vlVertex(double x, double y);
int vlVertexR(double x, double y, double r);
int vlAddPolyline(int kind, int closed);
int vlAddText(double x, double y, const QString& text);
int vlAddHatch(int entity, double scale, double angle);
int vlAddDimHor(double x1, double y1, double x2, double y2, double y);
int vlAddDimVer(double x1, double y1, double x2, double y2, double x);
int vlAddDimPar(double x1, double y1, double x2, double y2, double offset);
int vlAddDimAng(double xc, double yc, double x1, double y1, double x2, double y2, double radius);
int vlAddDimRad(double xc, double yc, double xr, double yr, double offset);
int vlAddDimDiam(double xc, double yc, double xr, double yr);
int vlAddDimOrd(double x, double y, double xText, double yText, int showY);
int vlAddBlockIns(int block, double x, double y, double angle, double sx, double sy);

// ---- walk and properties ----
// (6, 0, 0) first entity of the page, (6, 1, 0) first selected one,
// (7, 0, 0) the next; -1 at the end.
int vlGetEntity(int what, int selectedOnly, int reserved);
// 1 when the handle names an entity of the active document, 0 otherwise
// (unlike a property read, an unknown handle is not logged).
int vlEntValid(int entity);
int vlPropGetInt(int id, int object);
double vlPropGetDbl(int id, int object);
int vlPropGet(int id, int object, QString& value);
int vlPropPutInt(int id, int object, int value);
int vlPropPutDbl(int id, int object, double value);
int vlPropPut(int id, int object, const QString& value);

// ---- selection and editing (entity -1: the selection) ----
int vlSelect(int flag, int entity);
int vlErase(int entity);
int vlMove(int entity, double dx, double dy);
int vlCopy(int entity, double dx, double dy);
int vlMirror(int entity, double x1, double y1, double x2, double y2);
int vlExplode(int entity);
int vlCbCopy();
int vlCbPaste(double x, double y);

// ---- blocks ----
int vlBlockBegin();
int vlBlockAdd(const QString& name, double x, double y);
int vlBlockIndex(const QString& name, int n);
int vlBlockCount();
// The extents of block `index` (its geometry; texts and dimensions left
// out) relative to its base point. 0 when there is no such block or it is empty.
int vlBlockExtents(int index, double& x1, double& y1, double& x2, double& y2);
int vlBlockDelete(int index);

// ---- commands, view, messages ----
int vlExecute(int code);
int vlUpdate();
int vlRedraw();
int vlSetFocus();
// Makes the drawing box (x1, y1)-(x2, y2) of the active page visible in the
// window of the active document: a box already wholly in view changes
// nothing, else the window shows the whole drawing as zoom all does.
// 1 when the view changed, 0 when not (also headless or for an empty box).
int vlBringIntoView(double x1, double y1, double x2, double y2);
void vlSetMsgHandler(cad::MsgHandler handler);

// ---- progress ----
int vlIndicCreate(cad::EngineWindow* wnd, const QString& text);
int vlIndicSetRange(int low, int high);
int vlIndicStep();
int vlIndicDestroy();
