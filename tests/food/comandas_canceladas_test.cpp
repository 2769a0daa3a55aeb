// The report of cancelled comandas: the accounts of STATUS 9 closed in the period (the end taking
// its 59th second), of the marked employees and registers and of the reason, in the three
// layouts, line for line; and the form's checks before anything is read.
#include "contas_teste.h"

#include "food/relatorio_comandas_canceladas.h"
#include "support/operador_roteirizado.h"

#include <functional>

namespace {

class ComandasCanceladasTest : public ContasTeste {
protected:
    void SetUp() override {
        ContasTeste::SetUp();
        RodeNoServidorTeste(QStringLiteral("delete from CAIXAS_TOTAL"));
        for (const auto& [turno, caixa] : {std::pair{2000001, 1}, std::pair{2000002, 2}})
            RodeNoServidorTeste(QStringLiteral("insert into CAIXAS_TOTAL (INDEXFIELD, CAIXA, BICOS) values (%1, %2, '')")
                                    .arg(turno)
                                    .arg(caixa));
    }
    static void cancelada(int chave, const char* identificacao, int vendedor, int turno, const char* total, const char* motivo,
                          const char* abertura, const char* fechamento, int status = 9) {
        const auto segundos = [](const char* m) {
            const QString t = QString::fromLatin1(m);
            return DataHoraToSegundos(t.left(10), t.mid(11)).parteInteira();
        };
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, MODULO_ORIGEM, DATAHORA_ABERTURA, "
                                           "DATAHORA_FECHAMENTO, IDENTIFICACAO, STATUS, DAV_DESTINO, VALOR_TOTAL, VENDEDOR, "
                                           "CAIXA, MOTIVO_CANCELAMENTO, CHECKSUM) values (%1, '0', 0, %2, %3, '%4', %5, 0, %6, "
                                           "%7, %8, '%9', 0)")
                                .arg(chave)
                                .arg(segundos(abertura))
                                .arg(segundos(fechamento))
                                .arg(QLatin1String(identificacao))
                                .arg(status)
                                .arg(QLatin1String(total))
                                .arg(vendedor)
                                .arg(turno)
                                .arg(QString::fromUtf8(motivo)));
    }
    static QString nome(int32_t codigo) {
        return codigo == 10 ? QStringLiteral("ANA PAULA SOUZA SANTOS") : codigo == 20 ? QStringLiteral("BRUNO") : QString();
    }
    void contas() {
        cancelada(101, "0012", 20, 2000001, "35.5", "CONSUMIDOR DESISTIU DA COMPRA", "16/12/2026 20:10:00", "16/12/2026 23:59:30");
        cancelada(102, "0007", 10, 2000001, "12", "VENDA INCORRETA DE PRODUTOS", "16/12/2026 00:00:00", "16/12/2026 00:00:00");
        cancelada(103, "0031", 10, 2000002, "8.25", "CONSUMIDOR DESISTIU DA COMPRA", "16/12/2026 12:00:00", "16/12/2026 12:30:00");
        cancelada(104, "0040", 10, 2000001, "5", "CONSUMIDOR DESISTIU DA COMPRA", "16/12/2026 22:00:00", "17/12/2026 00:00:00");
        cancelada(105, "0041", 30, 2000001, "6", "CONSUMIDOR DESISTIU DA COMPRA", "16/12/2026 12:00:00", "16/12/2026 13:00:00");
        cancelada(106, "0042", 10, 2000001, "7", "CONSUMIDOR DESISTIU DA COMPRA", "16/12/2026 12:00:00", "16/12/2026 13:00:00", 0);
        cancelada(107, "0043", 10, 2000002, "9", "CONSUMIDOR DESISTIU DA COMPRA", "15/12/2026 12:00:00", "15/12/2026 23:59:59");
    }
    OperadorRoteirizado operador;
};

QStringList selecione(const QString& motivo, const QList<int32_t>& funcionarios, const QList<int32_t>& caixas,
                      TipoRelatorioCanceladas tipo) {
    QStringList r;
    for (const ComandaCancelada& c :
         SelecioneComandasCanceladas("16/12/2026", "00:00", "16/12/2026", "23:59", motivo, funcionarios, caixas, tipo))
        r << c.identificacao;
    return r;
}

