// The last stored document cancelled once; the documents of a period or a shift and the entries
// of a shift copied into temporary record files.
#include "cupom_teste.h"

#include "../data/arquivos_falhos.h"
#include "common/arquivo_texto.h"
#include "coupon/bd2reg_cupom.h"
#include "data/consulta.h"

#include <QFile>

namespace {

class CopiasCupom : public CupomTeste {
protected:
    // A document with the key, its items and payments, straight into the rows.
    void grave(int32_t chave, int32_t coo, const QString& data, int32_t caixa, int itens, int pagamentos,
               bool cancelado = false) {
        RegCupom c = cabecalho(coo);
        c.grave<"INDEXFIELD">(chave);
        c.grave<"DATA">(data);
        c.grave<"COD_CAIXA">(caixa);
        c.grave<"CANCELADO">(cancelado);
        for (int k = 0; k < 4; ++k) {
            c.grave<"FORMAPG_COD">(k < pagamentos ? k + 1 : -1, k);
            c.grave<"VALOR">(k < pagamentos ? Valor::deInteiro(10 * (k + 1)) : Valor(), k);
        }
        QVector<RegCupomProduto> lista;
        for (uint16_t n = 1; n <= itens; ++n) {
            RegCupomProduto r = item(n);
            r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            lista << r;
        }
        ASSERT_TRUE(GraveVendaSQL(c, lista, ContextoCupomSQL()));
    }
    QString temp(const QString& nome) const { return caminho(frmMain().PastaTemp, nome); }
    static QList<QByteArray> registrosDe(const QString& arquivo, int tamanho) {
        QFile f(arquivo);
        QList<QByteArray> r;
        if (!f.open(QIODevice::ReadOnly)) return r;
        const QByteArray b = f.readAll();
        for (int i = 0; i + tamanho <= b.size(); i += tamanho) r << b.mid(i, tamanho);
        return r;
    }
    void SetUp() override {
        CupomTeste::SetUp();
        QDir().mkpath(frmMain().PastaTemp);
    }
};

TEST_F(CopiasCupom, UltimoCupomCanceladoUmaVezSo) {
    EstadoMain& m = frmMain();
    // No document yet for this printer.
    EXPECT_FALSE(CancelarUltimoCupom(3, 0));
    EXPECT_EQ(operador_.textos.last(),
              QStringLiteral("Nenhum cupom fiscal foi emitido até o momento para o ECF \"") + m.NumeroSerieECF + "\"!");
    grave(10000001, 700, "15/03/2024", 7, 2, 1);
    grave(10000002, 701, "15/03/2024", 7, 2, 1);
    EXPECT_TRUE(CancelarUltimoCupom(3, 0));
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(10000002, c));
    EXPECT_TRUE(c.leia<"CANCELADO">());
    EXPECT_EQ(linhas("SELECT CHECKSUM, DATAHORA_ULTIMA_ALTERACAO FROM CUPOM_MAIN WHERE INDEXFIELD = 10000002").value(0),
              QString::number(Cupom_CalculeCodigoVerificacao(c)) + '|' +
                  QString::number(DataHoraToSegundos("15/03/2024", "10:30:00").parteInteira()));
    ASSERT_TRUE(LerCupomMainPorIndexField(10000001, c));
    EXPECT_FALSE(c.leia<"CANCELADO">());
    // A second attempt is refused with its message and changes nothing.
    EXPECT_FALSE(CancelarUltimoCupom(3, 0));
    EXPECT_EQ(operador_.textos.last(), QStringLiteral("O cupom fiscal nº 701 já foi cancelado anteriormente!"));
    // Another printer's documents are not this one's.
    m.NumeroSerieECF = "OUTRA";
    EXPECT_FALSE(CancelarUltimoCupom(3, 0));
    // The electronic-document modes take the key when given.
    m.ModoDFeAtivo = true;
    EXPECT_TRUE(CancelarUltimoCupom(3, 10000001));
    ASSERT_TRUE(LerCupomMainPorIndexField(10000001, c));
    EXPECT_TRUE(c.leia<"CANCELADO">());
    m.ModoDFeAtivo = false;
}

