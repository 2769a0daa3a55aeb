// The coupon repairs of the maintenance window: the rewrites keep the sound records only and the
// old files until the copy is whole; the consumption indexes are written again from CUPOM.DAT.
// Also the printer programming of the model families, which reads the station's payment forms.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/relogio.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "coupon/programacao_ecf.h"
#include "common/texto.h"
#include "printers/driver_ecf.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

RegCupomProduto item(int32_t chave, int numero) {
    RegCupomProduto r;
    r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
    r.grave<"NUMERO_ITEM">(uint16_t(numero));
    r.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(7891000000001));
    r.grave<"PRODUTO_COD">(10);
    r.grave<"PRODUTO_CODPEMU">(510);
    r.grave<"QUANTIDADE">(Valor::deInteiro(1));
    r.grave<"PRECO_VENDA">(Valor::deInteiro(5));
    r.grave<"TOTAL">(Valor::deInteiro(5));
    r.grave<"PRODUTO_DESC">(QStringLiteral("ÓLEO 1L"));
    return r;
}

RegCupom cupom(int32_t chave, const QString& placa = {}, const QString& documento = {}) {
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"PLACA">(placa);
    c.grave<"CPFCNPJ">(documento);
    return c;
}

template <class R>
QByteArray bytes(std::initializer_list<R> registros) {
    QByteArray b;
    for (const R& r : registros) b += r.bytes();
    return b;
}

QList<int32_t> chaves(const QByteArray& b, int tamanho) {
    QList<int32_t> k;
    for (int i = 0; i + 4 <= b.size(); i += tamanho)
        k << int32_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8 | uint8_t(b[i + 2]) << 16 | uint32_t(uint8_t(b[i + 3])) << 24);
    return k;
}

// The system's files, each opening counted by the file's name.
class AcessoContado final : public AcessoArquivosRegistro {
public:
    AcessoContado() { instaleAcessoArquivosRegistro(this); }
    ~AcessoContado() override { instaleAcessoArquivosRegistro(nullptr); }
    std::unique_ptr<ArquivoRegistros> abra(const QString& nome, int tamanho, ModoAbertura modo,
                                           FalhaAbertura* falha) override {
        aberturas << QFileInfo(nome).fileName();
        return sistema_.abra(nome, tamanho, modo, falha);
    }
    std::unique_ptr<ArquivoRegistros> crieNovo(const QString& nome, int tamanho) override {
        return sistema_.crieNovo(nome, tamanho);
    }
    bool remova(const QString& nome) override { return sistema_.remova(nome); }
    QStringList aberturas;

private:
    AcessoArquivosSistema sistema_;
};

class ManutencaoCupom : public ::testing::Test {
protected:
    QStringList textos() const {
        QStringList t;
        for (const PedidoOperador& p : operador.pedidos()) t << p.texto;
        return t;
    }
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
};

}  // namespace

TEST_F(ManutencaoCupom, ItemRewriteKeepsTheSoundItemsAndTheOldFileBeside) {
    RegCupomProduto semCodigo = item(5, 2);
    semCodigo.grave<"PRODUTO_COD">(0);
    RegCupomProduto controle = item(6, 2);
    controle.grave<"PRODUTO_DESC">(QStringLiteral("OLEO\x01"));
    const QByteArray antes = bytes({item(5, 1), item(5, 1001), semCodigo, item(106, 1), item(6, 1), controle,
                                    item(0, 1), item(7, 1)});
    estacao.escreva("DATA/PDV/CUPOM_PRODUTOS.DAT", antes);
    operador.responda(mrOk);
    ReescrevaArquivoProdutosCupons();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("RESULTADO DO PROCESSAMENTO - PRODUTOS DOS CUPONS FISCAIS:\r\r"
                                                   "Registros com erro de leitura (perdidos): 0\rRegistros inválidos: 5")});
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/CUPOM_PRODUTOS.DAT"), RegCupomProduto::Tamanho), QList<int32_t>({5, 6, 7}));
    EXPECT_EQ(estacao.leia("DATA/PDV/CUPOM_PRODUTOS.DAT_0001"), antes);
    EXPECT_FALSE(QFile::exists(estacao.pasta() + "DATA/PDV/CUPOM_PRODUTOS.TMP1"));
}

