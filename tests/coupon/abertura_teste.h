#pragma once
// A till with the coupon tables and the simulated fiscal printer in-process (model 11), a sales
// screen that keeps what the opening shows, and an operator that notes every box and dialog and
// answers them in the order given (1, the OK, when nothing was given).
#include "cupom_teste.h"

#include "common/arquivo_texto.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "coupon/abertura_cupom.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/falhas_ecf.h"
#include "support/estado_ecf_simulado.h"

#include <QFile>
#include <QRegularExpression>

#include <deque>

class OperadorAnotador final : public Operador {
public:
    OperadorAnotador() : anterior_(&operador()) { instaleOperador(this); }
    ~OperadorAnotador() override { instaleOperador(anterior_); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        vistos << pedido.titulo + '|' + pedido.texto;
        return RespostaOperador{proxima(), {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome == QLatin1String(TfrmMyTimerDialog::NomeForma)) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            vistos << dialogo.logica().titulo() + '|' + dialogo.logica().mensagem();
        } else {
            vistos << nome;
        }
        return proxima();
    }
    // The texts seen that hold the fragment.
    QStringList com(const QString& fragmento) const { return vistos.filter(fragmento); }
    std::deque<int> respostas;
    QStringList vistos;

private:
    int proxima() {
        if (respostas.empty()) return mrOk;
        const int r = respostas.front();
        respostas.pop_front();
        return r;
    }
    Operador* anterior_;
};

class TelaAbertura : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 7; }
    QString Cliente() const override { return cliente; }
    QString CNPJ() const override { return cnpj; }
    QString Placa() const override { return placa; }
    QString Odometro() const override { return odometro; }
    QString IE() const override { return ie; }
    QString Info() const override { return info; }
    void limpeInfo() override { info.clear(); }
    QString CodVendedor() const override { return {}; }
    QString FuncResp() const override { return QStringLiteral("ANA"); }
    QString CupomNumero() const override { return numero; }
    void mostreCupomNumero(const QString& t) override { numero = t; }
    bool temNumDoc() const override { return !numDoc.isNull(); }
    QString NumDoc() const override { return numDoc; }
    int32_t operadorCodigo() const override { return 12; }
    bool clienteIdentificado() const override { return identificado; }
    int32_t clienteCodigo() const override { return identificado ? 77 : -1; }
    int32_t clienteCodigoPemu() const override { return identificado ? 7700 : -1; }
    int32_t clienteAssociado() const override { return identificado ? 3 : 0; }
    QString clienteNome() const override { return QStringLiteral("TRANSPORTES SILVA LTDA"); }
    QString clienteIdentificacao() const override { return QStringLiteral("4455"); }
    bool modoContaCliente() const override { return contaCliente; }
    bool modoSerieD() const override { return serieD; }
    bool modoNFe() const override { return nfe; }
    bool transposicaoEstoqueVisivel() const override { return transposicao; }
    bool vendaDFe() const override { return dfe; }
    SituacaoCaixaVenda situacaoCaixa(int32_t) const override { return situacao; }
    void volteListaCaixas() override { ++voltasLista; }
    void StComunicando(uint16_t modo) override { indicador << modo; }
    void habiliteBtnOpen() override { ++btnOpen; }
    void StComandoNaoExecutado(uint16_t modo) override { comandoNaoExecutado = modo; }
    void mostreSubTotal(Valor v) override { subTotalMostrado = v; }
    void telaVendendo(int32_t coo) override { vendendo = coo; }
    void limpeTextosParceiro() override { ++parceiroLimpo; }

    QString cliente = QStringLiteral("MARIA DA SILVA"), cnpj = QStringLiteral("529.982.247-25"),
            placa = QStringLiteral("ABC1D23"), odometro = QStringLiteral("45120"), ie, info = QStringLiteral(" Rua A, 10 ");
    QString numero, numDoc;
    bool identificado = false, contaCliente = false, serieD = false, nfe = false, transposicao = false, dfe = false;
    SituacaoCaixaVenda situacao = [] {
        SituacaoCaixaVenda s;
        s.encontrado = true;
        s.dataAbertura = QStringLiteral("15/03/2024");
        return s;
    }();
    QList<uint16_t> indicador;
    int voltasLista = 0, btnOpen = 0, parceiroLimpo = 0;
    uint16_t comandoNaoExecutado = 0;
    Valor subTotalMostrado = Valor::deInteiro(-1);
    int32_t vendendo = -1;
};

class AberturaTeste : public CupomTeste {
protected:
    void SetUp() override {
        CupomTeste::SetUp();
        EstadoMain& m = frmMain();
        m.ModeloECF = ModeloECFCupom::BemaFI32;
        m.PortaECF = 1;
        m.PortaECFAberta = false;
        m.ModoComanda = m.ModoDFeAtivo = false;
        m.TipoDFe = 0;
        configAberturaCupom() = ConfigAberturaCupom();
        instalePausaECF([](int) {});
        DescarteBemaFI32Simulada();
        ECFSimulado ecf(PastaECFSimulado());
        ecf.programaAliquota(Valor::deInteiro(18), false);
        ecf.programaFormaPagamento(QStringLiteral("Cartao"));
        // A printer in its sixth day: 40 documents, 16 coupons, 5 reductions.
        ajusteEstado({{"COO", "40"}, {"CCF", "16"}, {"CRZ", "5"}});
        m.NumeroSerieECF = estadoECF().NumeroSerie;
        QFile::remove(caminho(PastaECFSimulado(), "JORNAL.TXT"));
    }
    void TearDown() override {
        ImpFiscal_FechaPorta();
        DescarteBemaFI32Simulada();
        instalePausaECF(nullptr);
        EstadoMain& m = frmMain();
        m.ModeloECF = 0;
        m.PortaECF = 0;
        m.PortaECFAberta = false;
        m.ModoComanda = m.ModoDFeAtivo = false;
        configAberturaCupom() = ConfigAberturaCupom();
        CupomTeste::TearDown();
    }

    // Rewrites fields of the printer's state, as the printer keeps them.
    static void ajusteEstado(const QList<QPair<QString, QString>>& campos) { AjusteEstadoECFSimulado(campos); }
    static EstadoECFSimulado estadoECF() { return ECFSimulado(PastaECFSimulado()).dados(); }
    static QStringList comandosECF() {
        QStringList r;
        QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QString& l : QString::fromLatin1(f.readAll()).split("\r\n"))
            if (l.startsWith("CMD ")) r << l.mid(4);
        return r;
    }
    static void falhasECF(const ConfiguracaoFalhasECF& f) { ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), f)); }
    // The open-document header row of this terminal, or none.
    bool linhaAberta(RegCupom& c) {
        QVector<RegCupomProduto> itens;
        return OPN_LeiaDocumentoAberto(c, itens) == LeituraDocumentoAberto::Encontrado;
    }
    // Nothing of a document was left open: memory and rows.
    void confiraNadaAberto() {
        EXPECT_FALSE(buffer.BUFFER_CupomFiscalAberto());
        EXPECT_FALSE(CupomAbertoExiste());
    }
    // The check of a coupon left on the printer, which cancels it there: the register entries its
    // store handed in.
    QList<RegCupom> verifiqueTravadoComLancamentos() {
        QList<RegCupom> lancados;
        caixa.grava = [&lancados](const RegCupom& c) {
            lancados << c;
            return true;
        };
        EXPECT_TRUE(ECF_VerifiqueCupomTravado(caixa, &tela, &buffer));
        caixa.grava = nullptr;
        EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
        confiraNadaAberto();
        return lancados;
    }

    OperadorAnotador anotador;
    TelaAbertura tela;
};