TEST_F(ComandasCanceladasTest, OsFiltrosEscolhemAsContas) {
    contas();
    using T = TipoRelatorioCanceladas;
    struct Caso {
        const char* motivo;
        QList<int32_t> funcionarios, caixas;
        T tipo;
        QStringList contas;
    } casos[] = {
        {"(TODOS)", {10, 20}, {1, 2}, T::Analitico, {"0007", "0031", "0012"}},
        {"(TODOS)", {10, 20}, {1, 2}, T::PorMotivo, {"0012", "0031", "0007"}},
        {"CONSUMIDOR DESISTIU DA COMPRA", {10, 20}, {1, 2}, T::Analitico, {"0031", "0012"}},
        {"CONSUMIDOR DESISTIU", {10, 20}, {1, 2}, T::Analitico, {}},
        {"(TODOS)", {10}, {1, 2}, T::Analitico, {"0007", "0031"}},
        {"(TODOS)", {10, 20}, {2}, T::Analitico, {"0031"}},
        {"(TODOS)", {10, 20, 30}, {1}, T::PorFuncionario, {"0007", "0012", "0041"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.motivo);
        EXPECT_EQ(selecione(QString::fromUtf8(c.motivo), c.funcionarios, c.caixas, c.tipo), c.contas);
    }
}

TEST_F(ComandasCanceladasTest, OsTresLeiautesLinhaALinha) {
    contas();
    using T = TipoRelatorioCanceladas;
    const auto linhas = [](T tipo) {
        return LinhasComandasCanceladas(
            SelecioneComandasCanceladas("16/12/2026", "00:00", "16/12/2026", "23:59", "(TODOS)", {10, 20}, {1, 2}, tipo), tipo, nome);
    };
    EXPECT_EQ(linhas(T::Analitico), (QStringList{
                                        "CANCELAMENTO DE COMANDAS                       ",
                                        "(ANALÍTICO)                                    ",
                                        " ",
                                        "ABERTURA       RESPONSÁVEL  COMANDA    VALOR R$",
                                        "-----------------------------------------------",
                                        "CANCELAMENTO   MOTIVO",
                                        "-----------------------------------------------",
                                        "16/12/26 00:00 ANA PAULA SOUZ  0007       12,00",
                                        "16/12/26 00:00 VENDA INCORRETA DE PRODUTOS     ",
                                        " ",
                                        "16/12/26 12:00 ANA PAULA SOUZ  0031        8,25",
                                        "16/12/26 12:30 CONSUMIDOR DESISTIU DA COMPRA   ",
                                        "2  COMANDAS CANCELADAS                    20,25",
                                        " ",
                                        "16/12/26 20:10 BRUNO           0012       35,50",
                                        "16/12/26 23:59 CONSUMIDOR DESISTIU DA COMPRA   ",
                                        "1  COMANDA CANCELADA                      35,50",
                                        "-----------------------------------------------",
                                        "3  COMANDAS CANCELADAS      TOTAL R$      55,75",
                                    }));
    EXPECT_EQ(linhas(T::PorFuncionario), (QStringList{
                                             "CANCELAMENTO DE COMANDAS                        ",
                                             "(SUMARIZADO POR FUNCIONÁRIO)                    ",
                                             " ",
                                             "FUNCIONÁRIO                   QTD       VALOR R$",
                                             "------------------------------------------------",
                                             "ANA PAULA SOUZA SANTOS          2          20,25",
                                             "BRUNO                           1          35,50",
                                             "------------------------------------------------",
                                             "TOTAIS                          3          55,75",
                                         }));
    EXPECT_EQ(linhas(T::PorMotivo), (QStringList{
                                        "CANCELAMENTO DE COMANDAS                        ",
                                        "(SUMARIZADO POR MOTIVO)                         ",
                                        " ",
                                        "MOTIVO                          QTD     VALOR R$",
                                        "------------------------------------------------",
                                        "CONSUMIDOR DESISTIU DA COMP     2          43,75",
                                        "VENDA INCORRETA DE PRODUTOS     1          12,00",
                                        "------------------------------------------------",
                                        "TOTAIS                          3          55,75",
                                    }));
}

// The form's checks, in order, each before anything is read; nothing found is said.
TEST_F(ComandasCanceladasTest, OFormularioConfereAntesDeProcessar) {
    RelatorioComandasCanceladas r;
    r.turnos() = {{true, "CAIXA 1", 1}};
    r.funcionarios() = {{true, "BRUNO", 20}};
    r.Carregue();
    r.turnos() = {{false, "CAIXA 1", 1}};
    r.funcionarios() = {{false, "BRUNO", 20}};
    EXPECT_EQ(r.motivos().value(0), "(TODOS)");
    r.dataDe = "16/12/2026";
    r.dataAte = "15/12/2026";
    r.horaDe = "";
    r.horaAte = "25:00";
    using C = RelatorioComandasCanceladas::Campo;
    struct Passo {
        std::function<void()> muda;
        const char* mensagem;
        C foco;
    } passos[] = {
        {[] {}, "Nenhum turno selecionado!", C::Turnos},
        {[&] { RelatorioComandasCanceladas::alterne(r.turnos(), 0); }, "Nenhum funcionário selecionado!", C::Funcionarios},
        {[&] { RelatorioComandasCanceladas::marqueTodas(r.funcionarios(), true); }, "Período para processamento inválido!", C::DataDe},
        {[&] { r.dataAte = "16/12/2026"; }, "Hora inválida!", C::HoraAte},
        {[&] { r.horaAte = ""; }, "Não foram encontradas comandas canceladas.", C::HoraAte},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.muda();
        operador.responda(mrOk);
        r.Processe();
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(p.mensagem));
        EXPECT_EQ(r.foco(), p.foco);
    }
    EXPECT_EQ(r.horaDe + "-" + r.horaAte, "00:00-23:59");
}

}  // namespace
