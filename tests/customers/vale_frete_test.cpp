// The freight-voucher exchange: the freight letter's net value, the exchange of a coupon's
// vouchers with its change registered once (also when the till dies at any write of it, or when
// another till chose the same coupon or cheque meanwhile), its receipt and the blank change
// cheques filled by the template.
#include "clientes_teste.h"

#include "cash/lancamentos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/extenso.h"
#include "common/impressoras_relatorio.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "customers/forms/frmvalefrete_calculo.h"
#include "customers/forms/frmvendas_valefrete.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "customers/valefrete/calculo_frete.h"
#include "customers/valefrete/exportacao_vale_frete.h"
#include "customers/valefrete/modelo_cheque.h"
#include "customers/valefrete/recibo_vale_frete.h"
#include "customers/valefrete/troca_vale_frete.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "support/janelas.h"
#include "support/processo_filho.h"

#include <QLineEdit>
#include <QTableWidget>

#include <csignal>

namespace {

Valor vf(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }
QString u8(const char* texto) { return QString::fromUtf8(texto); }

// Answers Yes where a box offers it, OK elsewhere, and keeps every text.
class OperadorValeFrete final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& pedido) override {
        textos << pedido.texto;
        return {pedido.botoes.contains(QStringLiteral("&Sim")) ? int(mrYes) : int(mrOk), {}};
    }
    int exibaModal(QDialog& dialogo, const QString& nome) override {
        textos << nome;
        return acao ? acao(dialogo) : int(mrOk);
    }
    QStringList textos;
    std::function<int(QDialog&)> acao;  // plays the operator's part on a form
};

// The pages a report printer received, each line as the text placed on it.
class ImpressoraCheques final : public ImpressoraRelatorio {
public:
    bool Abra() override {
        paginas = {{}};
        return true;
    }
    void Imprima(int linha, int coluna, const QString& texto) override {
        QString& l = paginas.last()[linha];
        if (l.size() < coluna - 1) l += QString(coluna - 1 - l.size(), u' ');
        l = l.left(coluna - 1) + texto + l.mid(coluna - 1 + texto.size());
    }
    void NovaPagina() override { paginas << QMap<int, QString>(); }
    bool Feche() override {
        if (paginas.last().isEmpty()) paginas.removeLast();
        return true;
    }
    QList<QMap<int, QString>> paginas;
};

constexpr int32_t TurnoVF = 900;
constexpr int32_t CupomVF = 41;

