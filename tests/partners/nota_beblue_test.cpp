// The note of the cashback sales' CPFs: a note that is there but cannot be read is never
// rewritten with only the new line, which would drop the other pending sales' CPFs.
#include "partners/cashback/nota_beblue.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(NotaBeBlue, ANoteThatCannotBeReadIsNotRewritten) {
    EstacaoTemporaria estacao;
    const QString nota = caminho(frmMain().PastaPDV, "BEBLUE_" + QString::number(frmMain().NumeroPDV) + ".PND");
    ASSERT_TRUE(AnoteCPFsVendaBeBlue("S-1", {"52998224725", "11144477735"}));
    ASSERT_TRUE(AnoteCPFsVendaBeBlue("S-2", {"11144477735", ""}));
    ASSERT_TRUE(QFile::exists(nota));

    // Its name leads to a folder: the note is there, its lines cannot be read.
    const QString guardada = nota + ".GUARDADA";
    const QString pasta = caminho(estacao.pasta(), "NAO_E_NOTA");
    ASSERT_TRUE(QFile::rename(nota, guardada));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::link(pasta, nota));
    EXPECT_FALSE(AnoteCPFsVendaBeBlue("S-3", {"52998224725", ""}));
    EsquecaCPFsVendaBeBlue("S-1");
    EXPECT_TRUE(QFileInfo(nota).isSymLink()) << "written over";

    ASSERT_TRUE(QFile::remove(nota));
    ASSERT_TRUE(QFile::rename(guardada, nota));
    CPFsVendaBeBlue cpfs;
    ASSERT_TRUE(LeiaCPFsVendaBeBlue("S-1", cpfs));
    EXPECT_EQ(cpfs.cliente, "52998224725");
    EXPECT_EQ(cpfs.vendedor, "11144477735");
    ASSERT_TRUE(LeiaCPFsVendaBeBlue("S-2", cpfs));
    EXPECT_EQ(cpfs.cliente, "11144477735");
    EXPECT_FALSE(LeiaCPFsVendaBeBlue("S-3", cpfs));
    // Readable again, it is written as before.
    EXPECT_TRUE(AnoteCPFsVendaBeBlue("S-3", {"52998224725", ""}));
    EXPECT_TRUE(LeiaCPFsVendaBeBlue("S-2", cpfs));
    EXPECT_TRUE(LeiaCPFsVendaBeBlue("S-3", cpfs));
}

}  // namespace
