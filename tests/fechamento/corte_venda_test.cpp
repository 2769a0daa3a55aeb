// A power cut at every point of a sale of fuel and shop items, from its closing on: the till's
// writes and syncs are recorded (support/corte_energia.h), the disk rebuilt as a cut at each point
// would leave it (only what was synced; a torn variant; a kill for comparison), and the next start's
// recovery run on it. Whatever the point: the coupon the printer closed is stored once and whole
// (its rows, its records in the four coupon files, one cash entry of its total); one it did not
// close is not counted as sold; the nozzle's totalizer, its tank's stock and the products' stock
// are either as before the sale or as after it, and as after it exactly when the sale is stored;
// no open document is left; the key generator is never behind a stored key; and no coupon file
// holds fewer records than before the sale.
//
// Within CI's time an even sample of the points is cut; PDV_CORTE_TODOS=1 cuts at every one
// (scripts/corte-energia).
#include "fechamento_teste.h"

#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/operador.h"
#include "coupon/abertura_cupom.h"
#include "coupon/apos_venda.h"
#include "coupon/arquivos_cupom_rasgados.h"
#include "customers/gravacao_cupom_estacao.h"
#include "data/records/registros_ordenados.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/nozzles/tanques.h"
#include "support/corte_energia.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

using namespace CorteEnergia;

const char* const VarPasta = "PDV_TESTE_CORTE_PASTA";
const char* const VarModo = "PDV_TESTE_CORTE_MODO";
const char* const VarTurno = "PDV_TESTE_CORTE_TURNO";
constexpr int ItensLoja = 2;

// Nobody at the till: boxes answered Ok (their texts in the output), the sale paid in cash.
class OperadorCaixa final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.texto));
        DigaFato(QStringLiteral("caixa%1").arg(++caixas), p.texto.simplified());
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) return mrOk;
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", ValorToTexto(TextoToValor(t.Total()))}});
        return t.fechada() ? t.resultado().resultado : 0;
    }
    int caixas = 0;
};

int contePorChave(const QString& arquivo, int tamanho, int32_t chave, int deslocamento) {
    auto f = AbraCadastro(arquivo, tamanho);
    if (!f) return 0;
    std::vector<char> r(size_t(tamanho), 0);
    int n = 0;
    for (int64_t i = 0; i < f->quantidade(); ++i)
        if (f->posicione(i) && f->leia(r.data()) && bytesRegistro::leia<int32_t>(r.data() + deslocamento) == chave) ++n;
    return n;
}

int64_t registros(const QString& arquivo, int tamanho) {
    auto f = AbraCadastro(arquivo, tamanho);
    return f ? f->quantidade() : 0;
}

// What the stores, the stock and the printer say, as facts for the test.
void digaFatos(int32_t turno) {
    const EstadoECFSimulado ecf = ECFSimulado(PastaECFSimulado()).dados();
    DigaFato("ecf_coo_ultimo", ecf.COOUltimoCupom);
    DigaFato("ecf_total_ultimo", ecf.TotalUltimoCupom.bruto());
    DigaFato("ecf_livre", ecf.Documento == DocumentoECF::Livre ? 1 : 0);
    const int32_t coo = qEnvironmentVariableIntValue("PDV_TESTE_CORTE_COO");
    const RetratoCupons r = RetrateCupons(turno, coo);
    DigaFato("abertos", r.abertos);
    DigaFato("gravados", r.gravados);
    DigaFato("cancelado", r.cancelado ? 1 : 0);
    DigaFato("total", r.total.bruto());
    DigaFato("chave", r.chave);
    DigaFato("registros_dat", r.registrosDAT);
    DigaFato("lancamentos", r.lancamentos);
    DigaFato("valor_lancamento", r.valorLancamento.bruto());
    DigaFato("itens_dat", r.chave > 0 ? contePorChave(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, r.chave, 0) : 0);
    DigaFato("idx", r.chave > 0 ? contePorChave(ArquivoCupomIDX(), RegCupomIDX::Tamanho, r.chave, 4) : 0);
    DigaFato("dtm", r.chave > 0 ? contePorChave(ArquivoCupomDTM(), RegCupomDTM::Tamanho, r.chave, 4) : 0);
    DigaFato("n_cupom_dat", registros(ArquivoCupomDAT(), RegCupom::Tamanho));
    DigaFato("n_cupom_produtos_dat", registros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho));
    RegBico bico;
    DigaFato("encerrante", ReturnBico_ByIndex(1, bico) ? bico.leia<"EncerranteAtual">().bruto() : -1);
    const int32_t tanque = ChaveTanqueLMCDoBico(1);
    RegTanque t;
    DigaFato("tanque", tanque > 0 && LeiaPorChave(ArquivoDados(ArquivoTanques), tanque, t) >= 0 ? t.leia<"Estoque">().bruto() : -1);
    for (int i = 0; i < ItensLoja; ++i) {
        RegProduto p;
        DigaFato(QStringLiteral("estoque%1").arg(i),
                 ReturnProdutoMain_ByCodBarraIndexado(TextoToValor(CodigoDemo(i)), p) ? p.leia<"ESTOQUEATUAL">().bruto() : -1);
    }
    int32_t maior = 0;
    {
        ConsultaPtr q;
        TransacaoPtr tr;
        BD().FB_CriarQueryServer(q, tr);
        q->definaSQL("SELECT MAX(INDEXFIELD) AS K FROM CUPOM_MAIN");
        if (q->abra() && !q->eof()) maior = q->campo("K").inteiro();
        DigaFato("gerador", BD().FB_GenIDAtual(*q, QStringLiteral("CUPOM_G1")));
    }
    RegCupom ultimo;
    if (ReturnUltimoCupom(ultimo)) maior = std::max(maior, ultimo.chave());
    DigaFato("maior_chave", maior);
}

