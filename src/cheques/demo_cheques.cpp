#include "cheques/demo_cheques.h"

#include "cheques/cheques_devolvidos.h"
#include "cheques/externa/config_consulta.h"
#include "cheques/leitora_serial.h"
#include "cheques/simulador/servico_consulta_simulado.h"
#include "cheques/simulador/leitora_simulada.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/pastas_estacao.h"
#include "common/processos.h"
#include "common/verificacao_constantes.h"
#include "printers/dispositivo_pty.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>

namespace {

const char* const SecaoVendasCheques = "Modulo de Vendas - Configuracoes";
constexpr int PortaConsultaChequesDemo = 17289;

// Three cheques of the demo issuer, with their check digits right.
const char* const ChequesDemo[] = {
    "<23712348<0180004565>200012345674:",
    "<23712347<0180004575>200012345674:",
    "<34103218<0181234565>800009876541:",
};

bool completeChaveCheques(const QString& arquivo, const char* chave, const char* valor) {
    QStringList config;
    if (!CarregueINI(arquivo, config)) return false;
    if (!LeiaINI(QString::fromLatin1(SecaoVendasCheques), QString::fromLatin1(chave), config).isEmpty()) return true;
    return GraveChaveINI(arquivo, QString::fromLatin1(SecaoVendasCheques), QString::fromLatin1(chave),
                         QString::fromLatin1(valor));
}

std::unique_ptr<QProcess>& programaLeitora() {
    static std::unique_ptr<QProcess> p;
    return p;
}

// The back office's returned-cheque base with one cheque of another issuer than the reader's,
// and the receipt of returned cheques switched on, so one can be paid back at the till.
bool CrieDevolvidosDemo() {
    const EstadoMain& e = frmMain();
    QDir().mkpath(e.PastaShare);
    const QString opcao = caminho(e.PastaShare, QStringLiteral("WC6169039.PEMU"));
    if (!QFile::exists(opcao) &&
        !SalveListaComControle({QStringLiteral("T")}, opcao, ConstantesVerificacao::ListaOpcoesP1,
                               ConstantesVerificacao::ListaOpcoesP2))
        return false;
    if (QFile::exists(ArquivoChequesDevolvidos())) return true;
    const QString origem = caminho(e.PastaTemp, QStringLiteral("DEVOLVIDOS_DEMO"));
    QDir().mkpath(origem);
    const QStringList campos = {"52998224725", "MARIA DEVEDORA", "3133334444", "01/12/2026", "11", "0", "237", "1234",
                                "7654321", "000789", "250,00", "POSTO CENTRAL LTDA", "11222333000181", "AV BRASIL 10",
                                "CENTRO", "BELO HORIZONTE", "MG", "3132221111", "", "", "DEV-1234"};
    if (!SaveFileFromStringList(caminho(origem, QStringLiteral("CHEQUES.PEMU")),
                                {JunteCamposDelimitados(DelimitadorCampos, campos)}))
        return false;
    return ImporteBaseCheques(origem).importado;
}

// The on-line consultation through our simulated service (service 2, on the loopback), which the
// till starts the first time a cheque is consulted.
bool CrieConsultaOnLineDemo(const QString& config) {
    const QString secao = QStringLiteral("Modulo de Vendas - Consulta e Impressão de Cheques");
    QStringList ini;
    if (!CarregueINI(config, ini)) return false;
    if (LeiaINI(secao, QStringLiteral("VeriCheck_Habilita"), ini).isEmpty() &&
        (!GraveChaveINI(config, secao, QStringLiteral("VeriCheck_Habilita"), QStringLiteral("S")) ||
         !GraveChaveINI(config, secao, QStringLiteral("VeriCheck_TipoConsulta"), QStringLiteral("2"))))
        return false;
    if (QFile::exists(ArquivoConfigConsulta())) return true;
    ConfigConsultaExterna c;
    c.host = QStringLiteral("SIMULADOR");
    c.porta = PortaConsultaChequesDemo;
    c.usuario = QStringLiteral("POSTO01");
    c.senha = QStringLiteral("DEMO2026");
    ServicoConsultaSimulado servico(PastaServicoConsultaSimulado());
    return SalveConfigConsulta(c) && servico.definaModo(QStringLiteral("NORMAL"), QStringLiteral("OK")) &&
           servico.definaCredenciais(c.usuario, c.senha);
}

}  // namespace