class ValeFreteTest : public ClientesTeste {
protected:
    ValeFreteTest() {
        instaleOperador(&op);
        frmMain().NumeroPDV = 1;
        frmMain().Cidade = QStringLiteral("Ribeirão Preto");
        RegFormaPagamento dinheiro, frete;
        dinheiro.grave<"INDEXFIELD">(1);
        dinheiro.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        frete.grave<"INDEXFIELD">(7);
        frete.grave<"CODIGOPEMU">(1001);
        frete.grave<"DESCRICAO">(QStringLiteral("VALE-FRETE"));
        escreva<LayoutFormaPagamento>("FORMASPG.DAT", {dinheiro, frete});
        RegFuncionario f;
        f.grave<"INDEXFIELD">(3);
        f.grave<"CODIGO">(12);
        f.grave<"NOME">(QStringLiteral("JOAO FRENTISTA"));
        escreva<LayoutFuncionario>("FUNCIONARIOS.DAT", {f});
        RegCliente empresa = cliente(5, "TRANSPORTES SUL", 4455);
        empresa.grave<"TIPO">(int16_t(1));
        cadastre({empresa, cliente(6, "POSTO VIZINHO", 4456)});
        cupom.grave<"INDEXFIELD">(CupomVF);
        cupom.grave<"NUMERO_COO">(1234);
        cupom.grave<"COD_CAIXA">(TurnoVF);
        cupom.grave<"CLIENTE_NOME">(QStringLiteral("CARLOS MOTORISTA"));
        cupom.grave<"PLACA">(QStringLiteral("ABC1D23"));
        cupom.grave<"TOTAL">(vf("800"));
        cupom.grave<"FORMAPG_COD">(7, 0);
        cupom.grave<"VALOR">(vf("1100"), 0);
        EXPECT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaPDV, "CUPOM.DAT"), cupom, true), 0);
        // Two cheques numbered 100 (one blank, one written for 350,00) and a blank 101.
        const auto cheque = [](int32_t codigo, int32_t numero, const char* banco, const char* valor) {
            RegChequeTroco c;
            c.grave<"INDEXFIELD">(codigo);
            c.grave<"NUMERO_CHEQUE">(numero);
            c.grave<"BANCO">(1);
            c.grave<"NOMEBANCO">(QString::fromLatin1(banco));
            c.grave<"VALOR">(vf(valor));
            return c;
        };
        escreva<LayoutChequeTroco>("W6169124.DAT", {cheque(71, 100, "BANCO DO BRASIL", "0"),
                                                    cheque(72, 100, "CAIXA ECONOMICA", "350"), cheque(73, 101, "ITAU", "0")});
        const auto entrada = [](int32_t numero, int32_t codigo) {
            RegIndiceChequeTroco i;
            i.grave<"NUMERO_CHEQUE">(numero);
            i.grave<"INDEXFIELD">(codigo);
            return i;
        };
        escreva<LayoutIndiceChequeTroco>("W6169124.IDX", {entrada(100, 71), entrada(100, 72), entrada(101, 73)});
        apagueTrocas();
    }
    ~ValeFreteTest() override { instaleOperador(&operador); }

    static void apagueTrocas() {
        for (const char* nome : {ArquivoValeFrete, ArquivoDocumentosValeFrete, ArquivoTrocosValeFrete, ArquivoCalculosFrete})
            QFile::remove(CaminhoValeFrete(nome));
        QFile::remove(CaminhoChequeTroco("W6169124A.USO"));
        QFile::remove(ArquivoLancamentos());
    }

    static TrocaValeFrete::Vale vale(int32_t numero, const char* tipo, const char* valor, int32_t calculo = 0) {
        TrocaValeFrete::Vale v;
        v.numero = numero;
        v.empresa = 5;
        v.empresaNome = QStringLiteral("TRANSPORTES SUL");
        v.tipo = QString::fromLatin1(tipo);
        v.valor = vf(valor);
        v.controle = QStringLiteral("CTRL-") + QString::number(numero);
        v.emissao = DataToDiaSerial(QStringLiteral("10/03/2024"));
        v.calculo = calculo;
        return v;
    }

    // The coupon's 800,00 paid with 500,00 and 600,00 of vouchers; 300,00 of change, 200,00 of it
    // on the blank cheque 71 (the other 100,00 in cash).
    bool monte(TrocaValeFrete& t, int32_t calculo = 0) {
        return t.aceiteCupom(cupom) && t.definaFuncionario(12) && t.RegistreValeFrete(vale(10, "FRETE", "500", calculo)) &&
               t.RegistreValeFrete(vale(11, "ADIANTAMENTO", "600")) &&
               t.RegistreChequeTroco(71, QStringLiteral("100"), vf("200"), QStringLiteral("18/03/2024"));
    }

    template <class L>
    static QList<Registro<L>> todos(const QString& nome) {
        QList<Registro<L>> lista;
        auto f = abraArquivoRegistros(nome, L::Tamanho, ModoAbertura::Leitura);
        for (int64_t i = 0; f && i < f->quantidade(); ++i) {
            Registro<L> r;
            if (f->posicione(i) && f->leia(r.dados())) lista << r;
        }
        return lista;
    }

    // Exactly one finished exchange of the coupon, with its one cash entry, its two vouchers and
    // two change lines alive, and the cheque used once, by it.
    void espereUmaTroca() {
        int32_t feito = 0;
        int feitos = 0;
        for (const RegValeFrete& r : todos<LayoutValeFrete>(CaminhoValeFrete(ArquivoValeFrete)))
            if (r.leia<"DELETED">() == 0) {
                ++feitos;
                feito = r.chave();
                EXPECT_EQ(r.leia<"CUPOM">(), CupomVF);
            }
        ASSERT_EQ(feitos, 1);
        QList<RegLancamentoCaixa> lancamentos;
        ASSERT_TRUE(LeiaLancamentosTurno(TurnoVF, lancamentos));
        ASSERT_EQ(lancamentos.size(), 1);
        EXPECT_EQ(lancamentos[0].leia<"TIPO">(), TipoLancamento::ValeFrete);
        EXPECT_EQ(lancamentos[0].leia<"CODIGO_TIPO">(), feito);
        EXPECT_EQ(lancamentos[0].leia<"VALOR">(), vf("1100"));
        const auto vivos = [feito](const auto& lista, int& outros) {
            int n = 0;
            for (const auto& r : lista)
                if (!r.template leia<"DELETED">()) (r.chave() == feito ? n : outros)++;
            return n;
        };
        int outros = 0;
        EXPECT_EQ(vivos(todos<LayoutDocumentoValeFrete>(CaminhoValeFrete(ArquivoDocumentosValeFrete)), outros), 2);
        EXPECT_EQ(vivos(todos<LayoutTrocoValeFrete>(CaminhoValeFrete(ArquivoTrocosValeFrete)), outros), 2);
        EXPECT_EQ(outros, 0);
        int usos = 0;
        for (const RegUsoChequeTrocoFrete& u : todos<LayoutUsoChequeTrocoFrete>(CaminhoChequeTroco("W6169124A.USO")))
            if (!u.leia<"DELETED">()) {
                ++usos;
                EXPECT_EQ(u.leia<"PROCESSO">(), feito);
            }
        EXPECT_EQ(usos, 1);
    }

    OperadorValeFrete op;
    RegCupom cupom;
};

