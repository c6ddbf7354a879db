/*
 * Holds the editor's run-long state in one shared object and switches the global SospendiModifiche
 * flag by scope.
 */
#include "models/core/EditorModelli.h"

#include "core/VarGlob.h"

namespace tavix::modelli {

StatoEditor& Editor()
{
    static StatoEditor stato;
    return stato;
}

ModificheSospese::ModificheSospese()
{
    Glob().SospendiModifiche = true;
}

ModificheSospese::~ModificheSospese()
{
    Glob().SospendiModifiche = false;
}

}  // namespace tavix::modelli