TEST_F(ManutencaoCupom, HeaderRewriteReplacesOnlyWithSomethingLeft) {
    const QByteArray zeros = bytes({cupom(0), cupom(0)});
    estacao.escreva("DATA/PDV/CUPOM.DAT", zeros);
    operador.responda(mrOk);
    ReescrevaArquivoCupons();
    EXPECT_TRUE(textos().value(0).endsWith(QStringLiteral("Registros inválidos: 2")));
    EXPECT_EQ(estacao.leia("DATA/PDV/CUPOM.DAT"), zeros);

    const QByteArray antes = bytes({cupom(3), cupom(0), cupom(8)});
    estacao.escreva("DATA/PDV/CUPOM.DAT", antes);
    operador.responda(mrOk);
    ReescrevaArquivoCupons();
    EXPECT_TRUE(textos().value(1).endsWith(QStringLiteral("Registros inválidos: 1")));
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/CUPOM.DAT"), RegCupom::Tamanho), QList<int32_t>({3, 8}));
    EXPECT_EQ(estacao.leia("DATA/PDV/CUPOM.DAT_0001"), antes);
    EXPECT_TRUE(QFile::exists(ArquivoCupomIDX()));
    EXPECT_TRUE(QFile::exists(ArquivoCupomDTM()));
}