// The figures of freight letters as typed, field by field, and what the form works out.
TEST_F(ValeFreteTest, ValorLiquidoDaCartaFreteAoCentavo) {
    using C = CalculoFrete;
    const struct {
        const char *mercadoria, *preco, *chegada, *saida, *tolerancia, *classificacao, *receitas, *estadia, *adiantamento, *despesas;
        const char *bruto, *pesoQuebra, *pesoTolerancia, *quebra, *liquido;
    } casos[] = {
        {"60200", "150", "30000", "30100", "0,25", "", "", "", "", "", "4.500,00", "100,00", "75,25", "49,50", "4.450,50"},
        {"60200", "150", "30000", "30100", "0,25", "10", "20,5", "100", "1000", "15,25", "4.500,00", "100,00", "75,25", "49,50", "3.565,75"},
        // Arrival above departure: no loss.
        {"50000", "80", "25200", "25000", "0,5", "", "", "", "", "", "2.016,00", "0,00", "125,00", "0,00", "2.016,00"},
        // A loss within the tolerance costs nothing.
        {"9000", "200", "991", "1000", "1", "", "", "", "", "", "198,20", "9,00", "10,00", "0,00", "198,20"},
        // Results cut to the cent as shown, each rule reading the others as shown.
        {"45678,9", "123,45", "27333", "27500", "0,3", "", "", "", "", "", "3.374,25", "167,00", "82,50", "140,35", "3.233,90"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.liquido);
        C c;
        const std::pair<C::Campo, const char*> digitados[] = {
            {C::ValorMercadoria, k.mercadoria}, {C::PrecoTonelada, k.preco}, {C::PesoChegada, k.chegada},
            {C::PesoSaida, k.saida}, {C::Tolerancia, k.tolerancia}, {C::Classificacao, k.classificacao},
            {C::OutrasReceitas, k.receitas}, {C::Estadia, k.estadia}, {C::Adiantamento, k.adiantamento},
            {C::OutrasDespesas, k.despesas}};
        for (const auto& [campo, texto] : digitados) {
            c.altere(campo, QString::fromLatin1(texto));
            c.saia(campo);
        }
        EXPECT_EQ(c.texto(C::TotalBruto), QString::fromLatin1(k.bruto));
        EXPECT_EQ(c.texto(C::PesoQuebra), QString::fromLatin1(k.pesoQuebra));
        EXPECT_EQ(c.texto(C::PesoTolerancia), QString::fromLatin1(k.pesoTolerancia));
        EXPECT_EQ(c.texto(C::Quebra), QString::fromLatin1(k.quebra));
        EXPECT_EQ(c.texto(C::TotalLiquido), QString::fromLatin1(k.liquido));
    }
    // A gross value typed over stays until what it comes from changes.
    C c;
    c.altere(C::PrecoTonelada, QStringLiteral("100"));
    c.altere(C::PesoChegada, QStringLiteral("5000"));
    c.altere(C::TotalBruto, QStringLiteral("480"));
    EXPECT_EQ(c.texto(C::TotalLiquido), QStringLiteral("480,00"));
    c.altere(C::PesoChegada, QStringLiteral("5100"));
    EXPECT_EQ(c.texto(C::TotalLiquido), QStringLiteral("510,00"));
    EXPECT_TRUE(C::teclaAceita(u'5') && C::teclaAceita(u',') && C::teclaAceita(u'.'));
    EXPECT_FALSE(C::teclaAceita(u'-') || C::teclaAceita(u'a'));

    // Confirmed: stored under the next code; a net value of 0,00 is refused.
    EXPECT_EQ(c.confirme(), 1);
    EXPECT_EQ(c.textoRetorno(), QStringLiteral("510,00"));
    RegCalculoFrete r;
    ASSERT_TRUE(LeiaCalculo(1, r));
    EXPECT_EQ(r.leia<"TotalLiquido">(), vf("510"));
    EXPECT_EQ(r.leia<"PesoChegada">(), vf("5100"));
    EXPECT_EQ(c.confirme(), 2);
    C vazio;
    EXPECT_EQ(vazio.confirme(), 0);
    EXPECT_EQ(op.textos.last(), u8("Valor líquido da carta-frete inválido!"));
    EXPECT_EQ(returnnextcod(), 3);
}

