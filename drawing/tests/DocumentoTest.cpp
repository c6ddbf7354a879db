// The scope over a document: engine calls in it land in that document,
// and what was active comes back after it, however it ends.

#include "drawing/Documento.h"

#include "drawing/tests/Fixture.h"
#include "platform/cad/vl.h"

#include <stdexcept>

using namespace tavix;
using namespace tavix::Grafica;

namespace {

int Entita(int doc)
{
    return static_cast<int>(cad::Engine::instance().document(doc)->slotCount());
}

}  // namespace

class GraficaSulDocumentoTest : public test::BridgeTest {};

TEST_F(GraficaSulDocumentoTest, CallsLandInTheDocumentAndTheActiveOneComesBack)
{
    Documento a, b;
    a.hDwg = doc;  // the fixture's
    b.hDwg = vlFileNew(nullptr, QString());
    ASSERT_EQ(vlDocGetActive(), b.hDwg);
    {
        const SulDocumento attivo(a);
        EXPECT_EQ(vlDocGetActive(), a.hDwg);
        vlAddLine(0, 0, 10, 10);
        {
            const SulDocumento dentro(b);  // scopes nest
            vlAddCircle(0, 0, 5);
            vlAddCircle(0, 0, 6);
        }
        EXPECT_EQ(vlDocGetActive(), a.hDwg);
        const SulDocumento stesso(a);  // over the active one: nothing changes
        EXPECT_EQ(vlDocGetActive(), a.hDwg);
    }
    EXPECT_EQ(vlDocGetActive(), b.hDwg);
    EXPECT_EQ(Entita(a.hDwg), 1);
    EXPECT_EQ(Entita(b.hDwg), 2);

    // An exception leaving the scope puts the active document back too.
    try {
        const SulDocumento attivo(a);
        throw std::runtime_error("interrotto");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(vlDocGetActive(), b.hDwg);

    // Without a document nothing changes.
    {
        const SulDocumento nessuno(Documento{});
        EXPECT_EQ(vlDocGetActive(), b.hDwg);
    }
    EXPECT_EQ(vlDocGetActive(), b.hDwg);
}

TEST_F(GraficaSulDocumentoTest, ADocumentDeletedInTheScopeDoesNotComeBack)
{
    const int vecchio = doc;
    Documento d;
    d.hDwg = vlFileNew(nullptr, QString());
    vlDocSetActive(vecchio);
    {
        // The scope replaces the document that was active: the new one stays.
        const SulDocumento attivo(d);
        vlDocDelete(vecchio);
        vlDocSetActive(d.hDwg);
    }
    EXPECT_EQ(vlDocGetActive(), d.hDwg);
}
