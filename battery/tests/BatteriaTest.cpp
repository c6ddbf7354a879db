// The battery's rules without a window: the panel types, the listing of a
// projects folder, insert with the height rule, remove, up, down, and the
// enabling of the window's commands.

#include "battery/Batteria.h"

#include "battery/tests/BatteryFixture.h"

using namespace tavix;
using namespace tavix::batteria;

namespace {

// Gives two ways to fill the battery under test: Elenca lists a folder, which fills ElencoFiles
// for Inserisci to search, while Batteria puts records straight into Quadri without any listing.
class Elenco : public batteria::test::BatteryTest {
protected:
    std::vector<Voce> Elenca(int tipo)
    {
        std::vector<Voce> voci;
        // The callback gets the entries one at a time in their final order, so voci shows what a
        // list in the window would show.
        ElencaPannelli(bat, progetti, tipo, [&](const Voce& v) { voci.push_back(v); });
        return voci;
    }
    static QStringList Testi(const std::vector<Voce>& voci)
    {
        QStringList t;
        for (const Voce& v : voci)
            t << v.testo;
        return t;
    }
    // A battery of records read from saved panels.
    void Batteria(std::initializer_list<QString> disegni)
    {
        bat.Quadri.clear();
        for (const QString& d : disegni)
            bat.Quadri.push_back(Record(d));
    }
    QStringList NomiBatteria() const { return Testi(VociBatteria(bat)); }
};

}  // namespace

TEST_F(Elenco, ListsTheSavedPanelsOfTheTypeSortedByName)
{
    SalvaPannello(QStringLiteral("b"), 1, 600, 2000, 0, QStringLiteral("Z-2"), QStringLiteral("Porta B"));
    SalvaPannello(QStringLiteral("A"), 1, 800, 2000, 0, QStringLiteral("Z-1"), QStringLiteral("Porta A"));
    SalvaPannello(QStringLiteral("c"), 2, 600, 2000);  // another type
    const QString maiuscolo = SalvaPannello(QStringLiteral("d"), 1, 600, 2000);
    // A data file named in upper case is listed all the same.
    ASSERT_TRUE(QFile::rename(Grafica::FileAssociato(maiuscolo), progetti + QStringLiteral("/d_PO.TVD")));
    // Crafted data files that are not listed.
    const QByteArray buono = leggi(Grafica::FileAssociato(progetti + QStringLiteral("/b_PO.tvx")));
    // Overwrites the first five bytes, so the header line is no longer the expected one.
    QByteArray estraneo = buono;
    estraneo.replace(0, 5, "Altro");
    scrivi(progetti + QStringLiteral("/e_PO.tvd"), estraneo);
    // A data file cut off after its first 36 lines.
    scrivi(progetti + QStringLiteral("/f_PO.tvd"), buono.split('\n').mid(0, 36).join('\n'));
    QByteArray dxf = buono;
    const int r2 = dxf.indexOf('\n') + 1;
    dxf.replace(r2, dxf.indexOf('\r', r2) - r2, QFile::encodeName(progetti + QStringLiteral("/b_PO.dxf")));
    scrivi(progetti + QStringLiteral("/g_PO.tvd"), dxf);
    ASSERT_TRUE(QDir(progetti).mkdir(QStringLiteral("sotto")));
    // A good panel one folder down: the listing does not go into subfolders.
    SalvaPannello(QStringLiteral("h"), 1, 600, 2000, 0, {}, {}, progetti + QStringLiteral("/sotto"));

    // Put in before listing, so that the empty Quadri checked below is the work of the listing.
    bat.Quadri.push_back(Record(progetti + QStringLiteral("/b_PO.tvx")));
    const std::vector<Voce> voci = Elenca(1);
    EXPECT_EQ(Testi(voci),
              (QStringList{QStringLiteral("A_PO.tvx"), QStringLiteral("b_PO.tvx"), QStringLiteral("d_PO.tvx")}));
    EXPECT_EQ(voci[0].rifZebo, QStringLiteral("Z-1"));
    EXPECT_EQ(voci[0].descr, QStringLiteral("Porta A"));
    EXPECT_EQ(voci[1].rifZebo, QStringLiteral("Z-2"));
    ASSERT_EQ(bat.ElencoFiles.size(), 3);
    // ElencoFiles counts from 1: entry 1 is A_PO, the panel 800 wide, the same one as voci[0].
    EXPECT_EQ(bat.ElencoFiles[1].Lpann, 800);
    EXPECT_EQ(bat.Quadri.size(), 0);  // listing empties the battery
    EXPECT_EQ(Testi(Elenca(2)), QStringList{QStringLiteral("c_PO.tvx")});
    // A type without saved panels gives an empty list, not a Failure.
    EXPECT_TRUE(Elenca(5).empty());
}