// The coupon's vouchers exchanged once: the consumed part of each, the change in cash and a
// blank cheque, the records, the receipt; another till that chose the same coupon or the same
// cheque before the registration is refused at its own.
TEST_F(ValeFreteTest, TrocaRegistradaUmaSoVez) {
    CalculoFrete c;
    c.altere(CalculoFrete::PrecoTonelada, QStringLiteral("100"));
    c.altere(CalculoFrete::PesoChegada, QStringLiteral("5000"));
    ASSERT_EQ(c.confirme(), 1);

    TrocaValeFrete outroCupom(TurnoVF), outroCheque(TurnoVF);
    ASSERT_TRUE(monte(outroCupom));
    ASSERT_TRUE(outroCheque.definaFuncionario(12));
    ASSERT_TRUE(outroCheque.RegistreValeFrete(vale(20, "FRETE", "300")));
    ASSERT_TRUE(outroCheque.RegistreChequeTroco(71, QStringLiteral("100"), vf("200"), QStringLiteral("18/03/2024")));

    TrocaValeFrete t(TurnoVF);
    ASSERT_TRUE(t.aceiteCupom(cupom));
    EXPECT_EQ(t.tConsumo(), vf("800"));
    EXPECT_EQ(t.tValeFreteCupom(), vf("1100"));
    EXPECT_EQ(t.cliente(), QStringLiteral("CARLOS MOTORISTA"));
    ASSERT_TRUE(t.definaFuncionario(12));
    EXPECT_EQ(t.VendedorNome(), QStringLiteral("JOAO FRENTISTA"));
    ASSERT_TRUE(t.RegistreValeFrete(vale(10, "FRETE", "500", 1)));
    // The same voucher again; above what the coupon received in vouchers.
    EXPECT_FALSE(t.RegistreValeFrete(vale(10, "FRETE", "100")));
    EXPECT_EQ(op.textos.last(), QStringLiteral("Frete relacionado anteriormente!"));
    EXPECT_FALSE(t.RegistreValeFrete(vale(11, "ADIANTAMENTO", "700")));
    EXPECT_TRUE(op.textos.last().endsWith(u8("Valor máximo para relacionamento : R$ 600,00.")));
    ASSERT_TRUE(t.RegistreValeFrete(vale(11, "ADIANTAMENTO", "600")));
    EXPECT_EQ(t.vales()[0].consumo, QStringLiteral("500,00 (100%)"));
    EXPECT_EQ(t.vales()[1].consumo, QStringLiteral("300,00 (50,0%)"));
    EXPECT_EQ(t.tValeFrete(), vf("1100"));
    EXPECT_EQ(t.tTroco(), vf("300"));
    EXPECT_FALSE(t.podeInserir());

    QList<RegChequeTroco> cheques;
    EXPECT_EQ(ListeChequesTroco(100, cheques), ListaChequesTroco::Encontrados);
    EXPECT_EQ(cheques.size(), 2);
    EXPECT_EQ(TrocaValeFrete::DepositoProposto(), QStringLiteral("18/03/2024"));  // a Friday's next is Monday
    EXPECT_FALSE(t.RegistreChequeTroco(72, QStringLiteral("100"), vf("350"), QStringLiteral("18/03/2024")));
    EXPECT_EQ(op.textos.last(), u8("Valor do cheque-troco superior ao saldo de troco à relacionar!"));
    EXPECT_FALSE(t.RegistreChequeTroco(71, QStringLiteral("100"), vf("200"), QStringLiteral("14/03/2024")));
    ASSERT_TRUE(t.RegistreChequeTroco(71, QStringLiteral("100"), vf("200"), QStringLiteral("18/03/2024")));
    EXPECT_FALSE(t.RegistreChequeTroco(71, QStringLiteral("100"), vf("50"), QStringLiteral("18/03/2024")));
    ASSERT_EQ(t.trocos().size(), 2);
    EXPECT_EQ(t.trocos()[0].valor, vf("100"));
    EXPECT_EQ(t.trocos()[1].informacao, u8("CHEQUE Nº 100 - BOM PARA 18/03/2024"));

    ASSERT_EQ(t.Registre(), 1);
    EXPECT_EQ(op.textos.last(), u8("Informações armazenadas com sucesso!"));
    espereUmaTroca();
    RegValeFrete r;
    ASSERT_TRUE(ReturnValeFrete(1, r));
    EXPECT_EQ(r.leia<"VALOR_TROCO">(), vf("100"));
    EXPECT_EQ(ReturnValeFrete_ByCupom(CupomVF), 1);
    const QList<RegTrocoValeFrete> trocos = TrocosValeFrete(1);
    ASSERT_EQ(trocos.size(), 2);
    EXPECT_EQ(trocos[1].leia<"NUMERO_CHEQUE">(), 100);
    EXPECT_EQ(trocos[1].leia<"NOMEBANCO">(), QStringLiteral("BANCO DO BRASIL"));
    ASSERT_EQ(t.chequesAPreencher().size(), 1);
    EXPECT_EQ(t.chequesAPreencher()[0], u8("þ71þþ100þþ200,00þþ1þþBANCO DO BRASILþþ") +
                                            QString::number(DataToDiaSerial(QStringLiteral("18/03/2024"))) + u8("þ"));
    EXPECT_EQ(ListeChequesTroco(100, cheques), ListaChequesTroco::Usado);

    // The other tills chose the coupon and the cheque while they were free.
    EXPECT_EQ(outroCupom.SalveProcesso(), 0);
    EXPECT_EQ(op.textos.last(), u8("Cupom fiscal JÁ utilizado no processo de troca de vales-frete Nº 1!\rUtilização NÃO permitida!"));
    EXPECT_EQ(outroCheque.SalveProcesso(), 0);
    EXPECT_EQ(op.textos.last(), u8("Cheque-troco utilizado anteriormente em outro vale-frete!"));
    espereUmaTroca();
    TrocaValeFrete depois(TurnoVF);
    EXPECT_FALSE(depois.aceiteCupom(cupom));

    const QStringList recibo = ReciboValeFrete(1);
    const auto tem = [&recibo](const QString& linha) { return recibo.contains(linha); };
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("       VALE-FRETE: R$   1.100,00"), 40)));
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("       CONSUMO...: R$     800,00(72,7%)"), 40)));
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("       TROCO.....: R$     300,00"), 40)));
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("CONSUMO: R$ 500,00 (100,0%)"), 40)));
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("CONSUMO: R$ 300,00 (50,0%)"), 40)));
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("CUPOM..: 00001234"), 40)));
    EXPECT_TRUE(tem(QStringLiteral("DINHEIRO                          100,00")));
    EXPECT_TRUE(tem(QStringLiteral("CHEQUE-TROCO PARA 18/03/24      R$200,00")));
    EXPECT_TRUE(tem(AlinheTextoEsquerda(QStringLiteral("  NUMERO 000100, BANCO DO BRASIL"), 40)));
    EXPECT_TRUE(tem(QStringLiteral("TOTAL EM TROCO                  R$300,00")));
    EXPECT_TRUE(tem(QStringLiteral("VALOR LIQUIDO             R$      500,00")));
    EXPECT_TRUE(tem(QStringLiteral("QUEBRA                    R$       0,00-")));
    EXPECT_EQ(recibo.count(QStringLiteral("----------- CALCULO REALIZADO ----------")), 1);
    for (const QString& l : recibo) EXPECT_LE(l.size(), 40) << l.toStdString();
}

