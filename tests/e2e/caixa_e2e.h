#pragma once
// The built till on a demo station of the test's own, shown on the test's own X display and
// driven through it as an operator would; what a scenario checks is read from the station's
// files, its databases and the simulated fiscal printer's journal, never from the program.
#include "e2e/tela_x.h"
// Texts in the failure messages as texts.
#include "support/impressao.h"

#include <QFile>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QProcess;

// Titles of the windows a sale goes through.
namespace Janelas {
inline const QString Principal = QStringLiteral("Pemu Sistemas - Módulo PDV");
inline const QString AberturaCaixa = QStringLiteral("Abertura de Caixa");
inline const QString Vendas = QStringLiteral("Tela de Vendas");
// The common dialogs' information box.
inline const QString Informacao = QStringLiteral("Informação");
inline const QString Pagamento = QStringLiteral("Fechando cupom fiscal");
inline const QString MenuTEF = QStringLiteral("Selecione a forma de pagamento");
// Boxes without a title of their own (questions, notices) carry the program's name.
inline const QString Caixa = QStringLiteral("pdv");
// The register list's movements menu (F7), as the keyboard's window and as a pattern of the
// visible windows'.
inline const QString MenuLancamentos = QStringLiteral("Lançamentos");
inline const QString PadraoMenuLancamentos = QStringLiteral(" *Lançamentos");
}  // namespace Janelas

// The demo station's products (shop products by barcode; fuels are sold from the pumps).
namespace ProdutosDemo {
// REFRIGERANTE COLA 350ML, 3,50; REFRIGERANTE COLA 600ML, 5,00.
inline const QString Refrigerante350 = QStringLiteral("7890001000009");
inline const QString Refrigerante600 = QStringLiteral("7890001000016");
}  // namespace ProdutosDemo

class CaixaE2E {
public:
    // Lays out a fresh demo station in a temporary folder with the program itself; with nfce, the
    // NFC-e demo station (company data, test certificate, simulated tax authority).
    explicit CaixaE2E(TelaX& tela, bool nfce = false);
    ~CaixaE2E();

    QString estacao() const { return pasta_.path(); }
    QString arquivo(const QString& relativo) const { return pasta_.path() + '/' + relativo; }
    bool estacaoCriada() const { return criada_; }

    // Starts pdv on the station, as scripts/run does, with the switches after the folder.
    bool inicie(const QStringList& chaves = {});
    // The station's PDV server (pdv DIR /SQLSERVER ...) beside the till, offscreen: the display
    // then shows the till's windows alone. Its output goes to pdv-servidor-saida.txt.
    bool inicieServidor(const QStringList& chaves);
    // SIGTERM to the server and its end awaited; its exit code (-1: not in time).
    int termineServidor(int limiteMs = LimiteEventoE2E);
    bool ativo() const;
    // A power cut: SIGKILL to the till alone, its end awaited.
    void mate();
    // SIGTERM, and the program's own end awaited; its exit code (-1: it did not end in time or died).
    int termine(int limiteMs = LimiteEventoE2E);
    // The program's exit code once it ends by itself (-1 after the time).
    int espereFim(int limiteMs);

    // Whether any process of the till's process group (the till and what it started) is alive.
    bool grupoVivo() const;

    // The simulated fiscal printer's journal.
    QStringList jornal() const;
    bool aguardeNoJornal(const QString& trecho, int limiteMs = LimiteEventoE2E) const;

    // One SQL query against a database of the station (file under DATA/BD), read with the data
    // layer while the till is down; each row's columns as texts.
    QList<QStringList> consulte(const QString& banco, const QString& sql) const;

    int conteNoJornal(const QString& trecho) const;
    // The boxes the till has shown since it started, by their texts in its output.
    QStringList caixasMostradas() const;
    // Closings of a coupon run to their end, by the closing's step logs (LOG/PDV), whose last
    // step is "FIM".
    int fechamentosConcluidos() const;
    bool aguardeFechamentos(int n, int limiteMs = LimiteEventoE2E) const;

