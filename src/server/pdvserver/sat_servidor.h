#pragma once
// The SAT as the server's commands reach it: changing the activation code and the end-to-end
// test. Until the electronic-document side installs the real device, a simulated one answers
// with the device's success codes.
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
};

// Answers success to every well-formed call and keeps the names of the calls (never the codes).
class SATSimulado final : public DispositivoSAT {
public:
    RespostaSAT TrocarCodigoAtivacao(const QString& codigoAtual, int opcao, const QString& codigoNovo,
                                     const QString& confirmacao) override;
    RespostaSAT ExecuteTesteFimAFim(const QString& codigoAtivacao, const QString& documento) override;
    // In operation; a sale gets the next CF-e number, a cancellation cancels the last sale.
    QString ConsultarSATSimples() override;
    QString EnviarDadosVenda(const QString& codigoAtivacao, const QString& dadosVenda) override;
    QString CancelarUltimaVenda(const QString& codigoAtivacao, const QString& chave,
                                const QString& dadosCancelamento) override;
    QStringList chamadas;

private:
    int sessao_ = 0;
    int numeroCFe_ = 0;
    QString ultimaChave_;
};

// The device installed, or the simulated one.
DispositivoSAT& dispositivoSAT();
void instaleDispositivoSAT(DispositivoSAT* dispositivo);

// The activation code the station is configured with, kept in memory for the run.
QString& CodigoAtivacaoSAT();
