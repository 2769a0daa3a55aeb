#pragma once
// The SAT as the server's commands and the spooler reach it: the device library the SAT mode
// loads is installed here by the electronic-document side.
#include <QString>
#include <QStringList>

struct RespostaSAT {
    int codigo = 0;   // 18000 code changed, 9000 test document issued; anything else failed
    QString texto;    // the device's reply as it gave it
};

class DispositivoSAT {
public:
    virtual ~DispositivoSAT() = default;
    virtual RespostaSAT TrocarCodigoAtivacao(const QString& codigoAtual, int opcao, const QString& codigoNovo,
                                             const QString& confirmacao) = 0;
    virtual RespostaSAT ExecuteTesteFimAFim(const QString& codigoAtivacao, const QString& documento) = 0;
    // The spooler's calls: the device's reply as it gave it, fields separated by "|"; empty when
    // the device did not answer.
    virtual QString ConsultarSATSimples() { return {}; }
    virtual QString EnviarDadosVenda(const QString& codigoAtivacao, const QString& dadosVenda) {
        Q_UNUSED(codigoAtivacao);
        Q_UNUSED(dadosVenda);
        return {};
    }
    virtual QString CancelarUltimaVenda(const QString& codigoAtivacao, const QString& chave,
                                        const QString& dadosCancelamento) {
        Q_UNUSED(codigoAtivacao);
        Q_UNUSED(chave);
        Q_UNUSED(dadosCancelamento);
        return {};
    }
    // The device library's entries, each with the session number its caller drew; the reply as
    // the device gave it. A device without them answers through the calls above.
    virtual QString ConsultarSAT(int sessao) {
        Q_UNUSED(sessao);
        return ConsultarSATSimples();
    }
    virtual QString ConsultarStatusOperacional(int sessao, const QString& codigoAtivacao) {
        Q_UNUSED(sessao);
        Q_UNUSED(codigoAtivacao);
        return {};
    }
    virtual QString EnviarDadosVenda(int sessao, const QString& codigoAtivacao, const QString& dadosVenda) {
        Q_UNUSED(sessao);
        return EnviarDadosVenda(codigoAtivacao, dadosVenda);
    }
    virtual QString CancelarUltimaVenda(int sessao, const QString& codigoAtivacao, const QString& chave,
                                        const QString& dadosCancelamento) {
        Q_UNUSED(sessao);
        return CancelarUltimaVenda(codigoAtivacao, chave, dadosCancelamento);
    }
    virtual QString ConsultarNumeroSessao(int sessao, const QString& codigoAtivacao, int sessaoConsultada) {
        Q_UNUSED(sessao);
        Q_UNUSED(codigoAtivacao);
        Q_UNUSED(sessaoConsultada);
        return {};
    }
    virtual QString ConsultarUltimaSessaoFiscal(int sessao, const QString& codigoAtivacao) {
        Q_UNUSED(sessao);
        Q_UNUSED(codigoAtivacao);
        return {};
    }
    virtual QString TesteFimAFim(int sessao, const QString& codigoAtivacao, const QString& dadosVenda) {
        Q_UNUSED(sessao);
        return ExecuteTesteFimAFim(codigoAtivacao, dadosVenda).texto;
    }
    virtual QString TrocarCodigoDeAtivacao(int sessao, const QString& codigoAtivacao, int opcao, const QString& codigoNovo,
                                           const QString& confirmacao) {
        Q_UNUSED(sessao);
        return TrocarCodigoAtivacao(codigoAtivacao, opcao, codigoNovo, confirmacao).texto;
    }
};

// The device installed; without one every call answers nothing, as a SAT that is not there.
DispositivoSAT& dispositivoSAT();
void instaleDispositivoSAT(DispositivoSAT* dispositivo);
bool dispositivoSATInstalado();

// The activation code the station is configured with, kept in memory for the run.
QString& CodigoAtivacaoSAT();