    // Steps of the sale, as an operator does them; each waits for the window it ends on.
    // From the start of the program on a station without a shift: a shift of PISTA opened by
    // OPERADOR DEMO from the register list (F2), then Enter on it to the sales screen.
    ::testing::AssertionResult abraTurnoETelaVendas();
    // From the start of the program on a station with an open shift: Enter on the register list
    // (or on whatever notice the start shows) until the sales screen is up.
    ::testing::AssertionResult retomeTelaVendas();
    // A barcode typed into the code field, Enter and Enter for the quantity; done once the
    // printer has sold it.
    ::testing::AssertionResult registreItem(const QString& codigo);
    // A double click on a row of the pending fuelings list (0 is the top row); done once the
    // printer has sold it. The keyboard stays on the list afterwards, so fuelings go last.
    ::testing::AssertionResult vendaAbastecimento(int linha);
    // F11, then the payment form's code, Enter, the amount (empty: the one proposed), Enter, and
    // the Enters up to the registration.
    ::testing::AssertionResult pague(const QString& forma, const QString& valor);
    // A whole sale of one item paid in cash, up to the end of its closing.
    ::testing::AssertionResult venda(const QString& codigo, const QString& dinheiro);
    // Waits until the picture of a region of a window (its own coordinates) differs from `antes`
    // (taken with TelaX::imagem): what the operator sees has changed.
    ::testing::AssertionResult aguardeMudanca(const QString& janela, const QRect& regiao, const QByteArray& antes,
                                              int limiteMs = LimiteEventoE2E);
    // Waits until the window with this title has the keyboard.
    ::testing::AssertionResult aguardeAtiva(const QString& titulo, int limiteMs = LimiteEventoE2E);
    // Waits until a window with this title other than `anterior` (a window id; empty: any) has
    // the keyboard: the next of several boxes that share one title. Its id in `id`.
    ::testing::AssertionResult aguardeNovaAtiva(const QString& titulo, const QString& anterior, QString* id = nullptr,
                                                int limiteMs = LimiteEventoE2E);
    // From the sales screen, F12 back to the register list of the main window.
    ::testing::AssertionResult volteListaCaixas();
    // The station's PDV server in NFC-e mode (it starts the simulated tax authority), until its
    // log says it started.
    ::testing::AssertionResult inicieServidorNFCe();
    // F7 on the register list (unless its movements menu is up) and the option by its position,
    // until the option's window is active.
    ::testing::AssertionResult abraMovimento(int posicao, const QString& janela);
    // On a movement's window: the operator's code and password, the remark, then (unless the safe
    // fixed them) the payment form 1 DINHEIRO and the amount; F4 and Yes on "Confirma ...?"; a
    // withdrawal then asks whether another follows: No.
    ::testing::AssertionResult lanceMovimento(const QString& observacao, const QString& valor, bool outraSangria);
    // F10 on the open shift of the register list and the closing form by keys: F4 (the nozzles
    // read by the automation already), the sales confirmed, the amount in hand declared and
    // confirmed, with `medicoes` the tanks measured by dipstick (no gauge answering: the régua
    // asked for, each reading typed and Enter, F4 and its confirmation), the register closed and
    // its last word read; then the signed export file of register 001 in DATA/SHARE, whose name
    // goes to *exportado (nullptr: not awaited).
    ::testing::AssertionResult fecheTurnoPorTeclas(const QString& valorEmMaos, QString* exportado,
                                                   const QStringList& medicoes = {});

    TelaX& tela() { return tela_; }

    // The journal's name of the item sale the printer model's library sends (the BemaFI32's by
    // default), which registreItem and vendaAbastecimento wait for.
    void definaVendaNoJornal(const QString& comando) { vendaNoJornal_ = comando; }

private:
    QString vendaNoJornal_ = QStringLiteral("VendeItemDepartamento ");
    TelaX& tela_;
    QTemporaryDir pasta_;
    bool criada_ = false;
    std::unique_ptr<QProcess> programa_;
    qint64 grupo_ = 0;
    std::unique_ptr<QProcess> servidor_;
    qint64 grupoServidor_ = 0;
};

// A scenario's fixture: its display, its station; at the first failure, a picture of the screen
// as it stands then, in the build's test results (e2e/SUITE.TEST.png), with the till's output.
class CenarioE2E : public ::testing::Test {
protected:
    void SetUp() override;
    // Whether the scenario's station is the NFC-e demo station.
    virtual bool estacaoNFCe() const { return false; }
    void TearDown() override;

    // A power cut with a 3,50 coupon open on the printer: what the till started dies with it, the
    // next start cancels the coupon once at the "Vendas" entry and a new 5,00 sale is the one stored.
    void mateERecupereCupomAberto();
    // At a start whose recovery cancelled the coupon left open: its notice answered and the
    // cancellation justified by the operator, as every cancellation is.
    void justifiqueCancelamentoRecuperado();

    TelaX tela_;
    std::unique_ptr<CaixaE2E> caixa_;

private:
    class Fotografo;
    Fotografo* fotografo_ = nullptr;
    const CaixaE2E* caixaAtual_ = nullptr;
};