TEST_F(Elenco, EmptyOrMissingFolder)
{
    EXPECT_TRUE(Elenca(1).empty());
    // A stale entry: the missing folder throws, yet the old listing must be gone by then, so that
    // nothing can be inserted from it.
    bat.ElencoFiles.push_back({});
    EXPECT_THROW(ElencaPannelli(bat, path(QStringLiteral("manca")), 1, [](const Voce&) {}), Failure);
    EXPECT_EQ(bat.ElencoFiles.size(), 0);
}

TEST_F(Elenco, TypesAllowedInABatteryInTableOrder)
{
    std::vector<TipoPannello> tipi = TipiBatteria(*db_);
    ASSERT_EQ(tipi.size(), 6u);
    EXPECT_EQ(tipi[0].id, 1);
    EXPECT_EQ(tipi[0].nome, Mess(401));
    EXPECT_EQ(tipi[2].id, 9);
    EXPECT_EQ(tipi[4].id, 14);

    // NULL counts as not allowed. Type 1 drops out and type 3 comes in, so the count stays 6 and
    // the list now starts with 2, 3.
    db_->execute(QStringLiteral("UPDATE MappaPannelli SET Batteria = NULL WHERE IDpann = 1"));
    db_->execute(QStringLiteral("UPDATE MappaPannelli SET Batteria = 1 WHERE IDpann = 3"));
    tipi = TipiBatteria(*db_);
    ASSERT_EQ(tipi.size(), 6u);
    EXPECT_EQ(tipi[0].id, 2);
    EXPECT_EQ(tipi[1].id, 3);

    // An allowed type without a name message makes the whole call fail instead of being left out.
    db_->execute(QStringLiteral("UPDATE MappaPannelli SET imess = NULL WHERE IDpann = 9"));
    EXPECT_THROW(TipiBatteria(*db_), Failure);
    // With no type allowed the call fails too, rather than giving an empty list.
    db_->execute(QStringLiteral("UPDATE MappaPannelli SET Batteria = 0"));
    EXPECT_THROW(TipiBatteria(*db_), Failure);
}

TEST_F(Elenco, HeightRuleAgainstTheFirstPanel)
{
    const QString primo = SalvaPannello(QStringLiteral("p2000"), 1, 600, 2000);
    // The limit is 10 either way and belongs to the accepted range: against 2000, the heights 1990
    // and 2010 pass, while 1989.5 and 2010.5 are refused.
    const struct {
        const char* nome;
        double H;
        bool accolto;
    } casi[] = {{"p2010", 2010, true}, {"p2010_5", 2010.5, false}, {"p1989_5", 1989.5, false}, {"p1990", 1990, true}};
    for (const auto& c : casi)
        SalvaPannello(QString::fromLatin1(c.nome), 1, 600, c.H);
    Elenca(1);
    for (const auto& c : casi) {
        // Emptying Quadri leaves ElencoFiles as listed, so each case can insert again without a
        // new listing.
        bat.Quadri.clear();
        ASSERT_EQ(Inserisci(bat, QStringLiteral("P2000_PO.TVX ")).inseriti, 1);  // trimmed, without case
        const Inserimento e = Inserisci(bat, QString::fromLatin1(c.nome) + QStringLiteral("_PO.tvx"));
        EXPECT_EQ(e.rifiutato, !c.accolto) << c.nome;
        // A refused panel is not added: the battery still holds only the first one.
        EXPECT_EQ(bat.Quadri.size(), c.accolto ? 2 : 1) << c.nome;
    }
    // The first panel is never checked.
    bat.Quadri.clear();
    EXPECT_EQ(Inserisci(bat, QStringLiteral("p2010_5_PO.tvx")).inseriti, 1);
    // A name not in the listing inserts nothing and throws nothing.
    EXPECT_EQ(Inserisci(bat, QStringLiteral("nessuno.tvx")).inseriti, 0);
    (void)primo;
}

