#pragma once
// The message handler of the battery window's engine window, bound by the
// window to itself and its battery: the engine's texts come from the
// message file, Save is the program's (the battery's own Save), the caption
// follows the battery's name after a load or a save, and the engine's own
// close request is refused. Everything else the engine does itself.
//
// No exception leaves the handler: a failure shows the error box and the
// handler answers what it had decided so far.

#include <QString>

namespace tavix {
struct DatiMittente;
}

namespace tavix::Grafica {
class FinestraDisegno;
}

namespace tavix::batteria {

struct Batteria;

// 1 refuses the operation or marks it as done by the program; 0 lets the
// engine act. Save writes the battery with the sender's data mittente.
int DwgProcBatt(Batteria& b, const DatiMittente& mittente, Grafica::FinestraDisegno& finestra, int doc, int messaggio,
                int p1, int p2, double p3, double p4, const QString* p5);

}  // namespace tavix::batteria