// The coupons of a day with one number, through the day index: every terminal's, or one's.
TEST_F(ManutencaoCupom, TheCouponsOfADayByNumber) {
    const auto doc = [](int32_t chave, const char* data, int32_t coo, int32_t pdv) {
        RegCupom c = cupom(chave);
        c.grave<"DATA">(QString::fromLatin1(data));
        c.grave<"NUMERO_COO">(coo);
        c.grave<"IDCOPIA">(pdv);
        return c;
    };
    estacao.escreva("DATA/PDV/CUPOM.DAT", bytes({doc(1, "14/03/2024", 50, 1), doc(2, "15/03/2024", 50, 1),
                                                 doc(3, "15/03/2024", 51, 1), doc(4, "15/03/2024", 50, 2)}));
    RecrieIndiceCupons();
    const int32_t dia = DataToDiaSerial("15/03/2024");
    const struct { const char* caso; int32_t dia; int32_t pdv; int32_t coo; bool achou; QStringList chaves; } casos[] = {
        {"any terminal", dia, 0, 50, true, {"2", "4"}},
        {"one terminal", dia, 2, 50, true, {"4"}},
        {"another number", dia, 0, 51, true, {"3"}},
        {"a day without coupons", dia + 1, 0, 50, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList lista{"antes"};
        EXPECT_EQ(ListeCupons_ByNumero(lista, c.dia, c.pdv, c.coo), c.achou);
        EXPECT_EQ(lista, QStringList{"antes"} + c.chaves);
    }
}

TEST_F(ManutencaoCupom, ConsumptionIndexesRebuiltFromTheCoupons) {
    estacao.escreva("DATA/PDV/CUPOM.DAT",
                    bytes({cupom(1, "ABC1D23"), cupom(2, "-", "529.982.247-25"), cupom(3, " ABC1D23 "), cupom(4, "../X")}));
    estacao.escreva("DATA/PDV/INFO/P_VELHA.NFO", QByteArray(4, '\1'));
    estacao.escreva("DATA/PDV/INFO/OUTRO.NFO", QByteArray(4, '\1'));
    RecrieArquivosConsumoPlaca();
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_EQ(QDir(PastaInfoConsumo()).entryList(QDir::Files, QDir::Name),
              QStringList({"C_00052998224725.NFO", "OUTRO.NFO", "P_ABC1D23.NFO"}));
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/INFO/P_ABC1D23.NFO"), 4), QList<int32_t>({1, 3}));
    EXPECT_EQ(chaves(estacao.leia("DATA/PDV/INFO/C_00052998224725.NFO"), 4), QList<int32_t>({2}));
}

namespace {

// A printer of the driver families that keeps what it was told.
class DriverProgramacao final : public DriverECF {
public:
    QStringList formas, totalizadores, existentes;
    QString leitura;  // the totalizers' reading as model 2 gives it
    bool reducaoFeita = true;
    uint16_t recusa = 0;  // the answer to programming and to reading the forms back
    int leiturasFormas = 0;
    uint16_t LeTotalizadoresNaoFiscais(uint16_t, QString& r) override {
        r = leitura;
        TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
        t = TabelaNaoFiscaisECF();
        for (int i = 0; i < existentes.size(); ++i) {
            t.Codigos << QString::number(i + 1);
            t.Vinculados << QStringLiteral("0");
            t.Nomes << existentes[i];
        }
        return 0;
    }
    uint16_t ProgramaDepartamentos(uint16_t, const QString& texto, QString& r) override {
        r.clear();
        totalizadores << texto;
        return recusa;
    }
    uint16_t ProgramaFormaPagamento(uint16_t, const QString& texto, QString& r) override {
        r.clear();
        formas << texto;
        return recusa;
    }
    uint16_t ReducaoZPendente(uint16_t, bool& feita) override {
        feita = reducaoFeita;
        return 0;
    }
    uint16_t LeFormasPagamento(uint16_t, QString& r) override {
        ++leiturasFormas;
        r = QStringLiteral("01DINHEIRO");
        return recusa;
    }
    // The item rounding: what the printer was told, and its reading (16: the model cannot tell).
    QList<bool> arredondamentos;
    bool truncando = false;
    uint16_t leituraArredondamento = ResultadoECF::LeituraIndisponivel;
    uint16_t ProgramaArredondamento(uint16_t, bool truncar, QString& r) override {
        r.clear();
        arredondamentos << truncar;
        truncando = truncar;
        return 0;
    }
    uint16_t LeArredondamento(uint16_t, bool& t) override {
        t = truncando;
        return leituraArredondamento;
    }
};

// A station with its own payment forms and a printer port; the printer put back at the end.
class ProgramacaoECF : public ::testing::Test {
protected:
    void SetUp() override { frmMain().PortaECF = 1; }
    void TearDown() override {
        frmMain().ModeloECF = modelo_;
        frmMain().PortaECF = porta_;
    }
    // The station's payment form 1, under that fiscal name.
    static void graveForma1(const QString& nome) {
        RegFormaPagamento f;
        LimpeRegistroFormaPagamento(f);
        f.grave<"INDEXFIELD">(1);
        f.grave<"DESCRICAOFISCAL">(nome);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    EstacaoTemporaria estacao;
    int16_t modelo_ = frmMain().ModeloECF;
    decltype(frmMain().PortaECF) porta_ = frmMain().PortaECF;
};

}  // namespace

// The forms the printer is told: cash first, then every live form but cash in file order, each
// name cut to the family's length, up to the family's count.
TEST_F(ProgramacaoECF, EachPrinterFamilyIsToldThePaymentFormsInItsOwnText) {
    QFile::remove(ArquivoDados(ArquivoFormasPagamento));
    QStringList nomes{"DINHEIRO", "APAGADA", "CARTAO DE CREDITO VISA"};
    for (int i = 2; i <= 12; ++i) nomes << QStringLiteral("FORMA %1").arg(i, 2, 10, QChar('0'));
    for (int i = 0; i < nomes.size(); ++i) {
        RegFormaPagamento f;
        LimpeRegistroFormaPagamento(f);
        f.grave<"INDEXFIELD">(i + 1);
        f.grave<"DESCRICAOFISCAL">(nomes[i]);
        f.grave<"DELETED">(i == 1);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    QStringList vivas{"CARTAO DE CREDITO VISA"};
    for (int i = 2; i <= 12; ++i) vivas << QStringLiteral("FORMA %1").arg(i, 2, 10, QChar('0'));
    const auto juntas = [&](int quantas, int largura, const QString& primeira, const QString& antes, const QString& depois) {
        QString t = primeira;
        for (int i = 0; i < quantas; ++i) t += antes + vivas[i].left(largura) + depois;
        return t;
    };
    QString formas25 = "S" + AlinheTextoEsquerda("=DINHEIRO", 15);
    for (int i = 0; i < 10; ++i) formas25 += "S" + AlinheTextoEsquerda("=" + vivas[i].left(14), 15);
    const struct { const char* caso; int modelo; bool reducaoFeita; bool (*rotina)(); bool resultado; QString texto; } casos[] = {
        {"family 10, all twelve", 10, true, ECF_ProgrameFormasPagamento_Modelo10, true, juntas(12, 16, "DINHEIRO", "|", "")},
        {"family 8", 8, true, ECF_ProgrameFormasPagamento_Modelo8, true, juntas(12, 16, "DINHEIRO;", "", ";")},
        {"family 2 after the day's Z", 2, true, ECF_ProgrameFormasPagamento_Modelo2e5, true, formas25},
        {"family 5 after the day's Z", 5, true, ECF_ProgrameFormasPagamento_Modelo2e5, true, formas25},
        {"family 2 before the day's Z", 2, false, ECF_ProgrameFormasPagamento_Modelo2e5, true, QString()},
        {"family 10's routine on family 8", 8, true, ECF_ProgrameFormasPagamento_Modelo10, false, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DriverProgramacao d;
        d.reducaoFeita = c.reducaoFeita;
        instaleDriverECF(uint16_t(c.modelo), &d);
        frmMain().ModeloECF = int16_t(c.modelo);
        EXPECT_EQ(c.rotina(), c.resultado);
        EXPECT_EQ(d.formas, c.texto.isEmpty() ? QStringList() : QStringList{c.texto});
        instaleDriverECF(uint16_t(c.modelo), nullptr);
    }
    EXPECT_EQ(formas25.size(), 16 * 11);
    EXPECT_EQ(juntas(1, 16, "DINHEIRO", "|", ""), "DINHEIRO|CARTAO DE CREDIT");
}

// The withdrawal and supply totalizers: told once while the start-up asks for it, only those
// the printer lacks.
TEST_F(ProgramacaoECF, ThePrinterIsToldOnlyTheTotalizersItLacks) {
    const QString saidas = "&" + AlinheTextoEsquerda("SAIDAS", 14) + "-" + AlinheTextoEsquerda("SANGRIA", 14);
    const QString entradas = "&" + AlinheTextoEsquerda("ENTRADAS", 14) + "-" + AlinheTextoEsquerda("SUPRIMENTO", 14);
    const struct { const char* caso; int modelo; QStringList existentes; bool (*rotina)(); bool resultado;
                   QStringList textos; bool pedidoDepois; } casos[] = {
        {"family 2", 2, {}, ECF_ProgrameTotalizadoresNaoFiscais_Modelo2, true,
         {"&<<-SANGRIA->> -SANGRIA.      &<-SUPRIMENTO->+SUPRIMENTO.   "}, false},
        {"family 9, none", 9, {}, ECF_ProgrameTotalizadoresNaoFiscais_Modelo9, true, {saidas + entradas}, false},
        {"family 9, supply there", 9, {"SUPRIMENTO"}, ECF_ProgrameTotalizadoresNaoFiscais_Modelo9, true, {saidas}, false},
        {"family 9, both there", 9, {"SANGRIA", "SUPRIMENTO"}, ECF_ProgrameTotalizadoresNaoFiscais_Modelo9, false, {}, true},
        {"family 10, withdrawal there", 10, {"SANGRIA"}, ECF_ProgrameTotalizadoresNaoFiscais_Modelo10, true,
         {"+SUPRIMENTO"}, true},
        {"family 10, none read", 10, {}, ECF_ProgrameTotalizadoresNaoFiscais_Modelo10, false, {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DriverProgramacao d;
        d.existentes = c.existentes;
        instaleDriverECF(uint16_t(c.modelo), &d);
        frmMain().ModeloECF = int16_t(c.modelo);
        ProgramarTotalizadoresNaoFiscaisECF() = true;
        EXPECT_EQ(c.rotina(), c.resultado);
        EXPECT_EQ(d.totalizadores, c.textos);
        EXPECT_EQ(ProgramarTotalizadoresNaoFiscaisECF(), c.pedidoDepois);
        instaleDriverECF(uint16_t(c.modelo), nullptr);
    }
    // Not asked for: nothing is told.
    DriverProgramacao d;
    instaleDriverECF(2, &d);
    frmMain().ModeloECF = 2;
    ProgramarTotalizadoresNaoFiscaisECF() = false;
    EXPECT_TRUE(ECF_ProgrameTotalizadoresNaoFiscais_Modelo2());
    EXPECT_TRUE(d.totalizadores.isEmpty());
    instaleDriverECF(2, nullptr);
    frmMain().TotalizadoresNaoFiscaisECF = TabelaNaoFiscaisECF();
}

// The printer's start-up tells each family what it lacks; model 27 checks the Elgin settings.
TEST_F(ProgramacaoECF, TheStartUpProgramsEachFamilyAsItNeeds) {
    const QString todas = "&<<-SANGRIA->>]-SANGRIA.]&<-SUPRIMENTO->]+SUPRIMENTO.]";
    const struct { const char* caso; int modelo; QString leitura; QStringList existentes; int formas; int totalizadores; } casos[] = {
        {"family 2 with the four legends", 2, todas, {}, 0, 0},
        {"family 2 lacking one", 2, QString(todas).remove("-SANGRIA.]"), {}, 0, 1},
        {"family 9", 9, {}, {"SANGRIA"}, 0, 1},
        {"family 10, both lacking, told twice", 10, {}, {"OUTRO"}, 1, 4},
        {"family 11", 11, {}, {}, 0, 0},
    };
    ASSERT_NO_FATAL_FAILURE(graveForma1(QStringLiteral("DINHEIRO")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DriverProgramacao d;
        d.leitura = c.leitura;
        d.existentes = c.existentes;
        instaleDriverECF(uint16_t(c.modelo), &d);
        frmMain().ModeloECF = int16_t(c.modelo);
        ProgramarTotalizadoresNaoFiscaisECF() = false;
        EXPECT_TRUE(ProgrameImpressoraFiscalInicio());
        EXPECT_EQ(d.formas.size(), c.formas);
        EXPECT_EQ(d.totalizadores.size(), c.totalizadores);
        instaleDriverECF(uint16_t(c.modelo), nullptr);
    }
    frmMain().TotalizadoresNaoFiscaisECF = TabelaNaoFiscaisECF();
    // Model 27 without the Elgin library's settings file: the notice, and the program ends.
    OperadorRoteirizado operador;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
    frmMain().ModeloECF = 27;
    EXPECT_FALSE(ProgrameImpressoraFiscalInicio());
}

// Every family is told to cut item values to the cent, as the till does, at the start and again
// after the Z; the sales follow what it reads back, and a model that cannot tell is followed
// through its subtotal.
TEST_F(ProgramacaoECF, EveryFamilyIsToldToTruncateAtTheStartAndAfterTheZ) {
    ASSERT_NO_FATAL_FAILURE(graveForma1(QStringLiteral("DINHEIRO")));
    const struct { const char* caso; int modelo; uint16_t leitura; ArredondamentoItensECF lido; } casos[] = {
        {"family 2, read back", 2, 0, ArredondamentoItensECF::Truncamento},
        {"family 8, cannot tell", 8, ResultadoECF::LeituraIndisponivel, ArredondamentoItensECF::Desconhecido},
        {"family 9, read back", 9, 0, ArredondamentoItensECF::Truncamento},
        {"family 15, cannot tell", 15, ResultadoECF::LeituraIndisponivel, ArredondamentoItensECF::Desconhecido},
    };
    for (const auto& c : casos)
        for (const bool aposZ : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (aposZ ? ", after the Z" : ", at the start"));
            DriverProgramacao d;
            d.leituraArredondamento = c.leitura;
            d.existentes = {QStringLiteral("SANGRIA"), QStringLiteral("SUPRIMENTO")};
            instaleDriverECF(uint16_t(c.modelo), &d);
            frmMain().ModeloECF = int16_t(c.modelo);
            ProgramarTotalizadoresNaoFiscaisECF() = false;
            estadoImpressoraFiscal().ArredondamentoItens = ArredondamentoItensECF::NaoVerificado;
            EXPECT_TRUE(aposZ ? ProgrameImpressoraFiscalAposReducaoZ() : ProgrameImpressoraFiscalInicio());
            EXPECT_EQ(d.arredondamentos, QList<bool>{true});
            EXPECT_EQ(estadoImpressoraFiscal().ArredondamentoItens, c.lido);
            instaleDriverECF(uint16_t(c.modelo), nullptr);
        }
    estadoImpressoraFiscal().ArredondamentoItens = ArredondamentoItensECF::NaoVerificado;
    frmMain().TotalizadoresNaoFiscaisECF = TabelaNaoFiscaisECF();
}

// After the day's Z the families 8 and 9 are told again what they need, once, and read their
// forms back; a refusal does not stop the day's close but is logged and answered false.
TEST_F(ProgramacaoECF, AfterTheZFamilies8And9AreToldAgainOnce) {
    ASSERT_NO_FATAL_FAILURE(graveForma1(QStringLiteral("CARTAO")));
    const QString supr = "&" + AlinheTextoEsquerda("ENTRADAS", 14) + "-" + AlinheTextoEsquerda("SUPRIMENTO", 14);
    const struct { const char* caso; int modelo; QStringList existentes; uint16_t recusa; bool resultado;
                   QStringList formas, totalizadores; } casos[] = {
        {"family 8", 8, {}, 0, true, {"DINHEIRO;CARTAO;"}, {}},
        {"family 8, refused", 8, {}, 12, false, {"DINHEIRO;CARTAO;"}, {}},
        {"family 9 lacking the supply", 9, {"SANGRIA"}, 0, true, {}, {supr}},
        {"family 9 with both", 9, {"SANGRIA", "SUPRIMENTO"}, 0, true, {}, {}},
        {"family 9, refused", 9, {"SANGRIA"}, 12, false, {}, {supr}},
        {"family 2: nothing", 2, {}, 0, true, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DriverProgramacao d;
        d.existentes = c.existentes;
        d.recusa = c.recusa;
        instaleDriverECF(uint16_t(c.modelo), &d);
        frmMain().ModeloECF = int16_t(c.modelo);
        ProgramarTotalizadoresNaoFiscaisECF() = false;
        EXPECT_EQ(ProgrameImpressoraFiscalAposReducaoZ(), c.resultado);
        EXPECT_EQ(d.formas, c.formas);
        EXPECT_EQ(d.totalizadores, c.totalizadores);
        EXPECT_EQ(d.leiturasFormas, c.modelo == 2 ? 0 : 1);
        instaleDriverECF(uint16_t(c.modelo), nullptr);
    }
    frmMain().TotalizadoresNaoFiscaisECF = TabelaNaoFiscaisECF();
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, "SYSTEM " + relogio().agora().toString("MM-yyyy") + ".LOG"), log);
    EXPECT_EQ(log.filter(QStringLiteral("após a Redução Z NÃO concluída")).size(), 2);
}

// A listing's reader answers every key as the single lookups do, whatever the order asked (the
// first of a repeated key, a key not there, a run longer than one read), and opens each file once.
TEST_F(ManutencaoCupom, TheListingsReaderAnswersAsTheSingleLookupsWithEachFileOpenedOnce) {
    const auto doc = [](int32_t chave, int32_t coo) {
        RegCupom c = cupom(chave);
        c.grave<"NUMERO_COO">(coo);
        return c;
    };
    estacao.escreva("DATA/PDV/CUPOM.DAT", bytes({doc(2, 1), doc(3, 2), doc(5, 3), doc(5, 4), doc(9, 5), doc(10, 6),
                                                 doc(11, 7)}));
    QByteArray itens = bytes({item(2, 1), item(4, 1)});
    for (int n = 1; n <= 20; ++n) itens += item(3, n).bytes();
    itens += bytes({item(9, 1), item(9, 2), item(11, 1)});
    // Sorted by key, as the store keeps them.
    QByteArray ordenados;
    for (int32_t k : {2, 3, 4, 9, 11})
        for (int i = 0; i + RegCupomProduto::Tamanho <= itens.size(); i += RegCupomProduto::Tamanho)
            if (chaves(itens.mid(i, RegCupomProduto::Tamanho), RegCupomProduto::Tamanho).value(0) == k)
                ordenados += itens.mid(i, RegCupomProduto::Tamanho);
    estacao.escreva("DATA/PDV/CUPOM_PRODUTOS.DAT", ordenados);
    const QList<int32_t> pedidos{2, 3, 5, 5, 9, 10, 11, 12, 1, 4, 7, 11, 9, 3, 2, 5, 10, 3, 3};

    AcessoContado acesso;
    LeitorCupons leitor;
    for (int32_t k : pedidos) {
        RegCupom lido, esperado;
        const FimVarredura r = leitor.cupom(k, lido);
        const FimVarredura e = LeiaCupom_ByIndexField(esperado, k);
        EXPECT_EQ(r, e) << "coupon " << k;
        if (r == FimVarredura::Encontrado) EXPECT_EQ(lido.bytes(), esperado.bytes()) << "coupon " << k;
        QVector<RegCupomProduto> deLeitor, deBusca;
        EXPECT_EQ(leitor.itens(k, deLeitor), LeiaItensCupom(k, deBusca)) << "items of " << k;
        ASSERT_EQ(deLeitor.size(), deBusca.size()) << "items of " << k;
        for (qsizetype i = 0; i < deLeitor.size(); ++i) EXPECT_EQ(deLeitor[i].bytes(), deBusca[i].bytes()) << "items of " << k;
    }
    // The single lookups open both files once per key; the reader once in all.
    EXPECT_EQ(acesso.aberturas.count(QStringLiteral("CUPOM.DAT")), pedidos.size() + 1);
    EXPECT_EQ(acesso.aberturas.count(QStringLiteral("CUPOM_PRODUTOS.DAT")), pedidos.size() + 1);

    // A long listing lets each file go every so many lookups, for the tills storing coupons.
    acesso.aberturas.clear();
    LeitorCupons longo;
    const int consultas = 2 * LeitorCupons::ConsultasPorAbertura + 1;
    for (int i = 0; i < consultas; ++i) {
        RegCupom lido;
        QVector<RegCupomProduto> lidos;
        EXPECT_EQ(longo.cupom(3, lido), FimVarredura::Encontrado);
        EXPECT_TRUE(longo.itens(3, lidos));
        EXPECT_EQ(lidos.size(), 20);
    }
    EXPECT_EQ(acesso.aberturas.count(QStringLiteral("CUPOM.DAT")), 3);
    EXPECT_EQ(acesso.aberturas.count(QStringLiteral("CUPOM_PRODUTOS.DAT")), 3);
}