// A till killed before each write of the registration, and after the last: the next
// registration finds the exchange done once, or does it itself, never twice.
TEST_F(ValeFreteTest, TrocaInterrompidaEmCadaGravacaoFicaFeitaUmaVez) {
    for (int passo = 1; passo <= 9; ++passo) {
        SCOPED_TRACE(passo);
        apagueTrocas();
        ProcessoFilho filho([this, passo](ProcessoFilho&) {
            instalePassoTrocaValeFrete([passo](int n) {
                if (n == passo) raise(SIGKILL);
            });
            TrocaValeFrete t(TurnoVF);
            return monte(t) && t.SalveProcesso() > 0 ? 0 : 1;
        });
        ASSERT_EQ(filho.espere(), -1);
        TrocaValeFrete t(TurnoVF);
        if (monte(t)) t.SalveProcesso();
        espereUmaTroca();
    }
}

// The default template places each cheque as its keys say, one page each; a deposit
// date of the printing day prints no "BOM PARA".
TEST_F(ValeFreteTest, ChequesEmBrancoImpressosPeloModelo) {
    const QString modelo = caminho(frmMain().PastaDados, ArquivoModeloCheque);
    ASSERT_TRUE(CrieModeloChequePadrao(modelo));
    ImpressoraCheques impressora;
    instaleImpressoraRelatorio(&impressora);
    const auto entrada = [](const char* valor, int32_t deposito) {
        QString e;
        for (const QString& c : {QStringLiteral("71"), QStringLiteral("100"), QString::fromLatin1(valor), QStringLiteral("1"),
                                 QStringLiteral("BANCO DO BRASIL"), QString::number(deposito)})
            e += QChar(0xFE) + c + QChar(0xFE);
        return e;
    };
    const int32_t hoje = ReturnDiaSerialHoje();
    const bool impresso = ImprimaChequesTroco({entrada("1234,56", DataToDiaSerial(QStringLiteral("18/03/2024"))), entrada("10,00", hoje)});
    instaleImpressoraRelatorio(nullptr);
    ASSERT_TRUE(impresso);
    EXPECT_EQ(impressora.LinhasPagina, 18);
    EXPECT_EQ(impressora.Colunas, 80);
    EXPECT_EQ(impressora.CaracteresPorPolegada, 10);
    ASSERT_EQ(impressora.paginas.size(), 2);
    TExtenso extenso;
    extenso.setNumero(QStringLiteral("1234,56"));
    const QString palavras = u'(' + extenso.Extenso().toUpper() + u')' + QString(400, u'*');
    const QMap<int, QString> esperado{
        {1, QString(49, u' ') + QStringLiteral("     (1.234,56)")},
        {3, QString(8, u' ') + palavras.left(55)},
        {5, QString(8, u' ') + palavras.mid(55, 55)},
        {8, QString(24, u' ') + u8("RIBEIRÃO PRETO       15  MARÇO          2024")},
        {10, QString(49, u' ') + QStringLiteral("BOM PARA 18/03/24")}};
    EXPECT_EQ(impressora.paginas[0], esperado);
    EXPECT_FALSE(impressora.paginas[1].contains(10));
    EXPECT_EQ(impressora.paginas[1].value(1), QString(49, u' ') + QStringLiteral("        (10,00)"));

    // Keys in any case and spacing, comments cut; the alignment words; a two-digit year.
    ASSERT_TRUE(SaveFileFromStringList(modelo, {QStringLiteral(" [ cheque ] "), QStringLiteral("linha valor=2 ; a note"),
                                                QStringLiteral("COLUNA   Valor = 3"), QStringLiteral("tamanho valor = 10"),
                                                QStringLiteral("Alinhamento VALOR = centro"), QStringLiteral("Linha ANO=4"),
                                                QStringLiteral("Coluna ANO=1"), QStringLiteral("Imprimir ANO com 4 digitos = NAO")}));
    ModeloCheque m;
    ASSERT_TRUE(m.carregue(modelo));
    EXPECT_EQ(m.chave(QStringLiteral("CHEQUE"), QStringLiteral("Linha VALOR")), QStringLiteral("2"));
    EXPECT_EQ(m.chave(QStringLiteral("GERAL"), QStringLiteral("Salto")), QString());
    EXPECT_EQ(AlinheCampoCheque(QStringLiteral("(1,00)"), 10, QStringLiteral("CENTRO")), QStringLiteral("  (1,00)  "));
    EXPECT_EQ(AlinheCampoCheque(QStringLiteral("(1,00)"), 10, QStringLiteral("esquerda")), QStringLiteral("(1,00)    "));
    EXPECT_EQ(AlinheCampoCheque(QStringLiteral("(1,00)"), 10, QStringLiteral("X")), QStringLiteral("(1,00)    "));
    ImpressoraCheques outra;
    instaleImpressoraRelatorio(&outra);
    EXPECT_TRUE(ImprimaChequesTroco({entrada("5,00", hoje)}));
    instaleImpressoraRelatorio(nullptr);
    ASSERT_EQ(outra.paginas.size(), 1);
    EXPECT_EQ(outra.paginas[0].value(2), QStringLiteral("    (5,00)  "));
    EXPECT_EQ(outra.paginas[0].value(4), QStringLiteral("24"));
    EXPECT_EQ(outra.LinhasPagina, 0);

    EXPECT_FALSE(ImprimaChequesTroco({}));
    EXPECT_EQ(op.textos.last(), u8("Não existe cheque-troco a ser preenchido!"));
}

