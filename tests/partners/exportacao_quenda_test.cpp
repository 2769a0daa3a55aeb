// The Quenda sales file: the 27-character line and the coupons it leaves out.
#include "partners/exports/exportacao_quenda.h"
#include "partners/exports/integracao_quenda.h"

#include "common/arquivo_texto.h"
#include "common/mensagens.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

Valor V(const char* t) { return TextoToValor(QString::fromLatin1(t)); }

}  // namespace

TEST(ExportacaoQuenda, LinhaDeUmCupom) {
    struct {
        const char* data;
        int32_t coo;
        const char* cliente;
        const char* total;
        int32_t terminal;
        const char* linha;  // empty: refused, nothing cut
    } casos[] = {
        {"10/05/2024", 123, "42", "74,07", 3, "100524000123000420000740703"},
        {"01/12/2023", 999999, "99999", "999999,99", 12, "011223999999999999999999912"},
        {"10/05/2024", 1, "0", "0", 1, "100524000001000000000000001"},
        {"10/05/2024", 1, "123456", "10", 1, ""},        // a customer code of six characters
        {"10/05/2024", 1, "42", "1000000,00", 1, ""},    // nine digits once the comma is gone
        {"10/05/2024", 1, "42", "-5", 1, ""},
        {"10/05/2024", 1234567, "42", "5", 1, ""},
        {"10/05/2024", 1, "42", "5", 100, ""},
    };
    for (const auto& c : casos) {
        QString motivo;
        const QString l = LinhaQuenda(QString::fromLatin1(c.data), c.coo, V(c.cliente), V(c.total), c.terminal, &motivo);
        EXPECT_EQ(l, QLatin1String(c.linha)) << c.cliente << " " << c.total;
        if (l.isEmpty()) EXPECT_FALSE(motivo.isEmpty());
        else EXPECT_EQ(l.size(), 27);
    }
}

class ExportacaoQuendaTeste : public ::testing::Test {
protected:
    void cliente(int32_t indice, const char* codigo) {
        RegCliente c;
        c.grave<"INDEXFIELD">(indice);
        c.grave<"CODIGO">(V(codigo));
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, QStringLiteral("CLIENTES.DAT")), c, true), 0);
    }
    void cupom(int32_t chave, const char* data, int32_t coo, int32_t cliente, const char* total, bool cancelado = false) {
        RegCupom r;
        r.grave<"INDEXFIELD">(chave);
        r.grave<"DATA">(QString::fromLatin1(data));
        r.grave<"NUMERO_COO">(coo);
        r.grave<"CLIENTE_COD">(cliente);
        r.grave<"TOTAL">(V(total));
        r.grave<"CANCELADO">(cancelado);
        r.grave<"IDCOPIA">(2);
        r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), r, true), 0);
        RegCupomIDX e;
        e.grave<"DIA">(DataToDiaSerial(QString::fromLatin1(data)));
        e.grave<"INDEXFIELD">(chave);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), e, true), 0);
    }
    EstacaoTemporaria estacao;
};

TEST_F(ExportacaoQuendaTeste, CuponsDoPeriodoComClienteCadastrado) {
    cliente(1, "42");
    cliente(2, "1234567");
    cupom(1, "09/05/2024", 10, 1, "5");         // before the period
    cupom(2, "10/05/2024", 11, 1, "74,07");
    cupom(3, "10/05/2024", 12, 0, "10");        // no customer
    cupom(4, "10/05/2024", 13, 1, "10", true);  // cancelled
    cupom(5, "11/05/2024", 14, 9, "10");        // customer no longer on file
    cupom(6, "11/05/2024", 15, 2, "10");        // code too long: left out and named
    cupom(7, "11/05/2024", 16, 1, "1234567,89");  // total too long: left out and named
    cupom(8, "11/05/2024", 17, 1, "1,5");
    cupom(9, "12/05/2024", 18, 1, "3");         // after the period
    LinhasQuenda r;
    ASSERT_TRUE(MonteLinhasQuenda(DataToDiaSerial(QStringLiteral("10/05/2024")), DataToDiaSerial(QStringLiteral("11/05/2024")), r));
    EXPECT_EQ(r.linhas, QStringList({QStringLiteral("100524000011000420000740702"),
                                     QStringLiteral("110524000017000420000015002")}));
    ASSERT_EQ(r.recusadas.size(), 2);
    EXPECT_TRUE(r.recusadas[0].startsWith(QStringLiteral("COO 15:")));
    EXPECT_TRUE(r.recusadas[1].startsWith(QStringLiteral("COO 16:")));

    LinhasQuenda depois;
    EXPECT_FALSE(MonteLinhasQuenda(DataToDiaSerial(QStringLiteral("13/05/2024")), DataToDiaSerial(QStringLiteral("14/05/2024")), depois));
}

TEST_F(ExportacaoQuendaTeste, ArquivoExistenteSoESubstituidoComConfirmacao) {
    cliente(1, "42");
    cupom(1, "10/05/2024", 11, 1, "74,07");
    const QString pasta = frmMain().PastaDados + QStringLiteral("QUENDA/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + QStringLiteral("VENDAS.TXT");
    ASSERT_TRUE(GraveArquivoTexto(arquivo, QStringLiteral("anterior")));

    IntegracaoQuenda q;
    q.FormCreate();
    q.De = QStringLiteral("10/05/2024");
    q.Ate = QStringLiteral("10/05/2024");
    q.Arquivo = QStringLiteral(" VENDAS ");
    q.Destino = pasta;
    {
        OperadorRoteirizado op;
        op.responda(mrNo).responda(mrOk);
        EXPECT_FALSE(q.btnGoClick());
        ASSERT_EQ(op.pedidos().size(), 2);
        EXPECT_TRUE(op.pedidos()[0].texto.contains(QStringLiteral("já existe")));
        EXPECT_EQ(op.pedidos()[1].texto, QStringLiteral("A Integração não conseguiu processar o período informado"));
    }
    QStringList l;
    ASSERT_EQ(LeiaArquivoTexto(arquivo, l), LeituraArquivo::Ok);
    EXPECT_EQ(l, QStringList{QStringLiteral("anterior")});
    {
        OperadorRoteirizado op;
        op.responda(mrYes).responda(mrOk);
        EXPECT_TRUE(q.btnGoClick());
        EXPECT_EQ(op.pedidos().last().texto, QStringLiteral("Exportação gerada com sucesso!"));
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("100524000011000420000740702\r\n"));

    IntegracaoQuenda reaberta;
    reaberta.FormCreate();
    EXPECT_EQ(reaberta.Arquivo, QStringLiteral(" VENDAS "));
    EXPECT_EQ(reaberta.Destino, pasta);
}
