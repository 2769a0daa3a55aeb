#pragma once
// The SAT device of the PDV server's SAT mode: the maker's library (or our simulated one) behind
// the server's device seam. Texts go to the library in the 8-bit code page, the sale XML in UTF-8
// for the makers whose libraries take it so (DIMEP, ELGIN).
#include "dfe/sat/sat_servidor.h"

class BibliotecaSAT;

class DispositivoBibliotecaSAT final : public DispositivoSAT {
public:
    explicit DispositivoBibliotecaSAT(BibliotecaSAT& biblioteca) : b_(biblioteca) {}

    RespostaSAT TrocarCodigoAtivacao(const QString& codigoAtual, int opcao, const QString& codigoNovo,
                                     const QString& confirmacao) override;
    RespostaSAT ExecuteTesteFimAFim(const QString& codigoAtivacao, const QString& documento) override;
    QString ConsultarSATSimples() override;

    QString ConsultarSAT(int sessao) override;
    QString ConsultarStatusOperacional(int sessao, const QString& codigoAtivacao) override;
    QString EnviarDadosVenda(int sessao, const QString& codigoAtivacao, const QString& dadosVenda) override;
    QString CancelarUltimaVenda(int sessao, const QString& codigoAtivacao, const QString& chave,
                                const QString& dadosCancelamento) override;
    QString ConsultarNumeroSessao(int sessao, const QString& codigoAtivacao, int sessaoConsultada) override;
    QString ConsultarUltimaSessaoFiscal(int sessao, const QString& codigoAtivacao) override;
    QString TesteFimAFim(int sessao, const QString& codigoAtivacao, const QString& dadosVenda) override;
    QString TrocarCodigoDeAtivacao(int sessao, const QString& codigoAtivacao, int opcao, const QString& codigoNovo,
                                   const QString& confirmacao) override;
    using DispositivoSAT::CancelarUltimaVenda;
    using DispositivoSAT::EnviarDadosVenda;

private:
    BibliotecaSAT& b_;
};

// In the SAT mode of the PDV server: loads "SAT" from the program folder and installs it as the
// device (the simulated one keeps its state in DATA/SAT_SIMULADO/ of the station); the CF-e
// builder and its extract behind the queue. False, with the reason logged, when the library
// cannot be loaded.
bool InstaleSAT(bool servidor);
