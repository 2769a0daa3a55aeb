#pragma once
// A station for the card-payment tests: its payment forms, the simulated fiscal printer in-process
// (model 11), the simulated acquirer behind the dedicated TEF library, and the dial-up manager's
// program on folders of the station. Pauses only move the test's clock. At the end of every test
// no file of the station may hold the card data typed during it.
#include "common/relogio.h"
#include "common/valor.h"
#include "payment/tef/gerenciador/gerenciador_simulado.h"
#include "payment/tef/sitef_simulado.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Card data a test may type: none of it may ever reach a file.
inline constexpr const char* CartaoTeste = "4111111111111111";
inline constexpr const char* ValidadeTeste = "0931";
inline constexpr const char* CodigoSegurancaTeste = "8642";

// Record indexes of the station's payment forms.
namespace FormaTef {
inline constexpr int Dinheiro = 1;
inline constexpr int DebitoTEF = 3;   // kind 4, communication 1
inline constexpr int CreditoTEF = 4;  // kind 4, communication 1
inline constexpr int TecbanTEF = 5;   // kind 6, communication 1
inline constexpr int Outros = 7;      // kind 7
inline constexpr int RedecardDebito = 8;   // kind 4, communication 2
inline constexpr int RedecardCredito = 9;  // kind 4, communication 2
inline constexpr int Visanet = 10;         // kind 5, communication 2
}  // namespace FormaTef

// The dial-up manager's program on the station's TEF_DIAL folders.
class ProgramaGerenciador {
public:
    explicit ProgramaGerenciador(const QString& pasta, const QString& req, const QString& resp);
    ~ProgramaGerenciador();
    bool ativo() const { return processo_.state() == QProcess::Running; }
    void pare();

private:
    QProcess processo_;
};

class TEFTeste : public ::testing::Test {
protected:
    TEFTeste();
    ~TEFTeste() override;
    void TearDown() override;

    // Fiscal printer.
    QStringList impresso() const;   // lines printed since the start
    QStringList comandos() const;   // commands received
    int coo() const;
    // Opens a coupon with one item of that value; its number (COO).
    int abraCupom(const QString& valor = QStringLiteral("20,00"));
    // Pays the open coupon with these fiscal forms and amounts and closes it.
    void fecheCupom(const QList<QPair<QString, QString>>& pagamentos);

    // Dedicated TEF.
    void roteiro(const RoteiroSiTefSimulado& r) { ASSERT_TRUE(GraveRoteiroSiTefSimulado(r)); }
    void falhas(const FalhasSiTefSimulado& f) { ASSERT_TRUE(GraveFalhasSiTefSimulado(f)); }
    QList<TransacaoSiTefSimulada> transacoes() const { return TransacoesSiTefSimulado(); }
    QStringList jornalSiTef() const;
    QStringList pendentes() const;   // control files waiting in SITEF/TEMP
    QStringList tratados() const;    // handled files in SITEF
    static QStringList linhas(const QString& arquivo);
    // The scripted operator's parts.
    void escolhaOpcao(int linha);                 // the option menu: the line (0 first), Enter
    void digiteCampo(const QString& texto);       // the field entry: typed, Enter
    void espereDialogo(const QString& titulo, int resposta = 1);  // the program's message dialog

    // Dial-up TEF: the manager's program serving TEF_DIAL, Redecard and VisaNet on those folders.
    void inicieGerenciador();
    QString pastaGerenciador() const;
    QList<TransacaoGerenciadorSimulado> transacoesGerenciador() const;
    // Waits (real time) until the manager's transaction of that NSU has the state.
    bool espereEstadoGerenciador(const QString& nsu, const QString& estado);

    // Card data typed during the test, looked for in every file at the end.
    QStringList sigilosos_;

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    OperadorRoteirizado operador_;
    std::unique_ptr<CliSiTefSimulada> sitef_;
    std::unique_ptr<ProgramaGerenciador> gerenciador_;
    QString retorno_;
};

// The program's message dialog, for scripts: its form name and the message it shows.
QString TfrmMyTimerDialogNome();
QString TextoDialogo(QDialog& dialogo);

// Every line of every file under the folder that holds one of the texts.
QStringList ArquivosComTexto(const QString& pasta, const QStringList& textos);