// The calculation's form hands back the net value and the code; cancelled, both are 0. The
// exchange's window fits the small screens and refuses a registration without an employee.
TEST_F(ValeFreteTest, TelasDoCalculoEDaTroca) {
    op.acao = [](QDialog& d) {
        auto& f = static_cast<TfrmValeFrete_Calculo&>(d);
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(&f, tamanho);
            EXPECT_TRUE(ControlesForaDeLayout(&f).isEmpty()) << ControlesForaDeLayout(&f).join(", ").toStdString();
        }
        f.logica().altere(CalculoFrete::PrecoTonelada, QStringLiteral("120"));
        f.logica().altere(CalculoFrete::PesoChegada, QStringLiteral("10000"));
        f.registre();
        return d.result();
    };
    int32_t codigo = 0;
    EXPECT_EQ(ExibaCalculo(codigo), vf("1200"));
    EXPECT_EQ(codigo, 1);
    op.acao = nullptr;
    EXPECT_EQ(ExibaCalculo(codigo), Valor());
    EXPECT_EQ(codigo, 0);

    TfrmVendas_ValeFrete janela(TurnoVF);
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&janela, tamanho);
        EXPECT_TRUE(ControlesForaDeLayout(&janela).isEmpty()) << ControlesForaDeLayout(&janela).join(", ").toStdString();
        EXPECT_TRUE(RotulosCortados(&janela).isEmpty()) << RotulosCortados(&janela).join(", ").toStdString();
    }
    janela.tecla(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(op.textos.last(), u8("Entre com a identificação do funcionário responsável por esta troca de VALE-FRETE!"));
    EXPECT_EQ(janela.lista()->rowCount(), 1);
    EXPECT_EQ(janela.grade_troco()->item(0, 0)->text(), QStringLiteral("DINHEIRO"));
}