// Three items and two payments come as six rows of the join: one header with both payments and
// three items; a document without items gives its header alone; documents without a number,
// of another period or cancelled (when asked) are left out.
TEST_F(CopiasCupom, DocumentosDoPeriodoUmCabecalhoECadaItemUmaVez) {
    grave(10000001, 700, "14/03/2024", 7, 3, 2);
    grave(10000002, 701, "15/03/2024", 7, 0, 1);
    grave(10000003, 702, "15/03/2024", 8, 1, 3, true);
    grave(10000004, -1, "15/03/2024", 7, 1, 1);
    grave(10000005, 703, "16/03/2024", 7, 1, 1);
    // A row stored twice for one item (a retried insert of an older version): copied once.
    RegCupomProduto repetido = item(1);
    repetido.grave<"INDEXFIELD_CUPOM_MAIN">(10000003);
    ASSERT_TRUE(frmVendas_Main_SaveCupomProdutos(repetido));
    const int32_t d14 = DataToDiaSerial("14/03/2024"), d15 = DataToDiaSerial("15/03/2024");
    const QString cab = temp("CAB.TMP"), itens = temp("ITENS.TMP");
    ASSERT_TRUE(Flush_Cupom_ToDisk_PorPeriodo(d14, d15, cab, itens, false, true));
    const QList<QByteArray> cabs = registrosDe(cab, 344), its = registrosDe(itens, 308);
    ASSERT_EQ(cabs.size(), 3);
    ASSERT_EQ(its.size(), 4);
    const RegCupom primeiro = RegCupom::deBytes(cabs[0]);
    EXPECT_EQ(primeiro.chave(), 10000001);
    EXPECT_EQ(primeiro.leia<"FORMAPG_COD">(0), 1);
    EXPECT_EQ(primeiro.leia<"FORMAPG_COD">(1), 2);
    EXPECT_EQ(primeiro.leia<"VALOR">(1), Valor::deInteiro(20));
    EXPECT_EQ(primeiro.leia<"FORMAPG_COD">(2), -1);
    EXPECT_EQ(RegCupom::deBytes(cabs[1]).chave(), 10000002);
    EXPECT_EQ(RegCupom::deBytes(cabs[2]).chave(), 10000003);
    EXPECT_TRUE(RegCupom::deBytes(cabs[2]).leia<"CANCELADO">());
    QStringList vistos;
    for (const QByteArray& b : its) {
        const RegCupomProduto r = RegCupomProduto::deBytes(b);
        vistos << QString("%1/%2").arg(r.chave()).arg(r.leia<"NUMERO_ITEM">());
        EXPECT_TRUE(CupomProduto_VerifiqueIntegridade(r));
    }
    EXPECT_EQ(vistos, (QStringList{"10000001/1", "10000001/2", "10000001/3", "10000003/1"}));

    // Only the documents not cancelled; then by shift.
    ASSERT_TRUE(Flush_Cupom_ToDisk_PorPeriodo(d14, d15, cab, itens, true, false));
    EXPECT_EQ(registrosDe(cab, 344).size(), 2);
    EXPECT_EQ(registrosDe(itens, 308).size(), 3);
    ASSERT_TRUE(Flush_Cupom_ToDisk_PorCaixa(8, cab, itens, false, false));
    EXPECT_EQ(registrosDe(cab, 344).size(), 1);
    EXPECT_EQ(registrosDe(itens, 308).size(), 1);

    // A period without numbered documents: true, and the files of an earlier copy are gone.
    ASSERT_TRUE(Flush_Cupom_ToDisk_PorPeriodo(d14 - 10, d14 - 1, cab, itens, false, false));
    EXPECT_FALSE(QFile::exists(cab));
    EXPECT_FALSE(QFile::exists(itens));
}

// A failed write at any step of the copy leaves no temporary file and says where.
TEST_F(CopiasCupom, FalhaDeEscritaNaCopiaNaoDeixaArquivo) {
    for (int n = 1; n <= 12; ++n) grave(10000000 + n, 700 + n, "15/03/2024", 7, 40, 1);
    const int32_t d = DataToDiaSerial("15/03/2024");
    const QString cab = temp("CAB.TMP"), itens = temp("ITENS.TMP");
    int passos = 0;
    {
        AcessoArquivosFalhos contador;
        ASSERT_TRUE(Flush_Cupom_ToDisk_PorPeriodo(d, d, cab, itens, false, false));
        passos = contador.passos();
    }
    EXPECT_EQ(registrosDe(itens, 308).size(), 480);
    ASSERT_GT(passos, 3);
    for (int n = 1; n <= passos; ++n) {
        SCOPED_TRACE(n);
        AcessoArquivosFalhos falhos;
        falhos.falharNoPasso = n;
        operador_.textos.clear();
        const bool ok = Flush_Cupom_ToDisk_PorPeriodo(d, d, cab, itens, false, false);
        if (ok) continue;  // a step that only removes the files of the earlier copy
        EXPECT_FALSE(QFile::exists(cab));
        EXPECT_FALSE(QFile::exists(itens));
        ASSERT_EQ(operador_.textos.size(), 1);
        EXPECT_TRUE(operador_.textos[0].contains("no arquivo temporário \"" + cab + '"') ||
                    operador_.textos[0].contains("no arquivo temporário \"" + itens + '"'))
            << operador_.textos[0].toStdString();
    }
}

}  // namespace