bool CrieChequesDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    const QString config = caminho(pasta, QStringLiteral("CONFIG.INI"));
    if (!completeChaveCheques(config, "CadastrarCheques", "S") ||
        !completeChaveCheques(config, "UtilizarLeitoraDeCheques", "S") ||
        !completeChaveCheques(config, "LeitoraDeCheques", "SIMULADOR"))
        return false;
    if (!CrieDevolvidosDemo()) return false;
    if (!CrieConsultaOnLineDemo(config)) return false;
    LeitoraCMC7Simulada leitora({});
    if (QFile::exists(caminho(leitora.pasta(), QStringLiteral("FILA.TXT")))) return true;
    for (const char* cheque : ChequesDemo) leitora.passeCheque(QString::fromLatin1(cheque));
    return true;
}

QStringList GuiaChequesDemo() {
    return {QStringLiteral("     Cheque: na forma CHEQUE a leitora simulada passa o próximo cheque de"),
            QStringLiteral("     DATA/LEITORA_CHEQUES_SIMULADA/FILA.TXT (CPF de exemplo 111.444.777-35)."),
            QStringLiteral("     Cheque devolvido: Lançamento de caixa, \"Recebimento de cheque devolvido\","),
            QStringLiteral("     CPF 529.982.247-25."),
            QStringLiteral("     Consulta on-line de cheques: na lista de caixas, F8 \"Consultar cheque\" (funcionário 1 senha 1234,"),
            QStringLiteral("     forma CHEQUE, Banco lê da leitora simulada; F1 lista e reabre as consultas). O serviço"),
            QStringLiteral("     simulado responde em 127.0.0.1:17289; Modo e Resultado em DATA/CONSULTA_CHEQUES_SIMULADA/SERVICO.INI.")};
}

void InstaleLeitoraChequesDaEstacao(const QStringList& config, const QString& programa) {
    static std::unique_ptr<DispositivoLeitoraCheques> leitora;
    instaleLeitoraCheques(nullptr);
    leitora.reset();
    PararLeitoraChequesSimulada();
    const QString dispositivo =
        LeiaINIOriginal(QString::fromLatin1(SecaoVendasCheques), QStringLiteral("LeitoraDeCheques"), config).trimmed();
    if (dispositivo.isEmpty()) return;
    if (dispositivo.toUpper() != u"SIMULADOR") {
        leitora = std::make_unique<LeitoraChequesSerial>(dispositivo);
    } else {
        // The simulated reader is a box of its own on a pseudo-terminal; a till installed without
        // the simulated devices' program asks it inside the till.
        const QString pasta = PastaLeitoraCMC7Simulada();
        QDir().mkpath(pasta);
        const QString link = caminho(pasta, QStringLiteral("LEITORA.TTY"));
        bool ausente = false;
        programaLeitora() = InicieDispositivoPty({"--leitora-cheques", "--pasta", pasta, "--porta", link}, link,
                                                 programa, &ausente);
        if (programaLeitora()) leitora = std::make_unique<LeitoraChequesSerial>(link);
        else if (ausente) leitora = std::make_unique<LeitoraChequesSimulada>(pasta);
        else frmMain().SystemLog(QStringLiteral("Falha ao iniciar a leitora de cheques simulada"));
    }
    instaleLeitoraCheques(leitora.get());
}

void PararLeitoraChequesSimulada() {
    std::unique_ptr<QProcess>& p = programaLeitora();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
