#include "drawing/Documento.h"

#include "platform/cad/vl.h"

namespace tavix::Grafica {

SulDocumento::SulDocumento(int hDwg) : prima_(vlDocGetActive())
{
    if (hDwg > 0 && hDwg != prima_)
        vlDocSetActive(hDwg);
}

SulDocumento::~SulDocumento()
{
    // A document deleted in the scope cannot come back: the engine refuses
    // it and what the scope left active stays so.
    if (prima_ > 0 && vlDocGetActive() != prima_)
        vlDocSetActive(prima_);
}

}  // namespace tavix::Grafica
