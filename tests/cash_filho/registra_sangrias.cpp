// A till that registers withdrawals of 10,00 on a shift through the withdrawal screen's logic,
// the back office's withdrawal options on, and says "sangria" after each; the cash tests kill it
// (SIGKILL) at the named write, at its nth passage, or race two of them:
// pdv_caixa_sangrias <station folder> <server folder> <shift> <write> <n> <withdrawals>.
// With "flush" in place of the withdrawals it sends the station's off-line sales to the shift
// instead, killed at the named step of the flush, and exits 6 when the flush refused.
// With PDV_BANCO_PORTA set the server database is reached over TCP (PDV_BANCO_SENHA); the
// terminal is 3 unless PDV_NUMERO_PDV says otherwise.
#include "../cash/standalone_teste.h"
#include "../support/operador_sem_tela.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/movimentos/tela_movimento.h"
#include "cash/servicos_caixa.h"
#include "closing/caixas/vendas_standalone.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"

#include <QApplication>
#include <QDialog>

#include <csignal>
#include <cstdio>

namespace {


// One employee, code 1, back-office code 501, whose password and rights are taken as given.
class CadastroUnico final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>&) override { return true; }
    bool funcionarios(QList<FuncionarioCaixa>& l) override {
        l = {funcionario()};
        return true;
    }
    bool funcionarioPorIndice(int32_t indice, FuncionarioCaixa& f) override {
        f = funcionario();
        return indice == 1;
    }
    bool funcionarioPorCodigoPemu(int32_t codigo, FuncionarioCaixa& f) override {
        f = funcionario();
        return codigo == 501;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo == 1 ? 1 : 0; }
    int32_t escolhaFuncionario(const QString&) override { return 0; }
    bool confiraSenha(int32_t, const QString&) override { return true; }
    bool verifiqueAcesso(int16_t, int32_t) override { return true; }

private:
    static FuncionarioCaixa funcionario() { return {1, false, 1, 501, QStringLiteral("JOANA")}; }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 7) return 2;
    OperadorSemTela operadorSemTela(mrYes, mrOk);
    instaleOperador(&operadorSemTela);
    CadastroUnico cadastro;
    instaleCadastrosCaixa(&cadastro);
    EstadoMain& e = frmMain();
    e.definaPastas(QString::fromLocal8Bit(argv[1]));
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = QString::fromLocal8Bit(argv[2]);
    if (qEnvironmentVariableIsSet("PDV_BANCO_PORTA")) {
        e.BancoServer.Maquina = QStringLiteral("127.0.0.1");
        e.BancoServer.Porta = qEnvironmentVariableIntValue("PDV_BANCO_PORTA");
        e.BancoServer.Senha = qEnvironmentVariable("PDV_BANCO_SENHA");
    }
    e.NumeroPDV = qEnvironmentVariableIsSet("PDV_NUMERO_PDV") ? qEnvironmentVariableIntValue("PDV_NUMERO_PDV") : 3;
    e.PortaECF = 0;
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    const int32_t turno = QByteArray(argv[3]).toInt();
    const QByteArray alvo = argv[4];
    const int vez = QByteArray(argv[5]).toInt();
    if (QByteArray(argv[6]) == "flush") {
        static const bool servidorOnLine = true;
        static int solicitacoes = 0;
        const ServicosVendasStandAlone servicos = VendasStandAloneTeste(&servidorOnLine, &solicitacoes);
        int passagens = 0;
        instalePassoVendasStandAlone([&](const char* nome) {
            if (alvo == nome && ++passagens == vez) raise(SIGKILL);
        });
        return EnvieVendasStandAlone(turno, servicos) && solicitacoes == 1 ? 0 : 6;
    }
    const int sangrias = QByteArray(argv[6]).toInt();
    // What a killed run left is finished first, out of reach of this run's kill.
    RecupereMovimentoPendente();
    int visto = 0;
    instalePassoMovimentoCaixa([&](const char* nome) {
        if (alvo == nome && ++visto == vez) raise(SIGKILL);
    });
    for (int i = 0; i < sangrias; ++i) {
        TelaMovimentoCaixa tela(TipoMovimento::Sangria);
        if (!tela.Prepare(turno)) return 4;
        tela.definaCodigo(QStringLiteral("1"));
        tela.CodVendedorExit();
        tela.definaSenha(QStringLiteral("1"));
        tela.definaFormaPG(QStringLiteral("1"));
        tela.FormaPGExit();
        tela.definaValor(QStringLiteral("10,00"));
        tela.btnOkClick();
        if (tela.resultado() != 1) return 5;
        std::printf("sangria\n");
        std::fflush(stdout);
    }
    return 0;
}
