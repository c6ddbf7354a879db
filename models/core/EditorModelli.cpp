#include "models/core/EditorModelli.h"

namespace tavix::modelli {

StatoEditor& Editor()
{
    static StatoEditor stato;
    return stato;
}

} // namespace tavix::modelli