int rodeCaixa() {
    static OperadorCaixa operador;
    static RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    const QString pasta = qEnvironmentVariable(VarPasta);
    PrepareCaixaFilho(operador, relogio, pasta);
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    if (!CarregueCachesCadastros()) return 4;
    InstaleRegistrosAposVenda();
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho(VarTurno, turno)) return 8;
    const QString modo = qEnvironmentVariable(VarModo);
    if (modo == QLatin1String("recupera")) {
        // The next start: torn coupon files mended, then the sales menu's recovery.
        RefacaArquivosCupomRasgados();
        DocumentoEmMemoria documento;
        const DesfechoRecuperacao d = RecupereCupomAberto(documento);
        const bool livre = ECF_VerifiqueCupomTravado(EtapasGravacaoCupomDaEstacao(), nullptr, &documento);
        DigaFato("desfecho", int(d));
        DigaFato("livre", livre ? 1 : 0);
        digaFatos(turno.Chave);
        TBD::libere();
        return 0;
    }
    TelaVendas tela;
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return 5;
    tela.digite("1");
    tela.Enter();
    tela.digite("10");
    tela.Enter();
    tela.Enter();
    for (int i = 0; i < ItensLoja; ++i) {
        tela.digite(CodigoDemo(i));
        tela.Enter();
        tela.Enter();
        QCoreApplication::processEvents();
    }
    if (!tela.CupomAbertoNaTela()) return 6;
    Marque(pasta, QStringLiteral("inicio"));
    const bool fechado = FecheCupom(&tela, tela.documento(), EtapasFechamentoDaTela(tela));
    Marque(pasta, QStringLiteral("fim"));
    TBD::libere();
    return fechado ? 0 : 7;
}

// A fact, or a text that matches none when the run did not tell it.
QString fato(const std::map<QString, QString>& f, const char* nome) {
    const auto it = f.find(QString::fromLatin1(nome));
    return it == f.end() ? QStringLiteral("(sem ") + QString::fromLatin1(nome) + ')' : it->second;
}

class CorteVenda : public VendaTeste {
protected:
    std::map<QString, QString> recupere(const QString& pasta, QByteArray& saida) {
        const int r = RodeTeste(QStringLiteral("CorteVendaCaixa.DISABLED_Caixa"),
                                {{VarPasta, pasta},
                                 {VarModo, QStringLiteral("recupera")},
                                 {VarTurno, QString::number(turno_)},
                                 {"PDV_TESTE_CORTE_COO", QString::number(coo_)}},
                                nullptr, &saida);
        EXPECT_EQ(r, 0) << saida.toStdString();
        return Fatos(saida);
    }
    int32_t turno_ = 0, coo_ = 0;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CorteVendaCaixa, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPasta).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixa());
}

