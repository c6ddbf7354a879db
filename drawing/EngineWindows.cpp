/*
 * Builds the engine window, toolbars and status bar inside a drawing window's form, and routes the
 * engine's messages to the window they concern. Each creator registers its handler first, then
 * creates the bars and lastly the engine window, and stores the resulting offsets in the window's
 * VistaMotore, which ResizeVecWindow reads later. The registry holds plain pointers to the window,
 * its document and its VistaMotore, so all three must stay alive and at the same address until
 * FinestraChiusa is called.
 */
#include "drawing/EngineWindows.h"

#include "core/VarGlob.h"
#include "drawing/Handlers.h"
#include "drawing/Report.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <QScreen>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

namespace tavix::Grafica {

namespace {

// The handler of each drawing window, bound to the window's document; the
// engine calls one dispatcher, which hands each message to the handler of
// the window owning the document it is about.
struct Registrazione {
    // The key of the entry: Registra and FinestraChiusa find a window's entry by comparing this
    // pointer.
    const FinestraDisegno* finestra;
    // Read again at each message, so a handle put into hDwg after registration is found without
    // registering again.
    const Documento* documento;
    // Also read at each message: registration comes before vlWndCreate, so hVecWindow gets its
    // value only later.
    const VistaMotore* vista;
    cad::MsgHandler gestore;
};
using Registro = std::vector<Registrazione>;

// The dispatcher installed in the engine holds the registry; once anything
// else replaces it in the engine, the registry (and every window it knew)
// is gone with it.
std::weak_ptr<Registro> registroAttivo;

// The window owning doc: the one whose document it is, else the one whose
// engine window shows it (a temporary document of the window's own).
const Registrazione* Proprietario(const Registro& registro, int doc)
{
    // Without this test, doc 0 could match a window whose document has no handle yet.
    if (doc <= 0)
        return nullptr;
    // The whole registry is searched by document before any engine window is compared, so a direct
    // owner wins over a window that merely shows the document.
    for (const Registrazione& r : registro)
        if (r.documento->hDwg == doc)
            return &r;
    // The null test matters: a registered window not yet created has a null hVecWindow too, and
    // would otherwise match a document shown nowhere.
    if (cad::EngineWindow* w = vlDocWindow(doc))
        for (const Registrazione& r : registro)
            if (r.vista->hVecWindow == w)
                return &r;
    return nullptr;
}

int Smista(const Registro& registro, int doc, int messaggio, int p1, int p2, double p3, double p4, const QString* p5)
{
    const Registrazione* r = Proprietario(registro, doc);
    // The engine's texts are the same for every window: any handler gives
    // them, also while no document exists yet.
    if (!r && messaggio == cad::msg::GetString && !registro.empty())
        r = &registro.back();
    // A window registered with an empty handler answers 0, the same as a document nobody owns.
    if (!r || !r->gestore)
        return 0;
    // A copy: the handler may close its window, which forgets it.
    const cad::MsgHandler gestore = r->gestore;
    // r must not be used from here on: the handler may open or close a window, which changes the
    // vector r points into.
    return gestore(doc, messaggio, p1, p2, p3, p4, p5);
}

// Puts the window in the registry and installs the dispatcher again. Only the addresses of
// documento and vista are kept, so neither may be a temporary.
void Registra(const FinestraDisegno* finestra, const Documento& documento, const VistaMotore& vista,
              cad::MsgHandler gestore)
{
    // The lock gives null at the first registration and after the engine has dropped the
    // dispatcher; a new registry then starts with this window alone.
    std::shared_ptr<Registro> registro = registroAttivo.lock();
    if (!registro) {
        registro = std::make_shared<Registro>();
        registroAttivo = registro;
    }
    // A window that registers twice keeps one entry, with the new handler. It also moves to the
    // end, where Smista looks when a text is asked for without an owner.
    std::erase_if(*registro, [&](const Registrazione& r) { return r.finestra == finestra; });
    registro->push_back({finestra, &documento, &vista, std::move(gestore)});
    // The lambda's copy of the shared_ptr is what keeps the registry alive once this function
    // returns; registroAttivo holds only a weak reference.
    vlSetMsgHandler([registro](int doc, int m, int p1, int p2, double p3, double p4, const QString* p5) {
        return Smista(*registro, doc, m, p1, p2, p3, p4, p5);
    });
}

// Command codes of the toolbar buttons; 0 is a separator.
constexpr int kSep = 0;
constexpr int kVistaPannello[] = {kSep,
                                  cad::cmd::Print,
                                  kSep,
                                  cad::cmd::ZoomAll,
                                  cad::cmd::ZoomWindow,
                                  cad::cmd::ZoomIn,
                                  cad::cmd::ZoomOut,
                                  cad::cmd::Pan,
                                  cad::cmd::ZoomPrevious,
                                  kSep,
                                  cad::cmd::Undo,
                                  cad::cmd::Redo,
                                  kSep};
// The panel window's list without Print and the separator after it.
constexpr int kVistaModello[] = {kSep,
                                 cad::cmd::ZoomAll,
                                 cad::cmd::ZoomWindow,
                                 cad::cmd::ZoomIn,
                                 cad::cmd::ZoomOut,
                                 cad::cmd::Pan,
                                 cad::cmd::ZoomPrevious,
                                 kSep,
                                 cad::cmd::Undo,
                                 cad::cmd::Redo,
                                 kSep};
// Shared by the panel window and the model editor.
constexpr int kDisegno[] = {cad::cmd::Text,
                            kSep,
                            cad::cmd::Line,
                            cad::cmd::Polyline,
                            cad::cmd::CircleCentreRadius,
                            cad::cmd::Circle3Points,
                            cad::cmd::ArcCentreStartEnd,
                            cad::cmd::ArcStartMidEnd,
                            cad::cmd::Rectangle,
                            kSep,
                            cad::cmd::DimHorizontal,
                            cad::cmd::DimVertical,
                            cad::cmd::DimParallel,
                            cad::cmd::DimAngular,
                            cad::cmd::DimRadial,
                            cad::cmd::DimDiameter,
                            cad::cmd::DimOrdinate};
constexpr int kModificaPannello[] = {kSep,
                                     cad::cmd::Erase,
                                     cad::cmd::Move,
                                     cad::cmd::Copy,
                                     cad::cmd::Rotate,
                                     cad::cmd::Properties,
                                     cad::cmd::Explode,
                                     cad::cmd::MakeBlock};
// Unlike the panel window's list, this one has no MakeBlock.
constexpr int kModificaModello[] = {
    kSep, cad::cmd::Erase, cad::cmd::Move, cad::cmd::Copy, cad::cmd::Rotate, cad::cmd::Properties, cad::cmd::Explode};
constexpr int kSnapPannello[] = {kSep,
                                 cad::cmd::SnapGrid,
                                 cad::cmd::SnapPolar,
                                 cad::cmd::SnapEnd,
                                 cad::cmd::SnapMid,
                                 cad::cmd::SnapIntersection,
                                 cad::cmd::SnapCentre,
                                 cad::cmd::SnapNearest,
                                 cad::cmd::SnapOff};
// Unlike the panel window's list, this one has no grid or polar snap.
constexpr int kSnapModello[] = {kSep,
                                cad::cmd::SnapEnd,
                                cad::cmd::SnapMid,
                                cad::cmd::SnapIntersection,
                                cad::cmd::SnapCentre,
                                cad::cmd::SnapNearest,
                                cad::cmd::SnapOff};
constexpr int kBatteria[] = {cad::cmd::Print,
                             kSep,
                             cad::cmd::ZoomAll,
                             cad::cmd::ZoomWindow,
                             cad::cmd::ZoomIn,
                             cad::cmd::ZoomOut,
                             cad::cmd::Pan,
                             cad::cmd::ZoomPrevious,
                             kSep};

// The Compose button's bottom and the battery toolbar are 100 twips apart.
constexpr int kDistanzaBarraBatteria = 7;

// vlToolBarButton names no toolbar, so the place of this call among the vlToolBarCreate calls
// decides which toolbar gets the buttons. Taking the array by reference lets N follow its length.
template <std::size_t N>
void Bottoni(const int (&codici)[N])
{
    for (int c : codici)
        vlToolBarButton(c);
}

// A positive width given by the caller wins over the real screen. Without a form or a screen the
// answer is 0, which CreaBarre treats as a narrow screen.
int Schermo(QWidget* form, int larghezza)
{
    if (larghezza > 0)
        return larghezza;
    QScreen* s = form ? form->screen() : nullptr;
    return s ? s->geometry().width() : 0;
}

struct Creazione {
    // Stays null when the engine made no window; Creata turns that into the error box.
    cad::EngineWindow* finestra = nullptr;
    int VecTop = 0, StatBarHeight = 0;
};

// Lays out the bars shared by the panel window and the model editor: the view toolbar beside the
// form's own, then drawing, edit and snap side by side below. Each vlToolBarCreate reports the
// size the bar took, and the next bar is placed by it.
template <std::size_t A, std::size_t B, std::size_t C>
Creazione CreaBarre(QWidget* form, QSize toolbar1, int schermo, const int (&vista)[A], const int (&modifica)[B],
                    const int (&snap)[C], QSize vuotaLarga, int stile)
{
    Creazione c;
    int w = 0, h = 0;
    // The second row starts at the height of the form's own toolbar; the height reported for the
    // view toolbar plays no part.
    const int Y2 = toolbar1.height();
    vlToolBarCreate(form, barra::Vista, 10 + toolbar1.width(), -1, 200, 28, w, h);
    Bottoni(vista);
    int W1 = 0, W2 = 0, W3 = 0, H3 = 0;
    vlToolBarCreate(form, barra::Disegno, 0, Y2, 300, 28, W1, h);
    Bottoni(kDisegno);
    vlToolBarCreate(form, barra::Modifica, W1, Y2, 400, 28, W2, h);
    Bottoni(modifica);
    // With W1 = 300 and W2 = 160 the snap toolbar starts at x = 460.
    vlToolBarCreate(form, barra::Snap, W1 + W2, Y2, 250, 28, W3, H3);
    Bottoni(snap);
    int T = Y2, H4 = 0;
    // Exactly 801 still counts as narrow. There the empty toolbar goes under the snap toolbar:
    // with Y2 = 30, H3 = 28 and H4 = 1, T becomes 58 and VecTop 59.
    if (schermo > 801) {
        vlToolBarCreate(form, barra::Vuota, W1 + W2 + W3, Y2, vuotaLarga.width(), vuotaLarga.height(), w, H4);
    } else {
        T = Y2 + H3;
        vlToolBarCreate(form, barra::Vuota, 0, T, -1, 1, w, H4);
    }
    c.VecTop = T + H4;
    vlStatBarCreate(form, c.StatBarHeight);
    // Position and size are provisional; ResizeVecWindow moves the window below the bars.
    c.finestra = vlWndCreate(form, stile, 0, 0, 400, 300);
    return c;
}

// On failure the bars and the registration stay in place, so the window must still go through
// FinestraChiusa.
bool Creata(const Creazione& c, const char* procedura)
{
    if (c.finestra)
        return true;
    Segnala(procedura, errgrafica::MotoreFallito, QStringLiteral("The drawing window could not be created"));
    return false;
}

// A form of 800 by 600 with left 0, top 60 and a status bar of 20 gives an engine window of 800 by
// 520.
void Adatta(QWidget* form, cad::EngineWindow* finestra, int left, int top, int statBar)
{
    if (!finestra)
        return;
    int W = 0, H = 0;
    vlGetWinSize(form, W, H);
    if (W <= 0 || H <= 0)
        return;
    vlWndResize(finestra, left, top, W - left, H - top - statBar);
    vlStatBarResize();
}

}  // namespace

// Registering comes first so that texts the engine asks for while the bars are being built already
// find a handler.
bool CreateVecWindow(FinestraPannello& f, VistaMotore& vista, const Documento& documento, cad::MsgHandler gestore,
                     int larghezzaSchermo)
{
    Registra(&f, documento, vista, std::move(gestore));
    const Creazione c = CreaBarre(f.form(), f.toolbar1Size(), Schermo(f.form(), larghezzaSchermo), kVistaPannello,
                                  kModificaPannello, kSnapPannello, QSize(-1, 1), 0);
    // Written on failure too: hVecWindow is then null and ResizeVecWindow does nothing.
    vista.VecLeft = 0;
    vista.VecTop = c.VecTop;
    vista.StatBarHeight = c.StatBarHeight;
    vista.hVecWindow = c.finestra;
    return Creata(c, "CreateVecWindow");
}

// Differs from CreateVecWindow in its shorter button lists, the fixed width of 250 for the empty
// toolbar on a wide screen, and the window style.
bool CreateVecWindowModelli(FinestraModello& f, VistaMotore& vista, const Documento& documento, cad::MsgHandler gestore,
                            int larghezzaSchermo)
{
    Registra(&f, documento, vista, std::move(gestore));
    const Creazione c = CreaBarre(f.form(), f.toolbar1Size(), Schermo(f.form(), larghezzaSchermo), kVistaModello,
                                  kModificaModello, kSnapModello, QSize(250, 1), 13);
    vista.VecLeft = 0;
    vista.VecTop = c.VecTop;
    vista.StatBarHeight = c.StatBarHeight;
    vista.hVecWindow = c.finestra;
    return Creata(c, "CreateVecWindowModelli");
}

bool CreateVecWindowBatteria(FinestraBatteria& f, VistaMotore& vista, const Documento& documento,
                             cad::MsgHandler gestore)
{
    Registra(&f, documento, vista, std::move(gestore));
    QWidget* form = f.form();
    // The engine gives these buttons to the next toolbar created in the form.
    Bottoni(kBatteria);
    // At 96 dpi a pixel is 15 twips, so 100 twips are 6.67 pixels, held as 7. A button bottom at
    // 40 puts the toolbar at 47, and a reported height of 28 puts the engine window at 75.
    const int Y = f.cmdComponiBottom() + kDistanzaBarraBatteria;
    int w = 0, H = 0;
    vlToolBarCreate(form, barra::Disegno, 0, Y, -1, 28, w, H);
    vista.VecLeft = 0;
    vista.VecTop = Y + H;
    vlStatBarCreate(form, vista.StatBarHeight);
    vista.hVecWindow = vlWndCreate(form, 0, 0, 0, 400, 250);
    Creazione c;
    c.finestra = vista.hVecWindow;
    return Creata(c, "CreateVecWindowBatteria");
}

void ResizeVecWindow(FinestraDisegno& f, const VistaMotore& v)
{
    Adatta(f.form(), v.hVecWindow, v.VecLeft, v.VecTop, v.StatBarHeight);
}

void UpdateMainTitle(FinestraPannello& f, const QString& nomeFile)
{
    f.setCaption(nomeFile);
}

void UpdateModelliTitle(FinestraModello& finestra, const QString& nomeFile)
{
    if (!nomeFile.isEmpty())
        finestra.setCaption(nomeFile);
}

// Only compares the pointer and never follows it, so a window may call this while it is being
// destroyed. A second call, or one for an unknown window, removes nothing.
void FinestraChiusa(FinestraDisegno* finestra)
{
    // A late message of a closed window must reach no handler.
    const std::shared_ptr<Registro> registro = registroAttivo.lock();
    if (!registro)
        return;
    // The local shared_ptr keeps the vector valid to the end of the function, even when clearing
    // the engine's handler drops the dispatcher's own reference.
    std::erase_if(*registro, [&](const Registrazione& r) { return r.finestra == finestra; });
    if (registro->empty())
        vlSetMsgHandler(nullptr);
}

}  // namespace tavix::Grafica
