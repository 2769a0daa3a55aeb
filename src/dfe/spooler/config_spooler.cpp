#include "dfe/spooler/config_spooler.h"

#include "common/arquivos_opcoes.h"
#include "common/escala_janelas.h"
#include "common/estado.h"
#include "common/opcoes_retaguarda.h"
#include "server/estado_servidor.h"

namespace {

// Whether every document this station issues goes to the authority's test environment; when not,
// why. Read as the options stand, without taking any over.
bool semValorFiscal(QString& motivo) {
    if (frmMain().ModoSAT()) {
        motivo = QStringLiteral("modo SAT");
        return false;
    }
    const QStringList nfce = LinhasOpcoesRetaguarda(QStringLiteral("WC6169069.PEMU"));
    if (nfce.isEmpty()) {
        motivo = QStringLiteral("opções da NFC-e ausentes");
        return false;
    }
    if (ValorOpcao(nfce, QStringLiteral("OP69_Ambiente=")) != QLatin1String("2")) {
        motivo = QStringLiteral("NFC-e fora do ambiente de homologação");
        return false;
    }
    const QStringList nfe = LinhasOpcoesRetaguarda(QStringLiteral("WC6169080.PEMU"));
    if (!nfe.isEmpty() && ValorOpcao(nfe, QStringLiteral("OP80_Ambiente=")) != QLatin1String("2")) {
        motivo = QStringLiteral("NF-e fora do ambiente de homologação");
        return false;
    }
    return true;
}

}  // namespace

ConfigSpooler& configSpooler() {
    static ConfigSpooler config;
    return config;
}

ServicosSpooler& servicosSpooler() {
    static ServicosSpooler servicos;
    return servicos;
}

int AdoteEscalaJanelasTeste() {
    const QByteArray pedida = qgetenv("PDV_ESCALA_JANELAS_TESTE");
    if (pedida.isEmpty()) return EscalaJanelas();
    bool ok = false;
    const int escala = pedida.toInt(&ok);
    QString motivo;
    if (!ok || escala < 2 || escala > 1000) {
        motivo = QStringLiteral("valor inválido");
    } else if (semValorFiscal(motivo)) {
        if (EscalaJanelas() != escala) {
            // The lengths as a real station has them, each divided once.
            const ConfigSpooler inteiro;
            const EstadoServidor servidorInteiro;
            DefinaEscalaJanelas(escala);
            ConfigSpooler& c = configSpooler();
            // The time limits bound a transmitter's own run, which must still fit beside a busy
            // machine; every window keeps its order to them as a real station has it: a send is
            // declared stale and a cancellation started again only after the longest run (NF-e,
            // twice the limit), a pass comes no sooner than a run ends.
            c.DFeTimeOutTransmissor = JanelaSegundos(inteiro.DFeTimeOutTransmissor, MinimoTempoLimiteTransmissorEscala);
            c.DFeTimeOutNFCeOnline = JanelaSegundos(inteiro.DFeTimeOutNFCeOnline, MinimoTempoLimiteTransmissorEscala);
            const int execucaoMaisLonga = 2 * c.DFeTimeOutTransmissor;
            c.DFeTempoLimiteEmissao = JanelaSegundos(inteiro.DFeTempoLimiteEmissao, execucaoMaisLonga + 10);
            c.DFeIntervaloCancelamento = JanelaSegundos(inteiro.DFeIntervaloCancelamento, execucaoMaisLonga);
            estadoServidor().IntervaloFilaContingencia =
                JanelaSegundos(servidorInteiro.IntervaloFilaContingencia, c.DFeTimeOutTransmissor);
            frmMain().SystemLog(QStringLiteral("Janelas do spooler na escala de teste 1/%1 (PDV_ESCALA_JANELAS_TESTE)").arg(escala));
        }
        return EscalaJanelas();
    }
    frmMain().SystemLog(QStringLiteral("PDV_ESCALA_JANELAS_TESTE recusada (%1): as janelas do spooler ficam inteiras").arg(motivo));
    return EscalaJanelas();
}