TEST_F(CorteVenda, ASaleCutAtAnyPointIsStoredOnceAndWholeAndMovesTheStockExactlyOnce) {
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    coo_ = estadoECF().COO + 1;
    TBD::libere();
    const QString estacao_ = estacao.pasta();
    Gravacao g(estacao_);
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    // The printer is a device of its own: the till's power does not reach its memory.
    g.definaPares({QDir(g.raiz()).relativeFilePath(QDir(PastaECFSimulado()).absolutePath())});
    QByteArray saida;
    ASSERT_EQ(RodeTeste(QStringLiteral("CorteVendaCaixa.DISABLED_Caixa"),
                        {{VarPasta, g.raiz()}, {VarModo, QStringLiteral("venda")}, {VarTurno, QString::number(turno_)}}, &g,
                        &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    ASSERT_GE(g.marca("inicio"), 0);
    ASSERT_GE(g.marca("fim"), 0);

    QTemporaryDir dir;
    // The stock as it was before the sale and as the whole sale leaves it.
    const auto estadoEm = [&](int ponto, Variante v, uint32_t semente, const QString& nome) {
        const QString pasta = dir.path() + '/' + nome;
        EXPECT_TRUE(g.reconstrua(ponto, v, pasta, semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        std::map<QString, QString> f = recupere(pasta, s);
        f["saida"] = QString::fromLocal8Bit(s);
        return f;
    };
    const auto antes = estadoEm(g.marca("inicio"), Variante::Corte, 0, "antes");
    const auto depois = estadoEm(int(g.notas().size()) - 1, Variante::Morte, 0, "depois");
    ASSERT_EQ(fato(depois, "gravados"), "1") << fato(depois, "saida").toStdString();
    ASSERT_NE(fato(depois, "encerrante"), fato(antes, "encerrante"));
    ASSERT_NE(fato(depois, "estoque0"), fato(antes, "estoque0"));
    ASSERT_EQ(fato(depois, "itens_dat"), QString::number(1 + ItensLoja));

    std::printf("%d notes, %d points\n%s\n", int(g.notas().size()), int(g.pontos("inicio", "fim").size()),
                qPrintable(g.resumo()));
    int vistos = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "inicio", "fim", 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const auto f = estadoEm(p.ponto, p.variante, p.semente, QString::number(vistos++));
        const QString onde = p.nome() + '\n' + fato(f, "saida");
        const bool fechadoNoECF = fato(f, "ecf_coo_ultimo") == QString::number(coo_);
        const bool vendido = fato(f, "gravados") == "1" && fato(f, "cancelado") == "0";
        EXPECT_EQ(fato(f, "abertos"), "0") << onde.toStdString();
        EXPECT_EQ(fato(f, "ecf_livre"), "1") << onde.toStdString();
        if (fechadoNoECF) {
            EXPECT_TRUE(vendido) << onde.toStdString();
            EXPECT_EQ(fato(f, "total"), fato(f, "ecf_total_ultimo")) << onde.toStdString();
            EXPECT_EQ(fato(f, "registros_dat"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "itens_dat"), fato(depois, "itens_dat")) << onde.toStdString();
            EXPECT_EQ(fato(f, "idx"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "dtm"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "lancamentos"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "valor_lancamento"), fato(f, "total")) << onde.toStdString();
        } else {
            EXPECT_FALSE(vendido) << onde.toStdString();
            EXPECT_TRUE(fato(f, "valor_lancamento") == "0") << onde.toStdString();
        }
        // Moved exactly once, and only by a sale that stands.
        const auto& esperado = vendido ? depois : antes;
        for (const char* campo : {"encerrante", "tanque", "estoque0", "estoque1"})
            EXPECT_EQ(fato(f, campo), fato(esperado, campo)) << campo << '\n' << onde.toStdString();
        EXPECT_GE(fato(f, "gerador").toLongLong(), fato(f, "maior_chave").toLongLong()) << onde.toStdString();
        EXPECT_GE(fato(f, "n_cupom_dat").toLongLong(), fato(antes, "n_cupom_dat").toLongLong()) << onde.toStdString();
        EXPECT_GE(fato(f, "n_cupom_produtos_dat").toLongLong(), fato(antes, "n_cupom_produtos_dat").toLongLong())
            << onde.toStdString();
        if (HasFailure()) break;
    }
    std::printf("sale cut at %d points\n", vistos);
}