TEST_F(Elenco, TwiceGivesTwoEntriesAndRemoveTakesBoth)
{
    SalvaPannello(QStringLiteral("a"), 1, 600, 2000);
    SalvaPannello(QStringLiteral("b"), 1, 800, 2000);
    Elenca(1);
    Inserisci(bat, QStringLiteral("a_PO.tvx"));
    Inserisci(bat, QStringLiteral("b_PO.tvx"));
    Inserisci(bat, QStringLiteral("a_PO.tvx"));
    EXPECT_EQ(NomiBatteria(),
              (QStringList{QStringLiteral("a_PO.tvx"), QStringLiteral("b_PO.tvx"), QStringLiteral("a_PO.tvx")}));
    // Unlike Inserisci, Togli compares with case, so this name matches no entry.
    Togli(bat, QStringLiteral("A_PO.tvx"));  // exactly: nothing
    EXPECT_EQ(bat.Quadri.size(), 3);
    Togli(bat, QStringLiteral("a_PO.tvx"));
    EXPECT_EQ(NomiBatteria(), QStringList{QStringLiteral("b_PO.tvx")});
}

TEST_F(Elenco, UpAndDown)
{
    const QString a = SalvaPannello(QStringLiteral("a"), 1, 600, 2000);
    const QString b = SalvaPannello(QStringLiteral("b"), 1, 800, 2000);
    const QString c = SalvaPannello(QStringLiteral("c"), 1, 600, 2000);
    const QStringList abc{QStringLiteral("a_PO.tvx"), QStringLiteral("b_PO.tvx"), QStringLiteral("c_PO.tvx")};
    // The first two cases are the ends of the list, where the move does nothing; the last has the
    // wrong case and so finds no entry.
    const struct {
        bool su;
        const char* testo;
        QStringList atteso;
    } casi[] = {
        {true, "a_PO.tvx", abc},
        {false, "c_PO.tvx", abc},
        {true, "b_PO.tvx", {QStringLiteral("b_PO.tvx"), QStringLiteral("a_PO.tvx"), QStringLiteral("c_PO.tvx")}},
        {false, "b_PO.tvx", {QStringLiteral("a_PO.tvx"), QStringLiteral("c_PO.tvx"), QStringLiteral("b_PO.tvx")}},
        {true, "B_PO.tvx", abc},
    };
    for (const auto& k : casi) {
        // Su and Giu change the battery in place, so each case starts again from a, b, c.
        Batteria({a, b, c});
        if (k.su)
            Su(bat, QString::fromLatin1(k.testo));
        else
            Giu(bat, QString::fromLatin1(k.testo));
        EXPECT_EQ(NomiBatteria(), k.atteso) << k.su << k.testo;
    }
    // A missing drawing shows an empty name.
    ASSERT_TRUE(QFile::remove(b));
    Batteria({a, b});
    EXPECT_EQ(NomiBatteria(), (QStringList{QStringLiteral("a_PO.tvx"), QString()}));
}

TEST(Comandi, EnablingAfterEachCommand)
{
    // One digit for each command, 1 when enabled, in the order insert, remove, up, down, Compose,
    // Send: "100000" means that only insert is enabled.
    auto stato = [](const Comandi& c) {
        return QStringLiteral("%1%2%3%4%5%6").arg(c.ins).arg(c.togli).arg(c.su).arg(c.giu).arg(c.componi).arg(c.invia);
    };
    Comandi c;
    // Switched on beforehand, so that apertura() has something to clear.
    c.ins = c.togli = c.componi = true;
    c.apertura();
    EXPECT_EQ(stato(c), QStringLiteral("000000"));
    c.clickFile();
    EXPECT_EQ(stato(c), QStringLiteral("100000"));
    c.dopoInserimento(1);
    EXPECT_EQ(stato(c), QStringLiteral("000011"));
    c.clickBatteria();
    EXPECT_EQ(stato(c), QStringLiteral("011111"));
    // After a move, remove goes off until the next click in the battery, while up and down stay on
    // for repeated moves.
    c.dopoSpostamento();
    EXPECT_EQ(stato(c), QStringLiteral("001111"));
    c.clickBatteria();
    // The argument is the number of panels left: with 1 the battery can still be composed and
    // sent, with 0 everything goes off.
    c.dopoRimozione(1);
    EXPECT_EQ(stato(c), QStringLiteral("001111"));
    c.dopoRimozione(0);
    EXPECT_EQ(stato(c), QStringLiteral("000000"));
    c.clickFile();
    c.dopoInserimento(0);  // refused or nothing found on an empty battery
    EXPECT_EQ(stato(c), QStringLiteral("000000"));
    c.dopoApertura(2);
    c.clickBatteria();
    c.clickFile();
    // Emptying the battery keeps insert as the click on a file left it and switches the other five
    // off.
    c.svuotata();
    EXPECT_EQ(stato(c), QStringLiteral("100000"));
}