// The exchange in the shift export file: one 13 line per voucher, the change (cash, then a group
// per cheque) only on the voucher that carries it, each line with its check field.
TEST_F(ValeFreteTest, TrocaExportadaUmaLinhaPorVale) {
    TrocaValeFrete t(TurnoVF);
    ASSERT_TRUE(monte(t));
    const int32_t codigo = t.SalveProcesso();
    ASSERT_GT(codigo, 0);
    const QChar d(u'\u00FE');
    const auto linha = [d](const QStringList& campos) {
        QString corpo = d + QStringLiteral("13") + d;
        for (const QString& c : campos) corpo += d + c + d;
        return corpo + d + ReturnHashSenha(corpo, d, ConstantesVerificacao::ExportacaoDivisor) + d;
    };
    const QString emissao = QString::number(DataToDiaSerial(QStringLiteral("10/03/2024")));
    const QStringList zeros(6, QStringLiteral("0"));
    // The coupon's COO 1234, terminal 1, plate ABC1D23; company code 50; seller record 3.
    const QStringList inicio = {QString::number(codigo)};
    const struct {
        int32_t troca;
        QStringList linhas;
    } casos[] = {
        {codigo,
         {linha(inicio + QStringList{"10", emissao, "50", "1234", "1", "ABC1D23", "0", "CTRL-10", "500,00", "500,00",
                                     "0,00", "3"} + zeros),
          linha(inicio + QStringList{"11", emissao, "50", "1234", "1", "ABC1D23", "1", "CTRL-11", "600,00", "300,00",
                                     "100,00", "3"} + zeros + QStringList{"2", "71", "100", "200,00"})}},
        {codigo + 1, {}},  // no such exchange
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.troca);
        QStringList linhas;
        ExporteValeFrete(linhas, c.troca);
        EXPECT_EQ(linhas, c.linhas);
    }
}

}  // namespace
